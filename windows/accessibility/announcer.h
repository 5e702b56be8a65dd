// Results spoken by a screen reader wherever the focus is. A screen reader
// speaks the text of the field that has the focus, but not a result the
// program writes into another field; the announcer tells it that result in
// words, and shows nothing on the screen.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <chrono>

class QWidget;

namespace quarnel {

class TEdit;

class TAnnouncer : public QObject {
  Q_OBJECT

 public:
  // How long typing must pause before a conversion is spoken, so that a
  // screen reader speaks the result of what was typed rather than of every
  // key on the way.
  static constexpr std::chrono::milliseconds kTypingPause{600};

  // Announces in the name of `window`, whose child it becomes.
  explicit TAnnouncer(QWidget& window);

  // Speaks "<the field's name> <its text>" once typing has paused for
  // kTypingPause: the text the field then holds, unless it is the text last
  // spoken of that field or empty. A field written again meanwhile takes the
  // place of the one before.
  void AnnounceOnPause(const TEdit& field);

  // The pause typing must make before a conversion is spoken: kTypingPause,
  // unless a test gives another, and ends it with EndTypingPause().
  void SetTypingPause(std::chrono::milliseconds pause) { pause_.setInterval(pause); }

  // Ends a typing pause under way now, as its end would.
  void EndTypingPause();

  // Speaks "<the field's name> <its text>" at once, as the answer to a
  // command.
  void AnnounceNow(const TEdit& field);

  // Speaks `message`. Before Qt 6.8, whose events for announcements the
  // screen readers of that time did not listen to, a hidden notification in
  // a hidden status bar takes the message as its name and shows itself:
  // what Orca speaks, whatever has the focus.
  void Announce(const QString& message);

 signals:
  // A message was handed to the screen reader.
  void Announced(const QString& message);
  // Typing paused: the pending conversion was spoken, or found not to be
  // spoken (unchanged or empty).
  void TypingPaused();

 private:
  void PauseEnded();
  void AnnouncePending();

  QWidget& window_;
  QWidget* notification_ = nullptr;
  QTimer pause_;
  QPointer<const TEdit> pending_;
  QHash<const TEdit*, QString> last_spoken_;
};

}  // namespace quarnel
