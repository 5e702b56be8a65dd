#include "app/box_key_releases.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace quarnel {

namespace {

// The physical key where the platform tells it, so that a release matches
// its press whatever the modifiers did to the key code in between.
quint32 KeyIdentity(const QKeyEvent& key) {
  return key.nativeScanCode() != 0 ? key.nativeScanCode() : static_cast<quint32>(key.key()) | 0x80000000u;
}

}  // namespace

BoxKeyReleases::BoxKeyReleases(const QObject& box) : QObject(QCoreApplication::instance()), box_(&box) {
  QCoreApplication::instance()->installEventFilter(this);
}

void BoxKeyReleases::BoxClosed() {
  box_ = nullptr;
  if (held_.isEmpty()) StopWaiting();
}

bool BoxKeyReleases::eventFilter(QObject* receiver, QEvent* event) {
  if (box_ == nullptr && event->type() == QEvent::ApplicationStateChange &&
      static_cast<const QApplicationStateChangeEvent*>(event)->applicationState() != Qt::ApplicationActive) {
    StopWaiting();
    return false;
  }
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

bool BoxKeyReleases::InsideBox(const QObject* receiver) const {
  for (; receiver != nullptr; receiver = receiver->parent()) {
    if (receiver == box_) return true;
  }
  return false;
}

bool BoxKeyReleases::SwallowAfterClose(const QKeyEvent& key, bool release) {
  const quint32 identity = KeyIdentity(key);
  if (!held_.contains(identity)) return false;
  if (key.isAutoRepeat()) return true;
  held_.remove(identity);
  if (held_.isEmpty()) StopWaiting();
  // A fresh press means the release of the box's press was lost (the focus
  // left the application meanwhile): this press and its release are the user's.
  return release;
}

void BoxKeyReleases::StopWaiting() {
  QCoreApplication::instance()->removeEventFilter(this);
  held_.clear();
  deleteLater();
}

}  // namespace quarnel
