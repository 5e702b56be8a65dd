#include "app/error_box.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpacerItem>
#include <QStyle>
#include <algorithm>

#include "app/box_key_releases.h"
#include "core/error_text.h"
#include "windows/forms/screen_fit.h"
#include "windows/platform/fixed_size.h"
#include "windows/platform/minimising.h"
#include "windows/readable_colours/readable_text.h"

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

// A message box's widths, in pixels: a text runs on one line up to
// kLongestLine, and the box is never wider than kWidest, leaving kRoomBeside
// free beside it on a screen wider than kSmallScreen; a small screen it may
// fill. The box is as wide as its caption and kCaptionRoom more.
constexpr int kLongestLine = 500;
constexpr int kWidest = 1000;
constexpr int kRoomBeside = 480;
constexpr int kSmallScreen = 1024;
constexpr int kCaptionRoom = 50;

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

// A screen reader is told the box is an alert, as it is told of a message
// box; Qt would describe it as a plain dialog.
QAccessibleInterface* ErrorBoxAsAlert(const QString& /*class_name*/, QObject* object) {
  auto* box = qobject_cast<TErrorBox*>(object);
  return box != nullptr ? new QAccessibleWidget(box, QAccessible::AlertMessage) : nullptr;
}

void DescribeErrorBoxAsAlert() {
  static const bool installed = [] {
    QAccessible::installFactory(ErrorBoxAsAlert);
    return true;
  }();
  (void)installed;
}

// The text a screen reader reads: as shown, without the invisible marks.
QString SpokenText(const QString& shown) { return QString(shown).remove(kLeftToRightMark); }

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
    : QDialog(owner), text_(text), icon_(new QLabel), message_(new QLabel), buttons_(new QDialogButtonBox) {
  // Before anything asks how to describe it.
  DescribeErrorBoxAsAlert();
  setWindowTitle(caption);
  setWindowModality(Qt::ApplicationModal);
  setLayoutDirection(Qt::LeftToRight);
  // A dialog frame with a close box only, and no maximising where the
  // window system offers it all the same.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  KeepFixedSize(*this);

  icon_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // A message quotes what the user typed: never read it as markup.
  message_->setObjectName(QStringLiteral("ErrorText"));
  message_->setTextFormat(Qt::PlainText);
  message_->setText(ErrorBoxDisplayText(text));
  message_->setAccessibleName(SpokenText(message_->text()));
  message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  message_->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
  // The message is selected with the mouse to be copied. Its own palette
  // stops there: the rest of the box takes the application's, so the
  // style's pictures of the button, cached by palette, are shared by every
  // box rather than kept once more for each.
  KeepSelectedTextReadable(*message_);

  buttons_->setCenterButtons(style()->styleHint(QStyle::SH_MessageBox_CenterButtons, nullptr, this));
  QPushButton* ok = buttons_->addButton(QDialogButtonBox::Ok);
  if (!ok->icon().isNull()) ok->setIcon(SharedIcons().ok);
  // The row of buttons hands its focus on to OK, and would tell a screen
  // reader it has the focus too: one focused object is OK alone.
  buttons_->setFocusProxy(nullptr);
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);

  // The icon at the top left, a narrow gap, the text beside it and the
  // button below both, as in a message box.
  constexpr int kGapAfterIcon = 7;
  auto* grid = new QGridLayout(this);
  grid->addWidget(icon_, 0, 0, 2, 1, Qt::AlignTop);
  grid->addItem(new QSpacerItem(kGapAfterIcon, 1, QSizePolicy::Fixed, QSizePolicy::Fixed), 0, 1, 2, 1);
  grid->addWidget(message_, 0, 2);
  grid->addWidget(buttons_, 2, 0, 1, 3);
  // The box sets its own size, once it knows its screen.
  grid->setSizeConstraint(QLayout::SetNoConstraint);
  // OK is the box's default button, which Enter presses wherever the focus
  // is (on the message once it is selected): set once OK is in the box, so
  // that the box keeps it as its default when the focus leaves it.
  ok->setDefault(true);
}

void TErrorBox::showEvent(QShowEvent* event) {
  icon_->setPixmap(StopPixmap(*this));
  if (!fitted_) FitTheScreen();
  fitted_ = true;
  QDialog::showEvent(event);
  if (!event->spontaneous()) CentreOverOwner();
  QAccessibleEvent alert(this, QAccessible::Alert);
  QAccessible::updateAccessibility(&alert);
}

