#include "windows/fixed_size.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace quarnel {

namespace {

constexpr Qt::WindowStates kLarger = Qt::WindowMaximized | Qt::WindowFullScreen;

// A child of the window; the platform window exists once it was first shown.
class FixedSizeWatch : public QObject {
 public:
  explicit FixedSizeWatch(QWidget& window) : QObject(&window), window_(window) {
    window.installEventFilter(this);
    Watch();
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) Watch();
    return false;
  }

 private:
  void Watch() {
    QWindow* platform_window = window_.windowHandle();
    if (platform_window == nullptr || platform_window == watched_) return;
    watched_ = platform_window;
    // Direct: the request to undo goes out right after the request itself,
    // before the compositor's answer to it is taken up.
    connect(platform_window, &QWindow::windowStateChanged, this, [platform_window](Qt::WindowState) {
      const Qt::WindowStates states = platform_window->windowStates();
      if (states & kLarger) platform_window->setWindowStates(states & ~kLarger);
    });
  }

  QWidget& window_;
  QPointer<QWindow> watched_;
};

}  // namespace

void KeepFixedSize(QWidget& window) { new FixedSizeWatch(window); }

}  // namespace quarnel
