// Loaded into the built program with LD_PRELOAD by program_test and by
// tests/app/leak_check, and started by Qt's start-up hook when the program
// creates its application object: it finds the program's windows by their
// object names, acts as a user would and reports on standard output. The
// steps are named in QUARNEL_PROBE_STEPS, separated by commas, and run one
// after the other once the loop runs:
//   about        chooses "About"
//   error-box    types "x" into Bar and reports the error box, then closes it
//   celsius      types "1" into an empty CelBox and reports FarBox
//   alt-e        activates the main window and presses Alt+E there
//   close-main   closes the main window
//   direction    reports the application's layout direction
//   alive        reports that the event loop still runs
//   unguarded-error  sends an event whose handler throws, outside every guard
// "N*step" runs a step N times, each from an event of its own.
// Besides, it reports every close request either window receives and the
// destruction of both.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <stdexcept>

namespace {

void Report(const QString& line) {
  std::printf("%s\n", qUtf8Printable(line));
  std::fflush(stdout);
}

QWidget& Window(const char* name) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->objectName() == QLatin1String(name)) return *window;
  }
  qFatal("probe: no window %s", name);
}

class CloseReporter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close &&
        (watched->objectName() == "TMain" || watched->objectName() == "TAboutForm")) {
      Report("close " + watched->objectName());
    }
    return false;
  }
};

// An object whose event handler fails, with no guard around it.
class UnguardedHandler : public QObject {
 public:
  bool event(QEvent*) override { throw std::runtime_error("thrown past every guard"); }
};

// Types "1" into the emptied field and reports what its paired field shows.
void TypeOne(QWidget& main, const char* field_name, const char* paired_name) {
  auto* field = main.findChild<QLineEdit*>(field_name);
  field->clear();
  field->setFocus();
  QTest::keyClick(field, Qt::Key_1);
  Report(QString::fromLatin1(paired_name) + ' ' + main.findChild<QLineEdit*>(paired_name)->text());
}

void Run(const QString& step) {
  QWidget& main = Window("TMain");
  if (step == "about") {
    main.findChild<QAction*>("About1")->trigger();
  } else if (step == "error-box") {
    QTimer::singleShot(0, [] {
      QWidget* box = QApplication::activeModalWidget();
      if (box == nullptr) return Report("no box");
      Report("box caption " + box->windowTitle());
      Report("box text " + box->findChild<QLabel*>("ErrorText")->text());
      box->findChild<QAbstractButton*>()->click();
    });
    auto* bar = main.findChild<QLineEdit*>("Bar");
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_X);
  } else if (step == "celsius") {
    TypeOne(main, "CelBox", "FarBox");
  } else if (step == "alt-e") {
    main.activateWindow();
    if (!QTest::qWaitForWindowActive(&main)) qFatal("probe: the main window does not become active");
    QTest::keyClick(&main, Qt::Key_E, Qt::AltModifier);
  } else if (step == "close-main") {
    main.close();
  } else if (step == "direction") {
    Report(QApplication::layoutDirection() == Qt::LeftToRight ? "direction left to right"
                                                              : "direction right to left");
  } else if (step == "alive") {
    Report("alive");
  } else if (step == "unguarded-error") {
    UnguardedHandler handler;
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&handler, &event);
  } else {
    qFatal("probe: unknown step %s", qPrintable(step));
  }
}

void RunSteps(QStringList steps) {
  if (steps.isEmpty()) return;
  const QString step = steps.takeFirst();
  if (const qsizetype star = step.indexOf(u'*'); star > 0) {
    const int times = step.left(star).toInt();
    for (int time = 0; time < times; ++time) steps.prepend(step.mid(star + 1));
    return RunSteps(steps);
  }
  Run(step);
  const auto next = [steps] { RunSteps(steps); };
  QMetaObject::invokeMethod(qApp, next, Qt::QueuedConnection);
}

void Start() {
  qApp->installEventFilter(new CloseReporter(qApp));
  // Queued: runs once the program's event loop does, its windows made.
  QMetaObject::invokeMethod(
      qApp,
      [] {
        for (const char* name : {"TMain", "TAboutForm"}) {
          QObject::connect(&Window(name), &QObject::destroyed,
                           [name] { Report(QStringLiteral("destroyed ") + name); });
        }
        RunSteps(qEnvironmentVariable("QUARNEL_PROBE_STEPS").split(u',', Qt::SkipEmptyParts));
      },
      Qt::QueuedConnection);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Start)
