// What a screen reader is told about the main window's components.
#include <QAccessible>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "tests/windows/window_fixture.h"
#include "windows/accessibility/announcer.h"

using namespace Qt::StringLiterals;

namespace quarnel::test {

namespace {

// What the main window hands a screen reader to speak, in order. The test
// decides when typing has paused: its pause never ends by itself, however
// slowly a busy machine delivers the keys, until PauseTyping() ends it.
class Announcements {
 public:
  explicit Announcements(TMain& main) : announcer_(*main.findChild<TAnnouncer*>()) {
    announcer_.SetTypingPause(std::chrono::hours(1));
    QObject::connect(&announcer_, &TAnnouncer::Announced, &context_,
                     [this](const QString& message) { messages << message; });
  }
  ~Announcements() { announcer_.SetTypingPause(TAnnouncer::kTypingPause); }

  void PauseTyping() { announcer_.EndTypingPause(); }
  TAnnouncer& announcer() { return announcer_; }

  QStringList messages;

 private:
  TAnnouncer& announcer_;
  QObject context_;
};

}  // namespace

class ScreenReaderTest : public WindowsTest {
  Q_OBJECT

 private slots:
  void FieldsAreNamedAfterTheirBoxAndLabel_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("name");
    QTest::newRow("Bar") << "Bar"
                         << "Pressure, Bar";
    QTest::newRow("Psi") << "Psi"
                         << "Pressure, psi";
    QTest::newRow("CelBox") << "CelBox" << u"Temperature, °C"_s;
    QTest::newRow("FarBox") << "FarBox" << u"Temperature, °F"_s;
    QTest::newRow("NewtonBox") << "NewtonBox" << u"Stress, N/mm²"_s;
    QTest::newRow("KsiBox") << "KsiBox"
                            << "Stress, ksi";
    QTest::newRow("LowTempBox") << "LowTempBox"
                                << "Lower Values, Temp";
    QTest::newRow("LowStressBox") << "LowStressBox"
                                  << "Lower Values, Stress";
    QTest::newRow("HighTempBox") << "HighTempBox"
                                 << "Upper Values, Temp";
    QTest::newRow("HighStressBox") << "HighStressBox"
                                   << "Upper Values, Stress";
    QTest::newRow("DesignTempBox") << "DesignTempBox"
                                   << "Design Values, Temp";
    QTest::newRow("DesignStressBox") << "DesignStressBox"
                                     << "Design Values, Stress";
  }
  void FieldsAreNamedAfterTheirBoxAndLabel() {
    QFETCH(QString, field);
    QFETCH(QString, name);
    QAccessibleInterface* told = QAccessible::queryAccessibleInterface(&windows().Find(qPrintable(field)));
    QVERIFY(told != nullptr);
    QCOMPARE(told->text(QAccessible::Name), name);
    QCOMPARE(told->role(), QAccessible::EditableText);
  }

  // The result field says it is the result, that it is read-only and, while
  // empty, takes no focus, and gives its whole text.
  void ResultFieldSaysItIsTheResult() {
    TEdit& result = windows().Find("DesignStressBox");
    result.WriteText("114.212497711182");
    QAccessibleInterface* told = QAccessible::queryAccessibleInterface(&result);
    QCOMPARE(told->text(QAccessible::Description), "Result of Calculate");
    QVERIFY(!told->state().disabled);
    QVERIFY(told->state().readOnly);
    QVERIFY(!told->state().editable);
    QVERIFY(!told->state().focusable);
    QCOMPARE(told->textInterface()->text(0, told->textInterface()->characterCount()), "114.212497711182");
    QCOMPARE(QAccessible::queryAccessibleInterface(&windows().Find("DesignTempBox"))
                 ->text(QAccessible::Description),
             "");
  }

  // Each panel of "Interpolation" by its own heading, not by the box.
  void PanelsAreNamedByTheirHeadings_data() {
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("name");
    QTest::newRow("Panel2") << "Panel2"
                            << "Lower Values";
    QTest::newRow("Panel3") << "Panel3"
                            << "Upper Values";
    QTest::newRow("Panel4") << "Panel4"
                            << "Design Values";
  }
  void PanelsAreNamedByTheirHeadings() {
    QFETCH(QString, panel);
    QFETCH(QString, name);
    QAccessibleInterface* told =
        QAccessible::queryAccessibleInterface(&windows().Find<QWidget>(qPrintable(panel)));
    QCOMPARE(told->text(QAccessible::Name), name);
  }

  // The form and the boxes are parts of the one window, never windows of
  // their own: only the main window itself is described as one.
  void NothingInsideTheWindowIsAWindow() {
    for (QWidget* part : windows().main().findChildren<QWidget*>()) {
      if (part->isWindow()) continue;
      const QAccessible::Role role = QAccessible::queryAccessibleInterface(part)->role();
      QVERIFY2(role != QAccessible::Border && role != QAccessible::Window,
               qPrintable(part->objectName() + u" is described as a window"_s));
    }
    for (const char* panel : {"Panel1", "Panel2", "Panel3", "Panel4"})
      QCOMPARE(QAccessible::queryAccessibleInterface(&windows().Find<QWidget>(panel))->role(),
               QAccessible::Pane);
  }

