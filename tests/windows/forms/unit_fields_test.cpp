// The six unit fields: every key release converts the field's text into its
// paired field; typing and pasting are capped at eight characters.
#include <QClipboard>
#include <QKeyEvent>
#include <QTest>

#include "tests/windows/window_fixture.h"

using namespace Qt::StringLiterals;

namespace quarnel::test {

// Each slot drives the main window's unit fields through windows().
// TabIntoEmptyFieldChangesNothing and TabIntoPsiConvertsBackWithoutDrift set no focus, so they
// rely on each slot starting with empty fields and focus in Bar, the state
// MainWindowTest::OpensAsDesigned checks.
class UnitFieldsTest : public WindowsTest {
  Q_OBJECT

 private slots:
  // Columns: the field typed into, the keys typed there, the field that receives the conversion,
  // and that field's expected text. The pressure rows follow one factor: 1 bar gives 14.5038, 123
  // bar gives 123 × 14.5038 = 1783.9674, and 51409 psi goes back as 51409 / 14.5038 = 3544.51936.
  // A written result may run past the eight characters a user can type, as the nine- and
  // fourteen-character rows show.
  void TypedTextConvertsIntoPairedField_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("paired");
    QTest::addColumn<QString>("expected");
    QTest::newRow("1 °C, 33.8 is held below itself") << "CelBox"
                                                     << "1"
                                                     << "FarBox"
                                                     << "33.79999";
    QTest::newRow("1 bar") << "Bar"
                           << "1"
                           << "Psi"
                           << "14.5038";
    QTest::newRow("123 bar, nine characters written whole") << "Bar"
                                                            << "123"
                                                            << "Psi"
                                                            << "1783.9674";
    QTest::newRow("999999.9 bar, fourteen characters") << "Bar"
                                                       << "999999.9"
                                                       << "Psi"
                                                       << "14503798.54962";
    // A point with no digits reads as 0 °C, which gives 32 °F.
    QTest::newRow("lone point reads as zero") << "CelBox"
                                              << "."
                                              << "FarBox"
                                              << "32";
    QTest::newRow("leading space") << "CelBox"
                                   << " 37"
                                   << "FarBox"
                                   << "98.6";
    // -17.7778 × 1.8 + 32 = -0.00004, and the paired field receives it in exponent form.
    QTest::newRow("scientific full text cut") << "CelBox"
                                              << "-17.7778"
                                              << "FarBox"
                                              << "-4E-5";
    QTest::newRow("small pressure") << "Bar"
                                    << "0.000001"
                                    << "Psi"
                                    << "1E-5";
    QTest::newRow("N/mm² to ksi") << "NewtonBox"
                                  << "250"
                                  << "KsiBox"
                                  << "36.25943";
    QTest::newRow("ksi to N/mm²") << "KsiBox"
                                  << "36"
                                  << "NewtonBox"
                                  << "248.21125";
    QTest::newRow("negative psi moves away from zero") << "Psi"
                                                       << "-1"
                                                       << "Bar"
                                                       << "-0.06895";
    QTest::newRow("psi to bar, reciprocal") << "Psi"
                                            << "51409"
                                            << "Bar"
                                            << "3544.51936";
    QTest::newRow("°F to °C") << "FarBox"
                              << "0"
                              << "CelBox"
                              << "-17.77778";
  }
  // Focus decides which field the typed keys reach. Only the paired field may change, and the
  // typed field must keep exactly what was typed.
  void TypedTextConvertsIntoPairedField() {
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(QString, paired);
    QFETCH(QString, expected);
    Find(field).setFocus();
    windows().Type(keys);
    QCOMPARE(Find(paired).text(), expected);
    // Writing the paired field raised no key event there: nothing came back.
    QCOMPARE(Find(field).text(), keys);
  }

