// What a screen reader reads of an edit field, asked as the accessibility
// bridge asks: every kind of piece at, before and after every offset of the
// texts the fields hold, the end of the text and past it included.
#include "windows/accessibility/field_accessible.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <vector>

#include "windows/fields/edit_field.h"

using namespace Qt::StringLiterals;

namespace quarnel::test {

namespace {

struct Piece {
  int start;
  int end;
};

using Pieces = std::vector<Piece>;

// The pieces of `text` one after another, each given by its text.
Pieces Split(const QStringList& parts) {
  Pieces pieces;
  int start = 0;
  for (const QString& part : parts) {
    pieces.push_back({start, start + static_cast<int>(part.size())});
    start = pieces.back().end;
  }
  return pieces;
}

QStringList Characters(const QString& text) {
  QStringList characters;
  for (QChar character : text) characters << QString(character);
  return characters;
}

constexpr QAccessible::TextBoundaryType kBoundaries[] = {
    QAccessible::CharBoundary,      QAccessible::WordBoundary, QAccessible::SentenceBoundary,
    QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary};

enum Place { kBefore, kAt, kAfter };

// The piece expected at `place` from `offset`: at the end of the text no
// character, and the last piece of any other kind.
int ExpectedPiece(const Pieces& pieces, int length, int offset, bool characters, Place place) {
  if (offset == -1) offset = length;
  if (offset < 0 || offset > length || pieces.empty()) return -1;
  int index = static_cast<int>(pieces.size());
  for (int i = 0; i < static_cast<int>(pieces.size()); ++i) {
    if (pieces[i].start <= offset && offset < pieces[i].end) index = i;
  }
  if (offset == length && !characters) index = static_cast<int>(pieces.size()) - 1;
  index += place == kBefore ? -1 : place == kAfter ? 1 : 0;
  return index >= 0 && index < static_cast<int>(pieces.size()) ? index : -1;
}

}  // namespace

class FieldAccessibleTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { DescribeFieldsToScreenReaders(); }
  void init() {
    field_ = std::make_unique<TEdit>();
    field_->setTypingLimit(8);
    field_->show();
    told_ = QAccessible::queryAccessibleInterface(field_.get());
    QVERIFY(told_ != nullptr && told_->textInterface() != nullptr);
  }
  void cleanup() { field_.reset(); }

  void EveryPieceAtEveryOffset_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("characters");
    const QString thumb = u"\U0001F44D\U0001F3FD"_s;  // thumbs up, medium skin tone: one character
    const QString letter = u"e\u0301\u0323"_s;        // e with an acute and a dot below
    QTest::newRow("empty") << "" << QStringList{} << QStringList{};
    QTest::newRow("1") << "1" << QStringList{"1"} << QStringList{"1"};
    QTest::newRow("12.5") << "12.5" << QStringList{"12", ".", "5"} << Characters("12.5");
    QTest::newRow("-1E-5") << "-1E-5" << QStringList{"-", "1E", "-", "5"} << Characters("-1E-5");
    QTest::newRow("14.5038") << "14.5038" << QStringList{"14", ".", "5038"} << Characters("14.5038");
    QTest::newRow("33.79999") << "33.79999" << QStringList{"33", ".", "79999"} << Characters("33.79999");
    QTest::newRow("emoji") << thumb << QStringList{thumb} << QStringList{thumb};
    QTest::newRow("letter with combining marks") << letter << QStringList{letter} << QStringList{letter};
    QTest::newRow("words and spaces") << "1 a  2" << QStringList{"1 ", "a  ", "2"} << Characters("1 a  2");
  }
  void EveryPieceAtEveryOffset() {
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QFETCH(QStringList, characters);
    field_->WriteText(text);
    field_->setCursorPosition(1);
    const int length = static_cast<int>(text.size());
    QAccessibleTextInterface& reader = *told_->textInterface();
    QCOMPARE(reader.characterCount(), length);
    for (QAccessible::TextBoundaryType boundary : kBoundaries) {
      const bool by_character = boundary == QAccessible::CharBoundary;
      const Pieces pieces = by_character                            ? Split(characters)
                            : boundary == QAccessible::WordBoundary ? Split(words)
                            : text.isEmpty()                        ? Pieces{}
                                                                    : Pieces{{0, length}};
      for (int offset = -2; offset <= length + 1; ++offset) {
        // -2 asks at the caret.
        const int asked = offset == -2 ? std::min(1, length) : offset;
        for (Place place : {kBefore, kAt, kAfter}) {
          int start = -7;
          int end = -7;
          const QString got = place == kBefore ? reader.textBeforeOffset(offset, boundary, &start, &end)
                              : place == kAt   ? reader.textAtOffset(offset, boundary, &start, &end)
                                               : reader.textAfterOffset(offset, boundary, &start, &end);
          const int index = ExpectedPiece(pieces, length, asked, by_character, static_cast<Place>(place));
          const Piece expected = index < 0 ? Piece{-1, -1} : pieces[static_cast<std::size_t>(index)];
          const QString where =
              QStringLiteral("boundary %1, offset %2, place %3").arg(boundary).arg(offset).arg(place);
          QVERIFY2(start == expected.start && end == expected.end,
                   qPrintable(where + QStringLiteral(": got %1..%2").arg(start).arg(end)));
          QCOMPARE(got, index < 0 ? QString() : text.mid(expected.start, expected.end - expected.start));
        }
      }
    }
  }

  // One run of no attributes over the whole text, so that a screen reader
  // reading the field run by run reads every character of it.
  void AttributesRunOverTheWholeText() {
    field_->WriteText("33.79999");
    for (int offset : {0, 4, 7, 8}) {
      int start = -7;
      int end = -7;
      QCOMPARE(told_->textInterface()->attributes(offset, &start, &end), QString());
      QCOMPARE(start, 0);
      QCOMPARE(end, 8);
    }
  }

  // Texts asked for out of range come back cut to the text, never beyond it.
  void TextOutOfRangeIsCut() {
    field_->WriteText("14.5038");
    QAccessibleTextInterface& reader = *told_->textInterface();
    QCOMPARE(reader.text(0, -1), "14.5038");
    QCOMPARE(reader.text(-5, 3), "14.");
    QCOMPARE(reader.text(5, 100), "38");
    QCOMPARE(reader.text(6, 2), "");
  }

  // Edits through the screen reader are held to the typing limit and can be
  // undone, as a paste.
  void EditsActAsAPaste() {
    field_->WriteText("9");
    QAccessibleEditableTextInterface* editor = told_->editableTextInterface();
    QVERIFY(editor != nullptr);
    editor->replaceText(0, 1, "123456789");
    QCOMPARE(field_->text(), "12345678");
    QVERIFY(field_->isUndoAvailable());
    field_->undo();
    QCOMPARE(field_->text(), "9");
    told_->setText(QAccessible::Value, "abc");
    QCOMPARE(field_->text(), "abc");
  }

  // A read-only field says so and offers no edits.
  void ReadOnlyFieldOffersNoEdits() {
    field_->setReadOnly(true);
    field_->WriteText("114.212497711182");
    QVERIFY(told_->state().readOnly);
    QVERIFY(!told_->state().editable);
    QVERIFY(told_->editableTextInterface() == nullptr);
    told_->setText(QAccessible::Value, "1");
    QCOMPARE(field_->text(), "114.212497711182");
  }

 private:
  std::unique_ptr<TEdit> field_;
  QAccessibleInterface* told_ = nullptr;
};

}  // namespace quarnel::test

QTEST_MAIN(quarnel::test::FieldAccessibleTest)
#include "field_accessible_test.moc"
