// The key that closed the error box, kept from acting again where the focus
// lands. Enter and Escape close the box on their press; their release would
// land in the field that has the focus once the box is gone and run that
// field's conversion, which could raise the same error again.
#pragma once

#include <QObject>
#include <QSet>

class QKeyEvent;

namespace quarnel {

// An application-wide key filter with a bounded life. While `box` is open
// it notes the keys pressed in it. Once the box has closed it swallows the
// release (and any auto-repeat) of each such key still held, and deletes
// itself as soon as none is left: when each has been released, or pressed
// afresh (the release was lost, so this press is the user's own), or when
// the application stops being active (the keyboard went to another program,
// and the releases with it). Nothing of it outlives the last of these.
class BoxKeyReleases : public QObject {
 public:
  explicit BoxKeyReleases(const QObject& box);

  // The box has closed; from now on the filter only waits for the keys
  // still held, and `box` is no longer used.
  void BoxClosed();

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override;

 private:
  bool InsideBox(const QObject* receiver) const;
  bool SwallowAfterClose(const QKeyEvent& key, bool release);
  void StopWaiting();

  const QObject* box_;
  QSet<quint32> held_;
};

}  // namespace quarnel
