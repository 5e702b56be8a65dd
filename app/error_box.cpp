#include "app/error_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QStyle>
#include <algorithm>

#include "core/error_text.h"
#include "windows/fixed_size.h"
#include "windows/minimising.h"
#include "windows/readable_text.h"
#include "windows/screen_fit.h"

namespace quarnel {

namespace {

// Left-to-right mark: makes the paragraph after it read left to right,
// whatever script the quoted text begins with.
constexpr char16_t kLeftToRightMark = u'\u200E';

bool StartsParagraph(char16_t code) { return code == u'\n' || code == u'\r' || code == u'\u2029'; }

// The share of the screen's free area that the box may take at most, so
// that it never covers all of it.
constexpr double kScreenShare = 0.8;

// The narrowest the text of a long message is shown, in characters.
constexpr int kShortestLine = 40;

// The box's icons, made once for the application's life: the style makes a
// new icon on every request, and every new icon would leave pixmaps of its
// own in Qt's pixmap cache for each box shown.
struct BoxIcons {
  QIcon stop = QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
  QIcon ok = QApplication::style()->standardIcon(QStyle::SP_DialogOkButton);
};

BoxIcons* shared_icons = nullptr;

const BoxIcons& SharedIcons() {
  if (shared_icons == nullptr) {
    shared_icons = new BoxIcons;
    // Released with the application object, before Qt's own state goes.
    qAddPostRoutine([] {
      delete shared_icons;
      shared_icons = nullptr;
    });
  }
  return *shared_icons;
}

QPixmap StopPixmap(const QWidget& box) {
  const int size = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
  return SharedIcons().stop.pixmap(QSize(size, size), box.devicePixelRatio());
}

// The text a screen reader reads: as shown, without the invisible marks.
QString SpokenText(const QString& shown) { return QString(shown).remove(kLeftToRightMark); }

// The physical key where the platform tells it, so that a release matches
// its press whatever the modifiers did to the key code in between.
quint32 KeyIdentity(const QKeyEvent& key) {
  return key.nativeScanCode() != 0 ? key.nativeScanCode() : static_cast<quint32>(key.key()) | 0x80000000u;
}

// Keeps a key that closed the box from acting again where the focus lands.
// Enter and Escape close the box on their press; without this filter their
// release would land in the field that has the focus once the box is gone
// and run that field's conversion, which could raise the same error again.
// While the box is open the filter notes the keys pressed in it; once the
// box has closed, it swallows the release (and any auto-repeat) of each
// such key still held, then removes itself. A key pressed afresh is the
// user's own again.
class BoxKeyReleases : public QObject {
 public:
  explicit BoxKeyReleases(const QObject& box) : QObject(QCoreApplication::instance()), box_(&box) {
    QCoreApplication::instance()->installEventFilter(this);
  }

  // The box has closed: from now on the releases of the keys still held
  // are swallowed. The filter deletes itself when none is left.
  void BoxClosed() {
    box_ = nullptr;
    if (held_.isEmpty()) deleteLater();
  }

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    const bool press = event->type() == QEvent::KeyPress;
    const bool release = event->type() == QEvent::KeyRelease;
    if (!press && !release) return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (box_ == nullptr) return SwallowAfterClose(key, release);
    if (InsideBox(receiver) && !key.isAutoRepeat()) {
      if (press) {
        held_.insert(KeyIdentity(key));
      } else {
        held_.remove(KeyIdentity(key));
      }
    }
    return false;
  }

 private:
  bool InsideBox(const QObject* receiver) const {
    for (; receiver != nullptr; receiver = receiver->parent()) {
      if (receiver == box_) return true;
    }
    return false;
  }

  bool SwallowAfterClose(const QKeyEvent& key, bool release) {
    const quint32 identity = KeyIdentity(key);
    if (!held_.contains(identity)) return false;
    if (key.isAutoRepeat()) return true;
    held_.remove(identity);
    if (held_.isEmpty()) deleteLater();
    // A fresh press means the release of the box's press was lost (the focus
    // left the application meanwhile): this press and its release are the user's.
    return release;
  }

