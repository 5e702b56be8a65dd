// The error box: its text read left to right and read out without marks,
// what a screen reader is told of it, its place over its owner and its size
// on the screen for any length of message, copying, minimising, the key that
// closes it, and the window active again afterwards.
#include "app/error_box.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "windows/fields/edit_field.h"
#include "windows/readable_colours/readable_colours.h"

using namespace Qt::StringLiterals;

namespace quarnel::test {

namespace {

constexpr char16_t kLeftToRightMark = u'\u200E';

QString Repeated(const QString& piece, qsizetype length) {
  return piece.repeated(length / piece.size() + 1).left(length);
}

// Where a widget lies on the screen, in the screen's coordinates.
QRect OnScreen(const QWidget& widget) { return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size()); }

QPushButton* OkButton(const QWidget& box) {
  const QList<QPushButton*> buttons = box.findChildren<QPushButton*>();
  return buttons.size() == 1 ? buttons.front() : nullptr;
}

// Runs `check` on the error box once it is open, then closes it with Escape.
void WhenTheBoxIsOpen(std::function<void(QWidget& box)> check) {
  QTimer::singleShot(0, [check] {
    QWidget* box = QApplication::activeModalWidget();
    if (box == nullptr) return;
    check(*box);
    QTest::keyClick(box, Qt::Key_Escape);
  });
}

}  // namespace

class ErrorBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void DisplayTextReadsLeftToRight_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    const QString lrm(kLeftToRightMark);
    QTest::newRow("plain") << "Floating point overflow." << lrm + "Floating point overflow.";
    QTest::newRow("right-to-left override") << u"'abc\u202Edef' is not a valid floating point value."_s
                                            << lrm + "'abc<U+202E>def' is not a valid floating point value.";
    QTest::newRow("isolate closed early") << u"'a\u2069\u2067b'"_s << lrm + "'a<U+2069><U+2067>b'";
    QTest::newRow("marks and embeddings")
        << u"\u200F\u202B\u061C\u202C"_s << lrm + "<U+200F><U+202B><U+061C><U+202C>";
    QTest::newRow("every line starts left to right")
        << u"'\u05D0\n\u05D1'"_s << lrm + u"'\u05D0\n"_s + lrm + u"\u05D1'"_s;
    QTest::newRow("empty") << "" << lrm;
  }
  void DisplayTextReadsLeftToRight() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(ErrorBoxDisplayText(text), shown);
  }

  // A short message shows whole, without scrolling, as a message box shows
  // it: on one line up to half the screen or 500 pixels, wrapped at that
  // width beyond, wider only for a longer word, and never narrower than its
  // caption and 50 pixels; with the stop icon and one OK button.
  void ShortMessageShowsWhole_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("width");  // line, wrapped, word or caption
    QTest::newRow("one line") << "'x' is not a valid floating point value."
                              << "line";
    QTest::newRow("wrapped") << Repeated("word ", 300) << "wrapped";
    const QString long_word = "'" + Repeated("x", 70) + "' is not a valid floating point value.";
    QTest::newRow("a word wider than a line") << long_word << "word";
    QTest::newRow("empty") << ""
                           << "caption";
  }
  void ShortMessageShowsWhole() {
    QFETCH(QString, text);
    QFETCH(QString, width);
    TErrorBox box(nullptr, "Quarnel2_0", text);
    QMessageBox plain(QMessageBox::Critical, "Quarnel2_0", "", QMessageBox::Ok);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    auto* label = box.findChild<QLabel*>("ErrorText");
    const QFontMetrics metrics = label->fontMetrics();
    const int line_limit = std::min(box.screen()->availableGeometry().width() / 2, 500);
    QVERIFY(label->height() >= label->heightForWidth(label->width()));
    QVERIFY(label->width() >= label->minimumSizeHint().width());
    // A line is as high as the font, or its spacing where that is more: some
    // fonts' lines overlap (negative leading), and two of them stand taller
    // than two spacings.
    const int line_height = std::max(metrics.height(), metrics.lineSpacing());
    QCOMPARE(label->height() > 2 * line_height, width == "wrapped");
    // The line, or the word that begins the message, is not cut.
    if (width == "line" || width == "word") {
      QVERIFY(label->width() >=
              metrics.horizontalAdvance(label->text().section(' ', 0, width == "line" ? -1 : 0)));
    }
    if (width == "line") QVERIFY(box.width() <= line_limit);
    if (width == "wrapped") QCOMPARE(box.width(), line_limit);
    if (width == "word") QVERIFY(box.width() > line_limit);
    if (width == "caption") QCOMPARE(box.width(), box.fontMetrics().horizontalAdvance("Quarnel2_0") + 50);
    QVERIFY(box.findChild<QScrollArea*>() == nullptr);
    QCOMPARE(box.windowTitle(), "Quarnel2_0");
    QPushButton* ok = OkButton(box);
    QVERIFY(ok != nullptr);
    QCOMPARE(ok->text(), plain.button(QMessageBox::Ok)->text());
    QCOMPARE(box.focusWidget(), ok);
    const QLabel* icon = nullptr;
    for (const QLabel* label : box.findChildren<QLabel*>()) {
      if (!label->pixmap().isNull()) icon = label;
    }
    QVERIFY(icon != nullptr);
    const QStyle* style = box.style();
    const int size = style->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    QCOMPARE(icon->pixmap().toImage(), style->standardIcon(QStyle::SP_MessageBoxCritical)
                                           .pixmap(QSize(size, size), box.devicePixelRatio())
                                           .toImage());
  }

  // A screen reader is told of an alert named by the caption, holding the
  // text without the invisible direction mark and an OK button, which alone
  // has the focus.
  void ScreenReaderHearsAnAlert() {
    const QString text = u"'abc\u202Edef' is not a valid floating point value."_s;
    TErrorBox box(nullptr, "Quarnel2_0", text);
    box.show();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(&box);
    QCOMPARE(alert->role(), QAccessible::AlertMessage);
    QCOMPARE(alert->text(QAccessible::Name), "Quarnel2_0");
    QList<QAccessibleInterface*> everything{alert};
    for (qsizetype at = 0; at < everything.size(); ++at) {
      for (int child = 0; child < everything[at]->childCount(); ++child)
        everything.append(everything[at]->child(child));
    }
    QStringList texts;
    QStringList buttons;
    QStringList focused;
    for (QAccessibleInterface* object : everything) {
      if (object->role() == QAccessible::StaticText) texts << object->text(QAccessible::Name);
      if (object->role() == QAccessible::Button) buttons << object->text(QAccessible::Name);
      if (object->state().focused) focused << object->text(QAccessible::Name);
    }
    QCOMPARE(texts, QStringList{u"'abc<U+202E>def' is not a valid floating point value."_s});
    QCOMPARE(buttons, QStringList{"OK"});
    QCOMPARE(focused, QStringList{"OK"});
  }

  void LongMessageStaysOnTheScreen_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("6,000 characters of words") << Repeated("x ", 6000);
    QTest::newRow("70 lines") << Repeated("line\n", 70 * 5);
    QTest::newRow("32,767 characters of words") << Repeated("x ", 32767);
    QTest::newRow("32,767 characters of lines") << Repeated("x\n", 32767);
    QTest::newRow("one word of 32,767 characters") << Repeated("x", 32767);
    // A box that fits on the screen, with a word wider than the box.
    QTest::newRow("3,000 characters quoted")
        << "'" + Repeated("x", 3000) + "' is not a valid floating point value.";
    QTest::newRow("70 lines, one of them 500 characters")
        << Repeated("line\n", 35 * 5) + Repeated("x", 500) + Repeated("\nline", 35 * 5);
  }
  void LongMessageStaysOnTheScreen() {
    QFETCH(QString, text);
    TErrorBox box(nullptr, "Quarnel2_0", text);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QRect screen = box.screen()->availableGeometry();
    QVERIFY2(screen.contains(box.frameGeometry()), qPrintable(QStringLiteral("box %1x%2 at %3,%4")
                                                                  .arg(box.frameGeometry().width())
                                                                  .arg(box.frameGeometry().height())
                                                                  .arg(box.frameGeometry().x())
                                                                  .arg(box.frameGeometry().y())));
    QPushButton* ok = OkButton(box);
    QVERIFY(ok != nullptr);
    QVERIFY(ok->isVisible());
    QVERIFY(screen.contains(OnScreen(*ok)));
    // The whole text is there to scroll through.
    auto* scroller = box.findChild<QScrollArea*>();
    QVERIFY(scroller != nullptr);
    QVERIFY(scroller->viewport()->height() >= box.fontMetrics().lineSpacing());
    QVERIFY(scroller->viewport()->width() >= 20 * box.fontMetrics().averageCharWidth());
    // Words wrap inside the area; the longest word is never cut, and scrolls
    // sideways where it is wider than the area.
    auto* label = qobject_cast<QLabel*>(scroller->widget());
    QCOMPARE(label->text(), ErrorBoxDisplayText(text));
    int word_width = 0;
    for (const QString& word : ErrorBoxDisplayText(text).split(QRegularExpression("[ \n]"))) {
      word_width = std::max(word_width, label->fontMetrics().horizontalAdvance(word));
    }
    QVERIFY(label->width() >= word_width);
    QCOMPARE(scroller->horizontalScrollBar()->isVisible(), word_width > scroller->viewport()->width());
    QCOMPARE(label->accessibleName(), text);
  }

  // The box belongs to the window the error came from: a dialog of it,
  // centred over it where that lies wholly on the screen, and on the screen
  // in any case.
  void BoxIsCentredOverItsOwner_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("owner_in_the_middle");  // else in the screen's top-left corner
    QTest::newRow("short") << "Floating point overflow" << true;
    QTest::newRow("scrolling") << Repeated("x ", 6000) << true;
    QTest::newRow("scrolling, owner in the corner") << Repeated("x ", 6000) << false;
  }
  void BoxIsCentredOverItsOwner() {
    QFETCH(QString, message);
    QFETCH(bool, owner_in_the_middle);
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget owner;
    owner.resize(300, 200);
    owner.move(owner_in_the_middle ? free.center() - QPoint(150, 100) : free.topLeft());
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    const QWidget* parent = nullptr;
    QRect frame;
    QRect screen;
    WhenTheBoxIsOpen([&](QWidget& box) {
      parent = box.parentWidget();
      frame = box.frameGeometry();
      screen = box.screen()->availableGeometry();
    });
    ShowErrorBox(&owner, "Quarnel2_0", message.toStdString());
    QCOMPARE(parent, &owner);
    QVERIFY(screen.contains(frame));
    if (owner_in_the_middle) {
      QVERIFY2((frame.center() - owner.frameGeometry().center()).manhattanLength() <= 2,
               qPrintable(QStringLiteral("box %1,%2 %3x%4")
                              .arg(frame.x())
                              .arg(frame.y())
                              .arg(frame.width())
                              .arg(frame.height())));
    }
  }

  // The selected message reads on the selection's colour (Qt's default
  // white on blue does not); nothing else of the box has colours of its
  // own, so that the style's pictures of the button, which it caches by
  // palette, serve every box rather than being kept again for each.
  void OnlyTheMessageHasColoursOfItsOwn() {
    TErrorBox box(nullptr, "Quarnel2_0", "Floating point overflow.");
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    auto* message = box.findChild<QLabel*>("ErrorText");
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      QVERIFY(ContrastRatio(message->palette().color(group, QPalette::HighlightedText),
                            message->palette().color(group, QPalette::Highlight)) >= kReadableContrast);
    }
    QStringList own_colours;
    for (const QWidget* widget : box.findChildren<QWidget*>()) {
      if (widget != message && widget->testAttribute(Qt::WA_SetPalette)) own_colours << widget->objectName();
    }
    QCOMPARE(own_colours, QStringList());
    QVERIFY(!box.testAttribute(Qt::WA_SetPalette));
  }

  void CtrlCCopiesTheText() {
    const QString text = u"'abc\u202Edef' is not a valid floating point value."_s;
    TErrorBox box(nullptr, "Quarnel2_0", text);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
    auto* label = box.findChild<QLabel*>("ErrorText");
    QCOMPARE(label->text(), ErrorBoxDisplayText(text));
    QVERIFY(label->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    label->setSelection(1, 3);  // after the direction mark: "'ab"
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), "'ab");
  }

  // Enter and Escape close the box wherever its focus is: on OK, or on the
  // message once part of it has been selected with the mouse.
  void EnterAndEscapeCloseTheBox_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<bool>("message_selected");
    QTest::newRow("Enter on OK") << Qt::Key_Return << false;
    QTest::newRow("Escape on OK") << Qt::Key_Escape << false;
    QTest::newRow("Enter on the selected message") << Qt::Key_Return << true;
    QTest::newRow("Escape on the selected message") << Qt::Key_Escape << true;
  }
  void EnterAndEscapeCloseTheBox() {
    QFETCH(Qt::Key, key);
    QFETCH(bool, message_selected);
    QWidget owner;
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    QString focus;
    bool selected = false;
    bool closed_by_the_key = false;
    QTimer::singleShot(0, [&] {
      QWidget* box = QApplication::activeModalWidget();
      // As on a desktop, OK has the focus when the user comes to the box.
      if (box == nullptr || !QTest::qWaitFor([box] { return box->focusWidget() != nullptr; })) return;
      auto* message = box->findChild<QLabel*>("ErrorText");
      if (message_selected) {
        const int middle = message->height() / 2;
        QTest::mousePress(message, Qt::LeftButton, {}, QPoint(1, middle));
        QTest::mouseMove(message, QPoint(message->width() / 2, middle));
        QTest::mouseRelease(message, Qt::LeftButton, {}, QPoint(message->width() / 2, middle));
      }
      selected = message->hasSelectedText();
      QWidget* focused = box->focusWidget() != nullptr ? box->focusWidget() : box;
      focus = focused->metaObject()->className();
      QTest::keyClick(focused, key);
      closed_by_the_key = !box->isVisible();
      if (!closed_by_the_key) box->close();
    });
    ShowErrorBox(&owner, "Quarnel2_0", "Floating point overflow");
    QCOMPARE(selected, message_selected);
    QCOMPARE(focus, message_selected ? "QLabel" : "QPushButton");
    QVERIFY(closed_by_the_key);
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
    ShowErrorBox(&main, "Quarnel2_0", "Floating point overflow");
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
    ShowErrorBox(&field, "Quarnel2_0", "'x' is not a valid floating point value");
    QTest::keyRelease(&field, key);
    QCOMPARE(key_ups.size(), 0);
    QTest::keyClick(&field, key);
    QCOMPARE(key_ups.size(), 1);
    QTest::keyClick(&field, Qt::Key_1);
    QCOMPARE(key_ups.size(), 2);
  }

  // Afterwards the window that was active before the box is active again,
  // with its focus where it was, whatever the user did to the windows while
  // the box was open.
  void ActiveWindowComesBackWithItsFocus_data() {
    QTest::addColumn<QString>("meanwhile");
    QTest::newRow("nothing") << "";
    QTest::newRow("another window activated") << "activate";
    QTest::newRow("the active window minimised") << "minimise";
  }
  void ActiveWindowComesBackWithItsFocus() {
    QFETCH(QString, meanwhile);
    QWidget other;
    other.setGeometry(500, 50, 200, 100);
    other.show();
    QWidget owner;
    auto* first = new QLineEdit(&owner);
    auto* second = new QLineEdit(&owner);
    second->move(0, 40);
    owner.show();
    owner.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&owner));
    second->setFocus();
    WhenTheBoxIsOpen([&](QWidget&) {
      if (meanwhile == "activate") {
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
      } else if (meanwhile == "minimise") {
        owner.setWindowState(Qt::WindowMinimized);
      }
    });
    ShowErrorBox(&owner, "Quarnel2_0", "Floating point overflow");
    QTRY_COMPARE(QApplication::activeWindow(), &owner);
    QVERIFY(!owner.isMinimized());
    QCOMPARE(QApplication::focusWidget(), second);
    QVERIFY(first != nullptr);
  }
};

}  // namespace quarnel::test

QTEST_MAIN(quarnel::test::ErrorBoxTest)
#include "error_box_test.moc"
