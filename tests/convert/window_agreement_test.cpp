// The window and quarnel-convert give the same texts: every row of the
// shared table (window_texts.tsv) is typed into a freshly opened window as a
// user does it, pasted into its fields and followed by a key release or a
// click on "Calculate", and the whole table runs through the built program.
// Both must give the table's texts byte for byte.
#include <QClipboard>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "core/decimal_mark.h"
#include "core/error_text.h"
#include "core/key_release.h"
#include "tests/windows/window_fixture.h"

namespace quarnel::test {

namespace {

constexpr char kColumnSeparator = '\t';
const QByteArray kMarkLine = "# decimal mark ";

// The rows of the table read and written with one decimal mark.
struct Section {
  char mark;
  QByteArrayList lines;
};

std::vector<Section> ReadTable() {
  QFile file(QUARNEL_WINDOW_TEXTS);
  if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", QUARNEL_WINDOW_TEXTS);
  std::vector<Section> sections;
  QByteArrayList lines = file.readAll().split('\n');
  lines.removeLast();  // after the last line end
  for (const QByteArray& line : lines) {
    if (line.startsWith(kMarkLine)) sections.push_back({line.back(), {}});
    if (!sections.empty()) sections.back().lines << line;
  }
  return sections;
}

bool IsRow(const QByteArray& line) { return !line.isEmpty() && !line.startsWith('#'); }

// A row as the program reads it: without its status and result.
QByteArray InputOf(const QByteArray& row) {
  QByteArrayList columns = row.split(kColumnSeparator);
  columns.resize(columns.size() - 2);
  return columns.join(kColumnSeparator);
}

}  // namespace

class WindowAgreementTest : public WindowsTest {
  Q_OBJECT

 private slots:
  void ProgramGivesTheTable() {
    for (const Section& section : ReadTable()) {
      QByteArray input, expected;
      for (const QByteArray& line : section.lines) {
        input += (IsRow(line) ? InputOf(line) : line) + '\n';
        expected += line + '\n';
      }
      QProcess program;
      program.start(QUARNEL_CONVERT, {QStringLiteral("--decimal-mark=%1").arg(section.mark)});
      program.write(input);
      program.closeWriteChannel();
      QVERIFY(program.waitForFinished(30000));
      QCOMPARE(program.readAllStandardError(), QByteArray());
      QCOMPARE(program.readAllStandardOutput(), expected);
      // Not every row is ok: the table holds errors and refusals.
      QCOMPARE(program.exitCode(), 1);
    }
  }

  void WindowGivesTheTable_data() {
    QTest::addColumn<char>("mark");
    QTest::addColumn<QByteArrayList>("columns");  // the name, the texts
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QByteArray>("result");
    for (const Section& section : ReadTable()) {
      for (const QByteArray& line : section.lines) {
        if (!IsRow(line)) continue;
        QByteArrayList columns = line.split(kColumnSeparator);
        const QByteArray result = columns.takeLast();
        const QByteArray status = columns.takeLast();
        QTest::addRow("%c %s", section.mark, QByteArray(line).replace(kColumnSeparator, ' ').constData())
            << section.mark << columns << status << result;
      }
    }
  }
  void WindowGivesTheTable() {
    QFETCH(char, mark);
    QFETCH(QByteArrayList, columns);
    QFETCH(QByteArray, status);
    QFETCH(QByteArray, result);
    SetDecimalMark(mark);

    const QByteArray name = columns.takeFirst();
    QString shown_field;
    if (const std::optional<UnitField> field = FindUnitField(name.toStdString())) {
      QCOMPARE(columns.size(), 1);
      Paste(field->name, columns[0]);
      shown_field = QString::fromLatin1(field->paired_name);
    } else {
      QCOMPARE(name, QByteArray("interpolate"));
      QCOMPARE(columns.size(), 5);
      // The window's order of the interpolation fields.
      const char* const fields[] = {"LowTempBox", "LowStressBox", "HighTempBox", "HighStressBox",
                                    "DesignTempBox"};
      for (int i = 0; i < 5; ++i) Paste(fields[i], columns[i]);
      QTest::mouseClick(&windows().Find<QPushButton>("Button1"), Qt::LeftButton);
      shown_field = QStringLiteral("DesignStressBox");
    }
    if (QTest::currentTestFailed()) return;

    // What the window shows: the error box's text after the last key
    // release or the click, or the field's text, which stays empty where the
    // range gate refused.
    const QStringList errors = windows().TakeReportedErrors();
    QByteArray window_status, window_result;
    if (!errors.isEmpty()) {
      window_status = "error";
      window_result = QByteArray::fromStdString(ErrorBoxText(errors.last().toStdString()));
    } else {
      window_result = windows().Find(shown_field.toLatin1().constData()).text().toUtf8();
      window_status = window_result.isEmpty() ? "refused" : "ok";
    }
    QCOMPARE(window_status, status);
    QCOMPARE(window_result, result);
  }

 private:
  // Pastes `text` into the empty field `name` with Ctrl+V, as a user does;
  // the key releases convert the whole text. An empty text gets a key
  // release of its own.
  void Paste(std::string_view name, const QByteArray& text) {
    TEdit& field = windows().Find(std::string(name).c_str());
    field.setFocus();
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
    if (text.isEmpty()) {
      windows().Click(Qt::Key_End);
    } else {
      windows().Click(Qt::Key_V, Qt::ControlModifier);
    }
    // Each text of the table fits the field whole.
    QCOMPARE(field.text().toUtf8(), text);
  }
};

}  // namespace quarnel::test

QTEST_MAIN(quarnel::test::WindowAgreementTest)
#include "window_agreement_test.moc"