  const QObject* box_;
  QSet<quint32> held_;
};

// While the error box is open it blocks every other window of the
// calculator, so none may stay minimised: a minimised box would leave
// windows that take no input and nothing to click, and a minimised window
// would leave a box without the window it speaks of (on Wayland taking the
// box with it). Each is shown again at once, the box last, in front.
class WindowsStayUp : public QObject {
 public:
  explicit WindowsStayUp(TErrorBox& box) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window == &box || !window->isVisible()) continue;
      WhenMinimised(*window, *this, [window = QPointer<QWidget>(window), &box] {
        if (window != nullptr) ShowAgain(*window);
        ShowBoxAgain(box);
      });
    }
    WhenMinimised(box, *this, [&box] { ShowBoxAgain(box); });
  }

 private:
  // Shown again, the box takes the keys again, so that Enter and Escape act
  // at once: some window managers (metacity) activate no window when one
  // comes back.
  static void ShowBoxAgain(TErrorBox& box) {
    ShowAgain(box);
    box.raise();
    box.activateWindow();
  }
};

// The window that was active before the box opened becomes active again,
// with its focus where it was, whatever the user activated or minimised
// while the box was open.
void ActivateAgain(QWidget* window, QWidget* focus) {
  if (window == nullptr) return;
  if (IsMinimised(*window)) ShowAgain(*window);
  window->raise();
  window->activateWindow();
  if (focus != nullptr && focus->window() == window) focus->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace

QString ErrorBoxDisplayText(const QString& text) {
  QString shown;
  shown.reserve(text.size() + 1);
  shown += kLeftToRightMark;
  for (const QChar character : text) {
    const char16_t code = character.unicode();
    if (ReordersText(code)) {
      shown += QStringLiteral("<U+%1>").arg(static_cast<unsigned>(code), 4, 16, QLatin1Char('0')).toUpper();
      continue;
    }
    shown += character;
    if (StartsParagraph(code)) shown += kLeftToRightMark;
  }
  return shown;
}

TErrorBox::TErrorBox(QWidget* owner, const QString& caption, const QString& text)
    : QMessageBox(QMessageBox::Critical, caption, ErrorBoxDisplayText(text), QMessageBox::Ok, owner),
      text_(text) {
  // A message quotes what the user typed: never read it as markup.
  setTextFormat(Qt::PlainText);
  setTextInteractionFlags(Qt::TextSelectableByMouse);
  setWindowModality(Qt::ApplicationModal);
  setLayoutDirection(Qt::LeftToRight);
  // A dialog frame with a close box only, and no maximising where the
  // window system offers it all the same.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  KeepFixedSize(*this);
  if (QAbstractButton* ok = button(QMessageBox::Ok); ok != nullptr && !ok->icon().isNull()) {
    ok->setIcon(SharedIcons().ok);
  }
  // The row of buttons hands its focus on to OK, and would tell a screen
  // reader it has the focus too: one focused object is OK alone.
  if (auto* buttons = findChild<QDialogButtonBox*>()) buttons->setFocusProxy(nullptr);
  if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
    label->setAccessibleName(SpokenText(label->text()));
  }
  // The message is selected with the mouse to be copied.
  KeepSelectedTextReadable(*this);
}

