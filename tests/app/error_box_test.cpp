// The error box: its text read left to right, its size on the screen for any
// length of message, copying, minimising, and the key that closes it.
#include "app/error_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "windows/edit_field.h"

namespace quarnel::test {

namespace {

constexpr char16_t kLeftToRightMark = u'\u200E';

QString Repeated(const QString& piece, qsizetype length) {
  return piece.repeated(length / piece.size() + 1).left(length);
}

// Where a widget lies on the screen, in the screen's coordinates.
QRect OnScreen(const QWidget& widget) { return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size()); }

}  // namespace

class ErrorBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void DisplayTextReadsLeftToRight_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    const QString lrm(kLeftToRightMark);
    QTest::newRow("plain") << "Floating point overflow." << lrm + "Floating point overflow.";
    QTest::newRow("right-to-left override") << u"'abc\u202Edef' is not a valid floating point value."_qs
                                            << lrm + "'abc<U+202E>def' is not a valid floating point value.";
    QTest::newRow("isolate closed early") << u"'a\u2069\u2067b'"_qs << lrm + "'a<U+2069><U+2067>b'";
    QTest::newRow("marks and embeddings")
        << u"\u200F\u202B\u061C\u202C"_qs << lrm + "<U+200F><U+202B><U+061C><U+202C>";
    QTest::newRow("every line starts left to right")
        << u"'\u05D0\n\u05D1'"_qs << lrm + u"'\u05D0\n"_qs + lrm + u"\u05D1'"_qs;
    QTest::newRow("empty") << "" << lrm;
  }
  void DisplayTextReadsLeftToRight() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(ErrorBoxDisplayText(text), shown);
  }

  // A short message gives the same box as a plain message box.
  void ShortMessageKeepsThePlainBox() {
    const QString text = "'x' is not a valid floating point value.";
    TErrorBox box("Quarnel2_0", text);
    QMessageBox plain(QMessageBox::Critical, "Quarnel2_0", ErrorBoxDisplayText(text), QMessageBox::Ok);
    plain.setTextFormat(Qt::PlainText);
    box.show();
    plain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.size(), plain.size());
    QVERIFY(box.findChild<QScrollArea*>() == nullptr);
    QCOMPARE(box.icon(), QMessageBox::Critical);
    QCOMPARE(box.buttons().size(), 1);
  }

  void LongMessageStaysOnTheScreen_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("6,000 characters of words") << Repeated("x ", 6000);
    QTest::newRow("70 lines") << Repeated("line\n", 70 * 5);
    QTest::newRow("32,767 characters of words") << Repeated("x ", 32767);
    QTest::newRow("32,767 characters of lines") << Repeated("x\n", 32767);
    QTest::newRow("one word of 32,767 characters") << Repeated("x", 32767);
  }
  void LongMessageStaysOnTheScreen() {
    QFETCH(QString, text);
    TErrorBox box("Quarnel2_0", text);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QRect screen = box.screen()->availableGeometry();
    QVERIFY2(screen.contains(box.frameGeometry()), qPrintable(QStringLiteral("box %1x%2 at %3,%4")
                                                                  .arg(box.frameGeometry().width())
                                                                  .arg(box.frameGeometry().height())
                                                                  .arg(box.frameGeometry().x())
                                                                  .arg(box.frameGeometry().y())));
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    QVERIFY(ok->isVisible());
    QVERIFY(screen.contains(OnScreen(*ok)));
    // The whole text is there to scroll through.
    auto* scroller = box.findChild<QScrollArea*>();
    QVERIFY(scroller != nullptr);
    QVERIFY(scroller->viewport()->height() >= box.fontMetrics().lineSpacing());
    QVERIFY(scroller->viewport()->width() >= 20 * box.fontMetrics().averageCharWidth());
    // Words wrap inside the area: only a word wider than it scrolls sideways.
    QCOMPARE(scroller->horizontalScrollBar()->isVisible(), !text.contains(u' ') && !text.contains(u'\n'));
    QCOMPARE(qobject_cast<QLabel*>(scroller->widget())->text(), ErrorBoxDisplayText(text));
  }

  void CtrlCCopiesTheText() {
    const QString text = u"'abc\u202Edef' is not a valid floating point value."_qs;
    TErrorBox box("Quarnel2_0", text);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
    auto* label = box.findChild<QLabel*>("qt_msgbox_label");
    QVERIFY(label->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    label->setSelection(1, 3);  // after the direction mark: "'ab"
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), "'ab");
  }

  // While the box is open, neither it nor the window it blocks stays
  // minimised; afterwards windows minimise as ever.
  void NoWindowStaysMinimisedWhileTheBoxIsOpen() {
    QWidget main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    bool box_came_back = false;
    bool main_came_back = false;
    QTimer::singleShot(0, [&] {
      QWidget* box = QApplication::activeModalWidget();
      box->setWindowState(Qt::WindowMinimized);
      main.setWindowState(Qt::WindowMinimized);
      box_came_back = QTest::qWaitFor([box] { return !box->isMinimized(); });
      main_came_back = QTest::qWaitFor([&main] { return !main.isMinimized(); });
      QTest::keyClick(box, Qt::Key_Escape);
    });
    ShowErrorBox("Quarnel2_0", "Floating point overflow");
    QVERIFY(box_came_back);
    QVERIFY(main_came_back);
    main.setWindowState(Qt::WindowMinimized);
    QTest::qWait(20);
    QVERIFY(main.isMinimized());
  }

  // Enter closes the box on its press; its release, landing in the field
  // below, must not run the field's conversion again. Other keys still do.
  void KeyThatClosedTheBoxIsNotReleasedIntoTheField_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Enter") << Qt::Key_Return;
    QTest::newRow("Escape") << Qt::Key_Escape;
  }
  void KeyThatClosedTheBoxIsNotReleasedIntoTheField() {
    QFETCH(Qt::Key, key);
    TEdit field;
    QSignalSpy key_ups(&field, &TEdit::KeyUp);
    field.show();
    field.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&field));
    QTimer::singleShot(0, [key] { QTest::keyPress(QApplication::activeModalWidget(), key); });
    ShowErrorBox("Quarnel2_0", "'x' is not a valid floating point value");
    QTest::keyRelease(&field, key);
    QCOMPARE(key_ups.size(), 0);
    QTest::keyClick(&field, key);
    QCOMPARE(key_ups.size(), 1);
    QTest::keyClick(&field, Qt::Key_1);
    QCOMPARE(key_ups.size(), 2);
  }
};

}  // namespace quarnel::test

QTEST_MAIN(quarnel::test::ErrorBoxTest)
#include "error_box_test.moc"
