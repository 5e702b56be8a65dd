// The window and quarnel-convert give the same texts: every row of the
// shared table (window_texts.tsv) is pasted into a freshly opened window as a
// user does it and followed by a key release or a click on "Calculate"; an
// error shows the shell's real error box, whose text is copied with Ctrl+C as
// a user copies it. The whole table runs through the built program, which
// must write each row as the table holds it with --details, and its status
// and result without. Both must give the table's texts byte for byte, and
// the box must show them as the README says it does.
#include <QAbstractButton>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
#include <optional>
#include <vector>

#include "app/application.h"
#include "app/error_box.h"
#include "core/decimal_mark.h"
#include "core/key_release.h"
#include "core/typing_limit.h"
#include "tests/windows/window_fixture.h"
#include "windows/handlers/handler_guard.h"

using namespace Qt::StringLiterals;

namespace quarnel::test {

namespace {

constexpr char kColumnSeparator = '\t';
const QByteArray kMarkLine = "# decimal mark ";
const QByteArray kLocaleLine = "# locale ";

// The shell's own reporter of errors, which shows the error box; main()
// takes it from the application object.
ErrorReporter shell_reporter;

// The rows of the table read and written with one decimal mark: the one
// given, or the one of a locale.
struct Section {
  std::optional<char> mark;
  QByteArray locale;
  QByteArrayList lines;

  QByteArray Name() const { return mark ? "mark " + QByteArray(1, *mark) : locale; }
};

std::vector<Section> ReadTable() {
  QFile file(QUARNEL_WINDOW_TEXTS);
  if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", QUARNEL_WINDOW_TEXTS);
  std::vector<Section> sections;
  QByteArrayList lines = file.readAll().split('\n');
  lines.removeLast();  // after the last line end
  for (const QByteArray& line : lines) {
    if (line.startsWith(kMarkLine)) sections.push_back({line.back(), {}, {}});
    if (line.startsWith(kLocaleLine)) sections.push_back({std::nullopt, line.mid(kLocaleLine.size()), {}});
    if (!sections.empty()) sections.back().lines << line;
  }
  return sections;
}

bool IsRow(const QByteArray& line) { return !line.isEmpty() && !line.startsWith('#'); }

// The columns a row ends with: four that say what the computation did
// (computed, kept, reason, note), then the status and the result.
constexpr qsizetype kDetailColumns = 4;
constexpr qsizetype kResultColumns = 2;

// A row as the program reads it: without the columns it adds.
QByteArray InputOf(const QByteArray& row) {
  QByteArrayList columns = row.split(kColumnSeparator);
  columns.resize(columns.size() - kDetailColumns - kResultColumns);
  return columns.join(kColumnSeparator);
}

// A row as the program writes it without details: its input, the status and
// the result.
QByteArray WithoutDetails(const QByteArray& row) {
  QByteArrayList columns = row.split(kColumnSeparator);
  columns.remove(columns.size() - kDetailColumns - kResultColumns, kDetailColumns);
  return columns.join(kColumnSeparator);
}

// A row's name for the test's output: its first `length` characters.
QByteArray Shortened(QByteArray line, qsizetype length = 60) {
  line.replace(kColumnSeparator, ' ');
  return line.size() <= length ? line
                               : line.left(length) + "... (" + QByteArray::number(line.size()) + " bytes)";
}

// What the README says the box shows of a text: the characters that reorder
// text as placeholders, such as "<U+202E>", and the rest as it is.
QString ShownByTheBox(const QString& text) {
  const auto reorders = [](char16_t code) {
    return code == 0x061C || code == 0x200E || code == 0x200F || (code >= 0x202A && code <= 0x202E) ||
           (code >= 0x2066 && code <= 0x2069);
  };
  QString shown;
  for (const QChar character : text) {
    if (reorders(character.unicode())) {
      shown += u"<U+%1>"_s.arg(character.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    } else {
      shown += character;
    }
  }
  return shown;
}

// The code points of a text, for a message: "U+0031 U+0301".
QString ToCodes(const QString& text) {
  QStringList codes;
  for (const char32_t code : text.toUcs4()) codes << u"U+%1"_s.arg(code, 4, 16, QLatin1Char('0')).toUpper();
  return codes.join(' ');
}

// The error boxes the shell shows while it lives: each is copied with
// Ctrl+C, as a user copies its text, read off the screen and closed.
class ErrorBoxes {
 public:
  struct Box {
    QString copied;
    QString shown;  // without the invisible marks that keep it left to right
  };

  ErrorBoxes() : previous_(SetErrorReporter([this](std::exception_ptr error) { Show(error); })) {}
  ~ErrorBoxes() { SetErrorReporter(previous_); }
  ErrorBoxes(const ErrorBoxes&) = delete;
  ErrorBoxes& operator=(const ErrorBoxes&) = delete;

  const QList<Box>& boxes() const { return boxes_; }
  // Errors that showed no box the test could find.
  int missed() const { return missed_; }

 private:
  void Show(const std::exception_ptr& error) {
    // The box runs an event loop of its own once it is shown; the copy and
    // the close run inside it.
    QTimer::singleShot(0, [this] { CopyAndClose(); });
    shell_reporter(error);
  }

  void CopyAndClose() {
    auto* box = dynamic_cast<TErrorBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
      ++missed_;
      return;
    }
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    const QLabel* label = box->findChild<QLabel*>(u"ErrorText"_s);
    const QString shown = label != nullptr ? label->text().remove(QChar(0x200E)) : QString();
    boxes_ << Box{QGuiApplication::clipboard()->text(), shown};
    box->findChild<QAbstractButton*>()->click();
  }

  ErrorReporter previous_;
  QList<Box> boxes_;
  int missed_ = 0;
};

}  // namespace

class WindowAgreementTest : public WindowsTest {
  Q_OBJECT

