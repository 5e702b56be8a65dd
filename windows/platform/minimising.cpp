#include "windows/platform/minimising.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "windows/platform/window_system.h"

namespace quarnel {

namespace {

// Watches one window's minimising: a child of the window, made once.
class MinimiseWatch : public QObject {
  Q_OBJECT

 public:
  static MinimiseWatch* Find(const QWidget& window) {
    return window.findChild<MinimiseWatch*>(QString(), Qt::FindDirectChildrenOnly);
  }

  static MinimiseWatch& Of(QWidget& window) {
    if (MinimiseWatch* watch = Find(window)) return *watch;
    return *new MinimiseWatch(window);
  }

  // A minimise was asked for since the window was last active.
  bool Asked() const { return asked_; }
  void Forget() { asked_ = false; }

 signals:
  void Minimised();

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      WatchPlatformWindow();
    } else if (event->type() == QEvent::WindowActivate) {
      asked_ = false;  // a minimised window is never active
    }
    return false;
  }

 private:
  explicit MinimiseWatch(QWidget& window) : QObject(&window), window_(window) {
    window.installEventFilter(this);
    WatchPlatformWindow();
  }

  // Qt's decorations minimise the platform window, which reports the request
  // that the widget never hears of. It exists once the window was first shown.
  void WatchPlatformWindow() {
    QWindow* platform_window = window_.windowHandle();
    if (platform_window == nullptr || platform_window == watched_) return;
    watched_ = platform_window;
    connect(platform_window, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
      if (state != Qt::WindowMinimized) return;
      asked_ = true;
      emit Minimised();
    });
  }

  QWidget& window_;
  QPointer<QWindow> watched_;
  bool asked_ = false;
};

}  // namespace

bool IsMinimised(const QWidget& window) {
  if (window.isMinimized()) return true;
  const MinimiseWatch* watch = MinimiseWatch::Find(window);
  return OnWayland() && watch != nullptr && watch->Asked();
}

void ShowAgain(QWidget& window) {
  MinimiseWatch::Of(window).Forget();
  window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
  if (OnWayland() && window.isVisible()) window.hide();
  window.show();
}

void WhenMinimised(QWidget& window, const QObject& context, std::function<void()> handler) {
  // Queued: the window system's state change runs its course first.
  QObject::connect(&MinimiseWatch::Of(window), &MinimiseWatch::Minimised, &context, std::move(handler),
                   Qt::QueuedConnection);
}

}  // namespace quarnel

#include "minimising.moc"
