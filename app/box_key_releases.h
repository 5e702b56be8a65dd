// Keeps a key that closed a box from acting again where the focus lands.
#pragma once

#include <QObject>
#include <QSet>

class QKeyEvent;

namespace quarnel {

// Enter and Escape close a box on their press; without this filter their
// release would land in the field that has the focus once the box is gone
// and run that field's conversion, which could raise the same error again.
// While the box is open the filter notes the keys pressed in it; once the
// box has closed, it swallows the release (and any auto-repeat) of each
// such key still held, then removes itself. A key pressed afresh is the
// user's own again.
class BoxKeyReleases : public QObject {
 public:
  // Starts watching the presses that reach `box` or any widget inside it.
  explicit BoxKeyReleases(const QObject& box);

  // The box has closed: from now on the releases of the keys still held
  // are swallowed. The filter deletes itself when none is left.
  void BoxClosed();

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override;

 private:
  bool InsideBox(const QObject* receiver) const;
  // Swallows the event when it belongs to a key whose press went to the box.
  bool SwallowAfterClose(const QKeyEvent& key, bool release);

  const QObject* box_;
  QSet<quint32> held_;
};

}  // namespace quarnel