  // A dialog by its caption, holding a named picture and its title.
  void AboutWindowIsADialogWithANamedPicture() {
    TAboutForm& about = windows().about();
    QAccessibleInterface* told = QAccessible::queryAccessibleInterface(&about);
    QCOMPARE(told->role(), QAccessible::Dialog);
    QCOMPARE(told->text(QAccessible::Name), "AboutForm");
    QAccessibleInterface* picture =
        QAccessible::queryAccessibleInterface(about.findChild<QWidget*>("Image1"));
    QCOMPARE(picture->role(), QAccessible::Graphic);
    QCOMPARE(picture->text(QAccessible::Name), "Quarnel");
    QStringList children;
    for (int i = 0; i < told->childCount(); ++i) children << told->child(i)->text(QAccessible::Name);
    QVERIFY2(children.contains("Quarnel - Version 2.1"), qPrintable(children.join(", ")));
  }

  // A conversion is spoken once typing pauses, the converted value of the
  // last key only, and never twice the same value.
  void ConversionsAreSpokenOncePerValue() {
    Announcements heard(windows().main());
    windows().Find("Bar").setFocus();
    windows().Type("1");
    QCOMPARE(heard.messages, QStringList());
    heard.PauseTyping();
    QCOMPARE(heard.messages, QStringList{"Pressure, psi 14.5038"});
    // Keys that convert to the same value again: nothing more.
    windows().Click(Qt::Key_Shift);
    windows().Click(Qt::Key_Left);
    heard.PauseTyping();
    QCOMPARE(heard.messages, QStringList{"Pressure, psi 14.5038"});
    // Typed quickly, two keys speak once, the value of the second.
    windows().Click(Qt::Key_End);
    windows().Type("23");
    heard.PauseTyping();
    QCOMPARE(heard.messages, (QStringList{"Pressure, psi 14.5038", "Pressure, psi 1783.9674"}));
    // An emptied field is not spoken; the same value afterwards is.
    windows().Click(Qt::Key_A, Qt::ControlModifier);
    windows().Click(Qt::Key_Backspace);
    heard.PauseTyping();
    windows().Type("1");
    heard.PauseTyping();
    QCOMPARE(heard.messages.size(), 3);
    QCOMPARE(heard.messages.last(), "Pressure, psi 14.5038");
  }

  // With the window's own pause, a conversion is spoken once its time is up.
  void ThePauseEndsByItself() {
    Announcements heard(windows().main());
    heard.announcer().SetTypingPause(TAnnouncer::kTypingPause);
    QSignalSpy paused(&heard.announcer(), &TAnnouncer::TypingPaused);
    windows().Find("Bar").setFocus();
    windows().Type("1");
    QVERIFY(paused.wait());
    QCOMPARE(heard.messages, QStringList{"Pressure, psi 14.5038"});
  }

  // The design stress is spoken at once, each time "Calculate" gives it.
  void DesignStressIsSpokenAtOnce() {
    Announcements heard(windows().main());
    for (auto [name, text] : {std::pair{"LowTempBox", "20"},
                              {"LowStressBox", "100"},
                              {"HighTempBox", "100"},
                              {"HighStressBox", "137.9"},
                              {"DesignTempBox", "50"}}) {
      windows().Find(name).WriteText(text);
    }
    auto& button = windows().Find<QPushButton>("Button1");
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(heard.messages, QStringList{"Design Values, Stress 114.212497711182"});
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(heard.messages.size(), 2);
  }

  // What Orca before version 45 speaks: a notification in a status bar that
  // shows itself, named after the message. Nothing of it shows on the screen.
  void AnnouncementsShowNothing() {
    Announcements heard(windows().main());
    windows().Find("CelBox").setFocus();
    windows().Type("1");
    heard.PauseTyping();
    QCOMPARE(heard.messages, QStringList{u"Temperature, °F 33.79999"_s});
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    QAccessibleInterface* notification = nullptr;
    for (QWidget* widget : windows().main().findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      QAccessibleInterface* told = QAccessible::queryAccessibleInterface(widget);
      if (told->role() != QAccessible::StatusBar) continue;
      QVERIFY(!widget->isVisible());
      QCOMPARE(told->childCount(), 1);
      notification = told->child(0);
    }
    QVERIFY(notification != nullptr);
    QCOMPARE(notification->role(), QAccessible::Notification);
    QCOMPARE(notification->text(QAccessible::Name), u"Temperature, °F 33.79999"_s);
    QVERIFY(notification->state().invisible);
#endif
  }

  void CommandsAreNamedByTheirCaptions() {
    QCOMPARE(QAccessible::queryAccessibleInterface(&windows().Find<QPushButton>("Button1"))
                 ->text(QAccessible::Name),
             "Calculate");
    QAccessibleInterface* menu_bar =
        QAccessible::queryAccessibleInterface(&windows().Find<QMenuBar>("MainMenu"));
    QCOMPARE(menu_bar->childCount(), 2);
    QCOMPARE(menu_bar->child(0)->text(QAccessible::Name), "Exit");
    QCOMPARE(menu_bar->child(1)->text(QAccessible::Name), "About");
  }
};

}  // namespace quarnel::test

QTEST_MAIN(quarnel::test::ScreenReaderTest)
#include "screen_reader_test.moc"
