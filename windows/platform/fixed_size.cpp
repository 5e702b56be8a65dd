#include "windows/platform/fixed_size.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "windows/platform/window_system.h"

namespace quarnel {

namespace {

constexpr Qt::WindowStates kLarger = Qt::WindowMaximized | Qt::WindowFullScreen;

// A child of the window; the platform window exists once it was first shown.
//
// Under X11 a request to maximise is taken back by the next request, at once.
// On Wayland the request has gone to the compositor before the program hears
// of it, and Qt sends a request only where it differs from the state the
// compositor last set: taken back at once, the compositor would never hear
// of it. The compositor's answer, the window maximised at the compositor's
// size, must be taken up at that size. So the window gives up its fixed size
// until the compositor has maximised it, then asks to be shown normally, and
// takes its size back once the compositor has shown it so (or once it is
// hidden).
class FixedSizeWatch : public QObject {
 public:
  explicit FixedSizeWatch(QWidget& window) : QObject(&window), window_(window) {
    window.installEventFilter(this);
    Watch();
  }

  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Show:
        Watch();
        break;
      case QEvent::Resize:
        Resized();
        break;
      case QEvent::Hide:
        if (step_ != Step::Fixed) KeepSize();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  // Where the window stands on its way back from a request to maximise.
  enum class Step { Fixed, GivenUp, Returning };

  void Watch() {
    QWindow* platform_window = window_.windowHandle();
    if (platform_window == nullptr || platform_window == watched_) return;
    watched_ = platform_window;
    // Direct: on Wayland, before the compositor's answer is taken up.
    connect(platform_window, &QWindow::windowStateChanged, this, [this] { StateChanged(); });
  }

  void StateChanged() {
    const Qt::WindowStates states = watched_->windowStates();
    if (!(states & kLarger)) return;
    if (!OnWayland()) {
      watched_->setWindowStates(states & ~kLarger);
    } else if (step_ == Step::Fixed) {
      size_ = window_.size();
      window_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
      step_ = Step::GivenUp;
    }
  }

  void Resized() {
    if (step_ == Step::GivenUp && window_.size() != size_) {
      // Queued: after Qt has noted the state that this size came with, so
      // that it sends the request to leave that state.
      const auto show_normally = [this] {
        if (watched_ != nullptr) watched_->setWindowStates(watched_->windowStates() & ~kLarger);
      };
      QMetaObject::invokeMethod(this, show_normally, Qt::QueuedConnection);
      step_ = Step::Returning;
    } else if (step_ == Step::Returning && window_.size() == size_) {
      KeepSize();
    }
  }

  void KeepSize() {
    window_.setFixedSize(size_);
    step_ = Step::Fixed;
  }

  QWidget& window_;
  QPointer<QWindow> watched_;
  Step step_ = Step::Fixed;
  // The window's own size, while it has given it up.
  QSize size_;
};

}  // namespace

void KeepFixedSize(QWidget& window) { new FixedSizeWatch(window); }

}  // namespace quarnel