 private slots:
  // With --details the program writes the table's rows whole; without, the
  // two columns of its default, status and result.
  void ProgramGivesTheTable_data() {
    QTest::addColumn<bool>("details");
    QTest::newRow("--details") << true;
    QTest::newRow("status and result") << false;
  }
  void ProgramGivesTheTable() {
    QFETCH(bool, details);
    for (const Section& section : ReadTable()) {
      QByteArray input, expected;
      for (const QByteArray& line : section.lines) {
        input += (IsRow(line) ? InputOf(line) : line) + '\n';
        expected += (IsRow(line) && !details ? WithoutDetails(line) : line) + '\n';
      }
      QProcess program;
      QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
      QStringList arguments;
      if (details) arguments << u"--details"_s;
      if (section.mark) {
        arguments << u"--decimal-mark=%1"_s.arg(*section.mark);
      } else {
        environment.insert(u"LC_ALL"_s, QString::fromLatin1(section.locale));
        environment.insert(u"LOCPATH"_s, QUARNEL_TEST_LOCALES);
        // Under the sanitizers, glibc's one allocation for LOCPATH is a
        // suppressed leak, which is not to be listed on standard error.
        environment.insert(u"LSAN_OPTIONS"_s,
                           u"print_suppressions=0:"_s + environment.value(u"LSAN_OPTIONS"_s));
      }
      program.setProcessEnvironment(environment);
      program.start(QUARNEL_CONVERT, arguments);
      program.write(input);
      program.closeWriteChannel();
      QVERIFY(program.waitForFinished(30000));
      QCOMPARE(program.readAllStandardError(), QByteArray());
      const QByteArrayList written = program.readAllStandardOutput().split('\n');
      const QByteArrayList lines = expected.split('\n');
      QCOMPARE(written.size(), lines.size());
      for (qsizetype i = 0; i < lines.size(); ++i) {
        QVERIFY2(written[i] == lines[i],
                 qPrintable(u"%1: wrote %2, the table holds %3"_s.arg(
                     QString::fromLatin1(section.Name()), QString::fromUtf8(Shortened(written[i], 400)),
                     QString::fromUtf8(Shortened(lines[i], 400)))));
      }
      // Not every row is ok: the table holds errors and refusals.
      QCOMPARE(program.exitCode(), 1);
    }
  }

  void WindowGivesTheTable_data() {
    QTest::addColumn<char>("mark");  // none for a locale's
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QByteArrayList>("columns");  // the name, the texts
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QByteArray>("result");
    for (const Section& section : ReadTable()) {
      for (const QByteArray& line : section.lines) {
        if (!IsRow(line)) continue;
        QByteArrayList columns = line.split(kColumnSeparator);
        const QByteArray result = columns.takeLast();
        const QByteArray status = columns.takeLast();
        columns.resize(columns.size() - kDetailColumns);
        QTest::addRow("%s: %s", section.Name().constData(), Shortened(line).constData())
            << section.mark.value_or('\0') << section.locale << columns << status << result;
      }
    }
  }
  void WindowGivesTheTable() {
    QFETCH(char, mark);
    QFETCH(QByteArray, locale);
    QFETCH(QByteArrayList, columns);
    QFETCH(QByteArray, status);
    QFETCH(QByteArray, result);
    UseDecimalMarkOf(mark, locale);
    const ErrorBoxes error_boxes;

    const QByteArray name = columns.takeFirst();
    QString shown_field;
    bool cut = false;
    if (const std::optional<UnitField> field = FindUnitField(name.toStdString())) {
      QCOMPARE(columns.size(), 1);
      cut = !Paste(field->name, columns[0]);
      shown_field = QString::fromLatin1(field->paired_name);
    } else {
      QCOMPARE(name, QByteArray("interpolate"));
      QCOMPARE(columns.size(), 5);
      // The window's order of the interpolation fields, which take any length.
      const char* const fields[] = {"LowTempBox", "LowStressBox", "HighTempBox", "HighStressBox",
                                    "DesignTempBox"};
      for (int i = 0; i < 5; ++i) QVERIFY(Paste(fields[i], columns[i]));
      QTest::mouseClick(&windows().Find<QPushButton>("Button1"), Qt::LeftButton);
      shown_field = u"DesignStressBox"_s;
    }
    if (QTest::currentTestFailed()) return;

    // What the window shows: the error box's text after the last key
    // release or the click, or the field's text, which stays empty where the
    // range gate refused.
    QCOMPARE(error_boxes.missed(), 0);
    QByteArray window_status, window_result;
    if (!error_boxes.boxes().isEmpty()) {
      const ErrorBoxes::Box& box = error_boxes.boxes().last();
      window_status = "error";
      window_result = box.copied.toUtf8();
      QCOMPARE(box.shown, ShownByTheBox(box.copied));
    } else {
      window_result = windows().Find(shown_field.toLatin1().constData()).text().toUtf8();
      window_status = window_result.isEmpty() ? "refused" : "ok";
    }
    if (cut) window_status = "cut";
    QCOMPARE(window_status, status);
    QCOMPARE(window_result, result);
  }