void TErrorBox::showEvent(QShowEvent* event) {
  // The stop icon from the shared icon; QMessageBox made a new one.
  if (auto* icon = findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
    icon->setPixmap(StopPixmap(*this));
  QMessageBox::showEvent(event);
  ScrollTextWhenItDoesNotFit();
}

void TErrorBox::ScrollTextWhenItDoesNotFit() {
  const QWidget* owner = parentWidget();
  const QScreen* screen = owner != nullptr ? owner->screen() : this->screen();
  if (screen == nullptr) return;
  auto* own_label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  auto* grid = qobject_cast<QGridLayout*>(layout());
  if (own_label == nullptr || grid == nullptr || findChild<QScrollArea*>() != nullptr) return;
  const QRect free = screen->availableGeometry();
  const QSize most(static_cast<int>(free.width() * kScreenShare),
                   static_cast<int>(free.height() * kScreenShare));
  // QMessageBox wraps the text at word boundaries and keeps its width within
  // a limit of its own: a longer word is cut at the label's right edge.
  const bool word_too_wide = own_label->minimumSizeHint().width() > own_label->contentsRect().width();
  if (width() <= most.width() && height() <= most.height() && !word_too_wide) return;

  // The text moves into a label of its own in a scrolling area, in the same
  // place of the box; the icon and the button stay as they are. QMessageBox's
  // label stays hidden: the box sets its wrapping from its own sums, which
  // would undo the wrapping inside the area.
  int row = 0, column = 0, row_span = 0, column_span = 0;
  grid->getItemPosition(grid->indexOf(own_label), &row, &column, &row_span, &column_span);
  own_label->hide();
  auto* label = new QLabel(own_label->text());
  label->setObjectName(QStringLiteral("ErrorText"));
  label->setAccessibleName(own_label->accessibleName());
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(own_label->textInteractionFlags());
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setWordWrap(true);
  auto* scroller = new QScrollArea(this);
  scroller->setFrameShape(QFrame::NoFrame);
  scroller->setWidgetResizable(true);
  scroller->setWidget(label);
  grid->addWidget(scroller, row, column, row_span, column_span);
  scroller->show();

  // The room the icon, the button and the margins take around the text,
  // measured with the scrolling area at a known size.
  const QSize natural = size();
  constexpr QSize kProbe(100, 100);
  scroller->setFixedSize(kProbe);
  grid->invalidate();
  const QSize chrome = grid->totalSizeHint() - kProbe;
  // The text keeps the width QMessageBox gave it where that fits, but no
  // less than a short line, and the area is as tall as the text, with room
  // for a scroll bar below a word too long for the width, or as tall as the
  // screen's share allows.
  const int scroll_bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int room_width = most.width() - chrome.width();
  const int area_width =
      std::min(std::max(natural.width() - chrome.width(), kShortestLine * fontMetrics().averageCharWidth()),
               room_width);
  const bool too_wide = label->minimumSizeHint().width() > area_width - scroll_bar;
  const int text_height = label->heightForWidth(area_width - scroll_bar) + (too_wide ? scroll_bar : 0);
  const int area_height = std::min(text_height, most.height() - chrome.height());
  scroller->setFixedSize(area_width, area_height);
  grid->invalidate();
  setFixedSize(grid->totalSizeHint());
  // Centred over its owner again at the new size, within the owner's screen;
  // the owner's frame tells how much the window manager adds around the box.
  const QRect over = owner != nullptr ? owner->frameGeometry() : free;
  const QSize frame = size() + (owner != nullptr ? owner->frameGeometry().size() - owner->size() : QSize());
  move(FitOnScreen(over.center() - QPoint(frame.width() / 2, frame.height() / 2), frame, free));
}

const QLabel* TErrorBox::TextLabel() const {
  if (const auto* scrolled = findChild<QLabel*>(QStringLiteral("ErrorText"))) return scrolled;
  return findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
}

void TErrorBox::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    const QLabel* label = TextLabel();
    const QString selected = label != nullptr ? label->selectedText() : QString();
    // The selection as shown, without the placeholders' direction marks; or
    // else the whole text of the error, as it was raised.
    QGuiApplication::clipboard()->setText(selected.isEmpty() ? text_ : SpokenText(selected));
    event->accept();
    return;
  }
  QMessageBox::keyPressEvent(event);
}

void ShowErrorBox(QWidget* owner, const QString& caption, std::string_view message) {
  const QPointer<QWidget> active = QApplication::activeWindow();
  const QPointer<QWidget> focus = active != nullptr ? active->focusWidget() : nullptr;
  const std::string text = ErrorBoxText(message);
  TErrorBox box(owner, caption, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  auto* key_releases = new BoxKeyReleases(box);
  {
    const WindowsStayUp windows_stay_up(box);
    // A loop of its own rather than exec(), which would end when the box is
    // hidden: on Wayland a minimised box comes back by being hidden and
    // shown again.
    QEventLoop loop;
    QObject::connect(&box, &QDialog::finished, &loop, &QEventLoop::quit);
    box.show();
    loop.exec(QEventLoop::DialogExec);
  }
  key_releases->BoxClosed();
  ActivateAgain(active, focus);
}

}  // namespace quarnel