void TErrorBox::FitTheScreen() {
  const QScreen* screen = parentWidget() != nullptr ? parentWidget()->screen() : this->screen();
  const QRect free = screen->availableGeometry();
  const QSize most(static_cast<int>(free.width() * kScreenShare),
                   static_cast<int>(free.height() * kScreenShare));
  // As wide as the text on one line, up to half the screen and 500 pixels;
  // wider only for a word that is wider, and never wider than a limit that
  // leaves room beside the box on a large screen.
  const int line_limit = std::min(free.width() / 2, kLongestLine);
  const int box_limit =
      free.width() <= kSmallScreen ? free.width() : std::min(free.width() - kRoomBeside, kWidest);
  QLayout* grid = layout();
  const auto least_width = [grid] {
    grid->activate();
    return grid->totalMinimumSize().width();
  };
  message_->setWordWrap(false);
  int width = least_width();
  bool word_too_wide = false;
  if (width > line_limit) {
    message_->setWordWrap(true);
    width = std::max(line_limit, least_width());
    word_too_wide = width > box_limit;
    width = std::min(width, box_limit);
  }
  // Wide enough for the caption besides.
  width = std::max(width, std::min(fontMetrics().horizontalAdvance(windowTitle()) + kCaptionRoom, box_limit));
  grid->activate();
  const int height =
      grid->hasHeightForWidth() ? grid->totalHeightForWidth(width) : grid->totalMinimumSize().height();
  if (width <= most.width() && height <= most.height() && !word_too_wide) {
    setFixedSize(width, height);
  } else {
    ScrollTheText(most, width);
  }
}

void TErrorBox::ScrollTheText(QSize most, int natural_width) {
  // The text moves into a scrolling area in the same place of the box; the
  // icon and the button stay as they are.
  auto* grid = static_cast<QGridLayout*>(layout());
  grid->removeWidget(message_);
  message_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  message_->setWordWrap(true);
  auto* scroller = new QScrollArea(this);
  scroller->setFrameShape(QFrame::NoFrame);
  scroller->setWidgetResizable(true);
  scroller->setWidget(message_);
  grid->addWidget(scroller, 0, 2);
  scroller->show();

  // The room the icon, the button and the margins take around the text,
  // measured with the scrolling area at a known size.
  constexpr QSize kProbe(100, 100);
  scroller->setFixedSize(kProbe);
  grid->invalidate();
  const QSize chrome = grid->totalSizeHint() - kProbe;
  // The text keeps the width it would have had unscrolled where that fits,
  // but no less than a short line, and the area is as tall as the text,
  // with room for a scroll bar below a word too long for the width, or as
  // tall as the screen's share allows.
  const int scroll_bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int room_width = most.width() - chrome.width();
  const int area_width = std::min(
      std::max(natural_width - chrome.width(), kShortestLine * fontMetrics().averageCharWidth()), room_width);
  const bool too_wide = message_->minimumSizeHint().width() > area_width - scroll_bar;
  const int text_height = message_->heightForWidth(area_width - scroll_bar) + (too_wide ? scroll_bar : 0);
  const int area_height = std::min(text_height, most.height() - chrome.height());
  scroller->setFixedSize(area_width, area_height);
  grid->invalidate();
  setFixedSize(grid->totalSizeHint());
}

void TErrorBox::CentreOverOwner() {
  // Centred over its owner within the owner's screen; the owner's frame
  // tells how much the window manager adds around the box.
  const QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
  if (owner == nullptr) return;
  const QRect over = owner->frameGeometry();
  const QSize frame = size() + (over.size() - owner->size());
  move(FitOnScreen(over.center() - QPoint(frame.width() / 2, frame.height() / 2), frame,
                   owner->screen()->availableGeometry()));
  // Not the user's place: centred again whenever it is shown anew.
  setAttribute(Qt::WA_Moved, false);
}

void TErrorBox::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    const QString selected = message_->selectedText();
    // The selection as shown, without the placeholders' direction marks; or
    // else the whole text of the error, as it was raised.
    QGuiApplication::clipboard()->setText(selected.isEmpty() ? text_ : SpokenText(selected));
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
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
