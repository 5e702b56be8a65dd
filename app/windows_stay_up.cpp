#include "app/windows_stay_up.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace quarnel {

WindowsStayUp::WindowsStayUp() { QCoreApplication::instance()->installEventFilter(this); }

WindowsStayUp::~WindowsStayUp() { QCoreApplication::instance()->removeEventFilter(this); }

bool WindowsStayUp::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::WindowStateChange) return false;
  auto* window = qobject_cast<QWidget*>(watched);
  if (window == nullptr || !window->isWindow() || !window->isMinimized()) return false;
  // After the state change has run its course; the window may be gone by then.
  QTimer::singleShot(0, window,
                     [window] { window->setWindowState(window->windowState() & ~Qt::WindowMinimized); });
  return false;
}

}  // namespace quarnel
