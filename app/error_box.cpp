#include "app/error_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <algorithm>

#include "app/box_key_releases.h"
#include "app/windows_stay_up.h"
#include "core/error_text.h"

namespace quarnel {

namespace {

// The platform's limit on the caption of a message box.
constexpr qsizetype kCaptionLength = 255;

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

TErrorBox::TErrorBox(const QString& caption, const QString& text)
    : QMessageBox(QMessageBox::Critical, caption.left(kCaptionLength), ErrorBoxDisplayText(text),
                  QMessageBox::Ok),
      text_(text) {
  // A message quotes what the user typed: never read it as markup.
  setTextFormat(Qt::PlainText);
  setTextInteractionFlags(Qt::TextSelectableByMouse);
  setWindowModality(Qt::ApplicationModal);
  setLayoutDirection(Qt::LeftToRight);
  if (QAbstractButton* ok = button(QMessageBox::Ok); ok != nullptr && !ok->icon().isNull()) {
    ok->setIcon(SharedIcons().ok);
  }
}

void TErrorBox::showEvent(QShowEvent* event) {
  // The stop icon from the shared icon; QMessageBox made a new one.
  if (auto* icon = findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
    icon->setPixmap(StopPixmap(*this));
  QMessageBox::showEvent(event);
  ScrollTextWhenTooLarge();
}

void TErrorBox::ScrollTextWhenTooLarge() {
  const QScreen* screen = this->screen();
  if (screen == nullptr) return;
  const QRect free = screen->availableGeometry();
  const QSize most(static_cast<int>(free.width() * kScreenShare),
                   static_cast<int>(free.height() * kScreenShare));
  if (width() <= most.width() && height() <= most.height()) return;

  // The text moves into a label of its own in a scrolling area, in the same
  // place of the box; the icon and the button stay as they are. QMessageBox's
  // label stays hidden: the box sets its wrapping from its own sums, which
  // would undo the wrapping inside the area.
  auto* own_label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  auto* grid = qobject_cast<QGridLayout*>(layout());
  if (own_label == nullptr || grid == nullptr || findChild<QScrollArea*>() != nullptr) return;
  int row = 0, column = 0, row_span = 0, column_span = 0;
  grid->getItemPosition(grid->indexOf(own_label), &row, &column, &row_span, &column_span);
  own_label->hide();
  auto* label = new QLabel(own_label->text());
  label->setObjectName(QStringLiteral("ErrorText"));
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
  // So large a box stands in the middle of the screen's free area.
  move(free.center() - QPoint(width() / 2, height() / 2));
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
    QGuiApplication::clipboard()->setText(selected.isEmpty() ? text_
                                                             : QString(selected).remove(kLeftToRightMark));
    event->accept();
    return;
  }
  QMessageBox::keyPressEvent(event);
}

void ShowErrorBox(const QString& caption, std::string_view message) {
  const std::string text = ErrorBoxText(message);
  TErrorBox box(caption, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  auto* key_releases = new BoxKeyReleases(box);
  const WindowsStayUp windows_stay_up;
  box.exec();
  key_releases->BoxClosed();
}

}  // namespace quarnel