  // The cut of a paste into a unit field: quarnel-convert's, of UTF-8 text,
  // against the field's own, of UTF-16 text, on random texts of characters
  // of every kind that decides where a character ends: accents, joiners,
  // emoji and their modifiers, flags, Hangul jamo, prepended and spacing
  // marks, a virama, controls, "\r\n", the byte-order mark.
  void CoreCutsWhereTheFieldCuts() {
    const std::vector<char32_t> alphabet = {
        U'1',          U'.',          U'-',          U'e',          U' ',          U'\r',
        U'\n',         U'\x1b',       U'\u00e9',     U'\u4e2d',     U'\u0301',     U'\u0323',
        U'\u200d',     U'\ufe0f',     U'\u2764',     U'\U0001F600', U'\U0001F468', U'\U0001F469',
        U'\U0001F3FB', U'\U0001F1E9', U'\U0001F1EA', U'\U0001F1EB', U'\u1100',     U'\u1161',
        U'\u11a8',     U'\uac00',     U'\uac01',     U'\u0600',     U'\u0915',     U'\u093f',
        U'\u094d',     U'\u202e',     U'\ufeff'};
    QRandomGenerator random(20261214);
    TEdit& field = windows().Find("Psi");
    for (int run = 0; run < 4000; ++run) {
      QString text;
      const int length = random.bounded(1, 14);
      for (int i = 0; i < length; ++i) {
        const char32_t code = alphabet[random.bounded(static_cast<int>(alphabet.size()))];
        text += QString::fromUcs4(&code, 1);
      }
      field.WriteText({});
      field.InsertWithinLimit(text);  // as a paste does
      const QByteArray utf8 = text.toUtf8();
      const std::string_view kept = KeptByTypingLimit(std::string_view(utf8.constData(), utf8.size()));
      QVERIFY2(QByteArray(kept.data(), static_cast<qsizetype>(kept.size())) == field.text().toUtf8(),
               qPrintable(u"pasted %1, the field keeps %2"_s.arg(ToCodes(text), ToCodes(field.text()))));
    }
  }

 private:
  // Gives the window the mark given, or the one the application reads from
  // an environment that names the locale.
  void UseDecimalMarkOf(char mark, const QByteArray& locale) {
    if (mark != '\0') return windows().main().SetDecimalMark(mark);
    qputenv("LC_ALL", locale);
    qputenv("LOCPATH", QUARNEL_TEST_LOCALES);
    windows().main().SetDecimalMark(UserLocaleDecimalMark().mark);
    qunsetenv("LC_ALL");
    qunsetenv("LOCPATH");
  }

  // Pastes `text` into the empty field `name` with Ctrl+V, as a user does;
  // the key releases convert what the field keeps. An empty text gets a key
  // release of its own. Whether the field kept the whole text; where it did
  // not, it keeps the text's first bytes.
  bool Paste(std::string_view name, const QByteArray& text) {
    TEdit& field = windows().Find(std::string(name).c_str());
    field.setFocus();
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
    if (text.isEmpty()) {
      windows().Click(Qt::Key_End);
    } else {
      windows().Click(Qt::Key_V, Qt::ControlModifier);
    }
    const QByteArray kept = field.text().toUtf8();
    if (kept == text) return true;
    [&] {
      QVERIFY2(text.startsWith(kept) && kept.size() < text.size(),
               qPrintable(u"the field keeps %1 of %2 bytes"_s.arg(kept.size()).arg(text.size())));
    }();
    return false;
  }
};

}  // namespace quarnel::test

// The shell's application object in place of the one QTEST_MAIN would make,
// so that errors show the shell's real error box.
int main(int argc, char** argv) {
  quarnel::TApplication application;
  quarnel::test::shell_reporter = quarnel::SetErrorReporter(nullptr);
  quarnel::SetErrorReporter(quarnel::test::shell_reporter);
  QTEST_SET_MAIN_SOURCE_PATH
  quarnel::test::WindowAgreementTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "window_agreement_test.moc"