  // FarBox starts with a written "7", so the first step shows that an unreadable text still leaves
  // the paired field empty. After that, -4 °C gives 24.8 °F, and -40 gives -40, where both scales
  // meet.
  void EachKeyReleaseConvertsTheTextSoFar() {
    Find("FarBox").WriteText("7");
    Find("CelBox").setFocus();
    windows().Type("-");
    QCOMPARE(Find("FarBox").text(), "");  // a lone sign is refused in silence
    windows().Type("4");
    QCOMPARE(Find("FarBox").text(), "24.8");
    windows().Type("0");
    QCOMPARE(Find("FarBox").text(), "-40");
  }

  // These keys insert no text, yet each one converts on its release.
  void EveryKeyConverts_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Shift") << Qt::Key_Shift;
    QTest::newRow("Ctrl") << Qt::Key_Control;
    QTest::newRow("Alt") << Qt::Key_Alt;
    QTest::newRow("Left") << Qt::Key_Left;
    QTest::newRow("Right") << Qt::Key_Right;
    QTest::newRow("Home") << Qt::Key_Home;
    QTest::newRow("End") << Qt::Key_End;
    QTest::newRow("Return") << Qt::Key_Return;
  }
  // The text is written rather than typed, so the conversion checked here can come only from the
  // clicked key. 1 °C gives the same "33.79999" as in the typed row.
  void EveryKeyConverts() {
    QFETCH(Qt::Key, key);
    Find("CelBox").WriteText("1");
    Find("CelBox").setFocus();
    windows().Click(key);
    QCOMPARE(Find("FarBox").text(), "33.79999");
  }

  // A held key as X11 delivers it: its press, a release and a press marked
  // auto-repeated for every repeat, and the real release when it is let go.
  // "1" held after "1." fills Bar to its eight characters and on; only the
  // real release converts, and until then Psi is empty, as after any change
  // without a release.
  void HeldKeyConvertsOnceWhenLetGo() {
    TEdit& bar = Find("Bar");
    bar.setFocus();
    windows().Type("1.");
    QCOMPARE(Find("Psi").text(), "14.5038");
    // Sends one Key_1 event with the text "1" straight to Bar, marked auto-repeated or not. This
    // lets the test build the exact X11 sequence that ordinary typing does not produce.
    const auto key = [&bar](QEvent::Type type, bool repeated) {
      QKeyEvent event(type, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"), repeated);
      QApplication::sendEvent(&bar, &event);
    };
    key(QEvent::KeyPress, false);
    // Ten repeats make eleven presses in all, but after "1." only six more characters fit under
    // the cap, so Bar ends at "1.111111".
    for (int repeat = 0; repeat < 10; ++repeat) {
      key(QEvent::KeyRelease, true);
      key(QEvent::KeyPress, true);
    }
    QCOMPARE(bar.text(), "1.111111");
    // The presses changed Bar's text, but none of the releases marked auto-repeated converted it.
    QCOMPARE(Find("Psi").text(), "");
    key(QEvent::KeyRelease, false);
    // Only the unmarked release converts: 1.111111 × 14.5038 = 16.1153317..., shown as 16.11533.
    QCOMPARE(Find("Psi").text(), "16.11533");
  }

  void TabReleaseConvertsInTheFieldEntered() {
    Find("CelBox").setFocus();
    windows().Type("1");
    QCOMPARE(Find("FarBox").text(), "33.79999");
    // The Tab press moves focus to FarBox, so the release lands there and converts FarBox back
    // into CelBox: (33.79999 − 32) / 1.8 = 0.999994..., shown as 0.99999 rather than the 1 that
    // was typed.
    windows().Click(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), &Find("FarBox"));
    QCOMPARE(Find("CelBox").text(), "0.99999");
    // Back into CelBox: the release there drifts FarBox further.
    windows().Click(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), &Find("CelBox"));
    // 0.99999 × 1.8 + 32 = 33.799982, one step further below 33.8.
    QCOMPARE(Find("FarBox").text(), "33.79998");
  }

  // Focus starts in Bar here. The Tab release in the empty Psi writes nothing back into Bar.
  void TabIntoEmptyFieldChangesNothing() {
    windows().Click(Qt::Key_Tab);  // from Bar into Psi, both empty
    QCOMPARE(QApplication::focusWidget(), &Find("Psi"));
    QCOMPARE(Find("Bar").text(), "");
    QCOMPARE(Find("Psi").text(), "");
  }

  void TabIntoPsiConvertsBackWithoutDrift() {
    windows().Type("1");
    QCOMPARE(Find("Psi").text(), "14.5038");
    // Unlike the temperature pair, 14.5038 divided by the bar factor is exactly 1, so the Tab
    // release in Psi writes back the same "1" with no drift.
    windows().Click(Qt::Key_Tab);
    QCOMPARE(Find("Bar").text(), "1");
  }

  // A click gives focus without any key release, so FarBox stays empty even though CelBox holds
  // "1".
  void MouseClickConvertsNothing() {
    Find("CelBox").WriteText("1");
    QTest::mouseClick(&Find("CelBox"), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), &Find("CelBox"));
    QCOMPARE(Find("FarBox").text(), "");
  }

  // Inserting into a field as typing, pasting and dropping do, from a field
  // text the program wrote and a selection.
  void TypingLimitCutsOrRefusesInsertions_data() {
    // "before" is the text written into Psi, "start" and "length" give the selection the insertion
    // replaces, and "inserted" is the offered text. The rows show the rule: an insertion is cut to
    // the room left once the selection is removed; if none of it fits, the edit is refused and the
    // selection stays; and a pure deletion is allowed even in a written text longer than the cap.
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ninth character refused") << "12345678" << 8 << 0 << "9"
                                             << "12345678";
    QTest::newRow("character at the front refused") << "12345678" << 0 << 0 << "9"
                                                    << "12345678";
    QTest::newRow("paste into empty field cut") << "" << 0 << 0 << "123456789"
                                                << "12345678";
    QTest::newRow("paste at the end cut") << "12" << 2 << 0 << "3456789x"
                                          << "12345678";
    QTest::newRow("paste in the middle cut") << "1278" << 2 << 0 << "3456xyz"
                                             << "12345678";
    QTest::newRow("selection replaced within the cap") << "12345678" << 0 << 2 << "ab"
                                                       << "ab345678";
    QTest::newRow("paste over selection cut") << "12345678" << 0 << 2 << "abcd"
                                              << "ab345678";
    // "1783.9674" has nine characters. Replacing one with one would keep nine, so the edit is
    // refused and the selected "4" stays.
    QTest::newRow("written text of nine, one for one refused") << "1783.9674" << 8 << 1 << "5"
                                                               << "1783.9674";
    // Replacing the selected "74" with "5" leaves eight characters, within the cap.
    QTest::newRow("written text of nine, one for two") << "1783.9674" << 7 << 2 << "5"
                                                       << "1783.965";
    // Deleting one character shortens the fourteen-character text to thirteen. This is allowed
    // even though the result is still over eight.
    QTest::newRow("written text of fourteen, deleting") << "14503798.54962" << 13 << 1 << ""
                                                        << "14503798.5496";
    // A character is taken whole or not at all.
    QTest::newRow("emoji after seven refused whole") << "1234567" << 7 << 0 << u"\U0001F600"_s << "1234567";
    // The emoji takes two of the eight places. After six characters it fits; after seven it is
    // refused; and a paste of "7" plus the emoji keeps only the 7.
    QTest::newRow("paste cut before an emoji") << "123456" << 6 << 0 << u"7\U0001F600"_s << "1234567";
    QTest::newRow("emoji that fits") << "123456" << 6 << 0 << u"\U0001F600"_s << u"123456\U0001F600"_s;
    // An e with its combining accent takes two places and is never split: after seven characters
    // it is refused whole, not cut down to the bare e.
    QTest::newRow("letter with its accent refused whole") << "1234567" << 7 << 0 << u"e\u0301"_s << "1234567";
    // After five characters, three places remain. The "a" fits, but the e with both marks needs
    // three more, so the cut falls before it.
    QTest::newRow("letter with two marks cut whole") << "12345" << 5 << 0 << u"ae\u0301\u0323"_s << "12345a";
    QTest::newRow("letter with its accent that fits")
        << "123456" << 6 << 0 << u"e\u0301"_s << u"123456e\u0301"_s;
  }
  void TypingLimitCutsOrRefusesInsertions() {
    QFETCH(QString, before);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, inserted);
    QFETCH(QString, expected);
    TEdit& field = Find("Psi");
    // WriteText is not capped, as the next check confirms even for the nine- and
    // fourteen-character rows. Only the InsertWithinLimit call below applies the cap.
    field.WriteText(before);
    QCOMPARE(field.text(), before);
    field.setSelection(start, length);
    field.InsertWithinLimit(inserted);
    QCOMPARE(field.text(), expected);
  }

  // Nine typed keys leave eight characters. Then a ten-character paste at the end of a written
  // "12" fills only the remaining six places.
  void TypedAndPastedTextIsCapped() {
    TEdit& bar = Find("Bar");
    bar.setFocus();
    windows().Type("123456789");
    QCOMPARE(bar.text(), "12345678");
    bar.WriteText("12");
    windows().Click(Qt::Key_End);
    QApplication::clipboard()->setText("3456789012");
    windows().Click(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(bar.text(), "12345678");
  }

  // A paste cut to the limit is an edit of its own, which Undo takes back.
  void CutPasteKeepsTheUndoHistory_data() {
    QTest::addColumn<bool>("menu");
    QTest::newRow("Ctrl+V") << false;
    QTest::newRow("Paste from the menu") << true;
  }
  // Typing "9" first gives Undo a state to return to. Ctrl+A selects it, so the nine-character
  // paste replaces it and is cut to eight.
  void CutPasteKeepsTheUndoHistory() {
    QFETCH(bool, menu);
    TEdit& bar = Find("Bar");
    bar.setFocus();
    windows().Type("9");
    windows().Click(Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->setText("123456789");
    if (menu) {
      windows().ChooseFromContextMenu(bar, "Paste");
    } else {
      windows().Click(Qt::Key_V, Qt::ControlModifier);
    }
    QCOMPARE(bar.text(), "12345678");
    QVERIFY(bar.isUndoAvailable());
    windows().Click(Qt::Key_Z, Qt::ControlModifier);
    // Undo returns to "9", not to an empty field, so the cut paste was a single step in the
    // history.
    QCOMPARE(bar.text(), "9");
  }

  // Undo may bring back a result longer than the limit; typing and pasting
  // are then refused until there is room, as in any written result.
  void LimitHoldsAfterUndoBringsBackALongResult_data() {
    QTest::addColumn<bool>("backspace");
    QTest::addColumn<bool>("menu");
    QTest::newRow("Delete at the start undone") << false << false;
    QTest::newRow("Backspace after the sign undone") << true << false;
    QTest::newRow("Backspace undone from the menu") << true << true;
  }
  void LimitHoldsAfterUndoBringsBackALongResult() {
    QFETCH(bool, backspace);
    QFETCH(bool, menu);
    Find("FarBox").setFocus();
    // FarBox 0 converts to -17.77778 °C, nine characters that the program writes into CelBox.
    windows().Type("0");
    TEdit& cel = Find("CelBox");
    QCOMPARE(cel.text(), "-17.77778");
    cel.setFocus();
    // Home followed by either Delete, or Right and then Backspace, removes the sign and leaves
    // eight characters.
    windows().Click(Qt::Key_Home);
    if (backspace) {
      windows().Click(Qt::Key_Right);
      windows().Click(Qt::Key_Backspace);
    } else {
      windows().Click(Qt::Key_Delete);
    }
    QCOMPARE(cel.text(), "17.77778");
    if (menu) {
      windows().ChooseFromContextMenu(cel, "Undo");
    } else {
      windows().Click(Qt::Key_Z, Qt::ControlModifier);
    }
    // Undo restores all nine characters, one beyond the cap.
    QCOMPARE(cel.text(), "-17.77778");
    windows().Click(Qt::Key_End);
    windows().Type("123456789");
    // With nine characters and no selection there is no room, so every typed key is refused, and
    // the paste below is too.
    QCOMPARE(cel.text(), "-17.77778");
    QApplication::clipboard()->setText("123456789");
    windows().Click(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(cel.text(), "-17.77778");
    windows().Click(Qt::Key_Backspace);
    windows().Click(Qt::Key_Backspace);
    // Two Backspaces leave "-17.777", seven characters. Of "99" only the first fits, giving
    // "-17.7779".
    windows().Type("99");
    QCOMPARE(cel.text(), "-17.7779");
  }

  // The keypad's decimal key types the decimal mark numbers are read with,
  // whichever the keyboard layout gives it.
  void KeypadDecimalKeyTypesTheDecimalMark_data() {
    // "mark" is the decimal mark numbers are read with, and "key" and "text" are what the keypad's
    // decimal key sends under the layout. "typed" and "converted" are the expected texts of CelBox
    // and FarBox: 1.5 °C gives 34.7 °F, written with the same mark. The last row sets 'E', and the
    // point is used instead.
    QTest::addColumn<char>("mark");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("converted");
    QTest::newRow("comma mark, keypad gives a point") << ',' << Qt::Key_Period << "."
                                                      << "1,5"
                                                      << "34,7";
    QTest::newRow("point mark, keypad gives a comma") << '.' << Qt::Key_Comma << ","
                                                      << "1.5"
                                                      << "34.7";
    QTest::newRow("comma mark, keypad gives a comma") << ',' << Qt::Key_Comma << ","
                                                      << "1,5"
                                                      << "34,7";
    QTest::newRow("mark that cannot be one: the point") << 'E' << Qt::Key_Comma << ","
                                                        << "1.5"
                                                        << "34.7";
  }
  void KeypadDecimalKeyTypesTheDecimalMark() {
    QFETCH(char, mark);
    QFETCH(Qt::Key, key);
    QFETCH(QString, text);
    QFETCH(QString, typed);
    QFETCH(QString, converted);
    windows().main().SetDecimalMark(mark);
    Find("CelBox").setFocus();
    windows().Type("1");
    QWindow* window = windows().main().windowHandle();
    // The key goes to the window with KeypadModifier, as a real keypad press would, rather than
    // through Type().
    QTest::sendKeyEvent(QTest::Press, window, key, text, Qt::KeypadModifier);
    QTest::sendKeyEvent(QTest::Release, window, key, text, Qt::KeypadModifier);
    windows().Type("5");
    QCOMPARE(Find("CelBox").text(), typed);
    QCOMPARE(Find("FarBox").text(), converted);
  }

  // Only the keypad's key: the main keyboard's point is typed as it is.
  void MainKeyboardPointIsTypedAsItIs() {
    windows().main().SetDecimalMark(',');
    Find("CelBox").setFocus();
    windows().Type("1.");
    QCOMPARE(Find("CelBox").text(), "1.");
    // With the comma mark set, the conversion on the release cannot read "1." and reports it as an
    // invalid value.
    QCOMPARE(windows().TakeReportedErrors(), QStringList{"'1.' is not a valid floating point value"});
  }

  // 999999.9 bar fills Bar's eight characters. Psi's fourteen-character result is left with its
  // cursor at 0.
  void LongResultShowsFromItsStart() {
    Find("Bar").setFocus();
    windows().Type("999999.9");
    QCOMPARE(Find("Psi").text(), "14503798.54962");
    QCOMPARE(Find("Psi").cursorPosition(), 0);
  }

  void InterpolationFieldsTakeAnyLength() {
    Find("LowTempBox").setFocus();
    windows().Type("1234567890.25");
    // All thirteen typed characters stay, because the eight-character cap does not reach this
    // field.
    QCOMPARE(Find("LowTempBox").text(), "1234567890.25");
  }

 private:
  // The name is handed over as Latin-1 bytes. The temporary QByteArray lives until the end of the
  // full expression, so the pointer stays valid for the call.
  TEdit& Find(const QString& name) { return windows().Find(name.toLatin1().constData()); }
};

}  // namespace quarnel::test

// QTEST_MAIN builds the application object and runs each private slot, calling every _data slot
// before its test.
QTEST_MAIN(quarnel::test::UnitFieldsTest)
#include "unit_fields_test.moc"
