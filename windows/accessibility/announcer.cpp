/*
 * Speaks field values to a screen reader, either at once or after a typing pause. A single-shot
 * timer's timeout, or an early EndTypingPause, runs AnnouncePending under RunGuarded and then
 * emits TypingPaused. last_spoken_ keeps the text last spoken of each field, so an unchanged value
 * is not spoken again after a pause. Before Qt 6.8, messages go through a hidden notification
 * widget whose role comes from an installed factory.
 */
#include "windows/accessibility/announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QAccessibleAnnouncementEvent>
#endif

#include "windows/fields/edit_field.h"
#include "windows/handlers/handler_guard.h"

namespace quarnel {

namespace {

QString Spoken(const TEdit& field) { return field.accessibleName() + u' ' + field.text(); }

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// The hidden status bar and its notification, told apart by their names; a
// screen reader tells them by their roles.
constexpr char kStatusBarName[] = "quarnel_announcement_bar";
constexpr char kNotificationName[] = "quarnel_announcement";

QAccessibleInterface* DescribeAnnouncementWidgets(const QString& /*class_name*/, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr) return nullptr;
  if (widget->objectName() == QLatin1String(kStatusBarName)) {
    return new QAccessibleWidget(widget, QAccessible::StatusBar);
  }
  if (widget->objectName() == QLatin1String(kNotificationName)) {
    return new QAccessibleWidget(widget, QAccessible::Notification);
  }
  return nullptr;
}

QWidget* MakeNotification(QWidget& window) {
  // The static initialiser installs the factory once per process, however many announcers are
  // made.
  static const bool installed = [] {
    QAccessible::installFactory(DescribeAnnouncementWidgets);
    return true;
  }();
  (void)installed;
  auto* bar = new QWidget(&window);
  bar->setObjectName(QLatin1String(kStatusBarName));
  bar->hide();
  auto* notification = new QWidget(bar);
  notification->setObjectName(QLatin1String(kNotificationName));
  notification->hide();
  return notification;
}
#endif

}  // namespace

TAnnouncer::TAnnouncer(QWidget& window) : QObject(&window), window_(window) {
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
  notification_ = MakeNotification(window);
#endif
  pause_.setSingleShot(true);
  pause_.setInterval(kTypingPause);
  connect(&pause_, &QTimer::timeout, this, &TAnnouncer::PauseEnded);
}

void TAnnouncer::EndTypingPause() {
  // Without this check, a stopped timer would still announce and emit TypingPaused.
  if (!pause_.isActive()) return;
  pause_.stop();
  PauseEnded();
}

void TAnnouncer::PauseEnded() {
  RunGuarded([this] { AnnouncePending(); });
  emit TypingPaused();
}

void TAnnouncer::AnnounceOnPause(const TEdit& field) {
  // Restarting the timer means only the last field written before a full pause is spoken; the
  // QPointer turns null if that field is destroyed meanwhile.
  pending_ = &field;
  pause_.start();
}

void TAnnouncer::AnnounceNow(const TEdit& field) {
  // Recording the text here stops a later paused announcement of the same text from repeating it.
  last_spoken_.insert(&field, field.text());
  Announce(Spoken(field));
}

void TAnnouncer::AnnouncePending() {
  if (pending_ == nullptr) return;
  const TEdit& field = *pending_;
  pending_ = nullptr;
  // operator[] inserts an empty entry for a field never spoken, so an empty first text matches it
  // and stays silent.
  QString& last = last_spoken_[&field];
  if (field.text() == last) return;
  last = field.text();
  if (!last.isEmpty()) Announce(Spoken(field));
}

void TAnnouncer::Announce(const QString& message) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  QAccessibleAnnouncementEvent announcement(&window_, message);
  QAccessible::updateAccessibility(&announcement);
#else
  notification_->setAccessibleName(message);
  QAccessibleEvent shown(notification_, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
#endif
  emit Announced(message);
}

}  // namespace quarnel
