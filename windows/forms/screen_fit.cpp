#include "windows/forms/screen_fit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace quarnel {

namespace {

void MoveToFit(QWidget& window, QPoint designed) {
  const QScreen* screen = QGuiApplication::screenAt(designed);
  if (screen == nullptr) screen = window.screen();
  // A window system may have no screen at all for a while, such as when the
  // last monitor is unplugged: the designed place stands.
  window.move(screen == nullptr
                  ? designed
                  : FitOnScreen(designed, window.frameGeometry().size(), screen->availableGeometry()));
}

bool FrameKnown(const QWidget& window) { return window.frameGeometry() != window.geometry(); }

// Before a window is first shown its frame is not known; the window system
// reports it soon after, as the window is moved into its frame.
class FitOnceFrameKnown : public QObject {
 public:
  FitOnceFrameKnown(QWidget& window, QPoint designed)
      : QObject(&window), window_(window), designed_(designed) {}

  bool eventFilter(QObject*, QEvent* event) override {
    const QEvent::Type type = event->type();
    if ((type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show) && window_.isVisible() &&
        FrameKnown(window_)) {
      window_.removeEventFilter(this);
      MoveToFit(window_, designed_);
      deleteLater();
    }
    return false;
  }

 private:
  QWidget& window_;
  QPoint designed_;
};

}  // namespace

QPoint FitOnScreen(QPoint designed, QSize frame_size, const QRect& available) {
  const int x =
      std::max(available.left(), std::min(designed.x(), available.right() + 1 - frame_size.width()));
  const int y =
      std::max(available.top(), std::min(designed.y(), available.bottom() + 1 - frame_size.height()));
  return {x, y};
}

void PlaceOnScreen(QWidget& window, QPoint designed) {
  MoveToFit(window, designed);
  if (!FrameKnown(window)) window.installEventFilter(new FitOnceFrameKnown(window, designed));
}

}  // namespace quarnel
