// Keeps the application's windows from being minimised while a box blocks
// them.
#pragma once

#include <QObject>

namespace quarnel {

// While the error box is open it blocks every other window of the
// calculator. A window manager that minimised the box alone would leave a
// window that takes no input and nothing to click; one that minimised the
// blocked main window would leave a box without the window it speaks of. So
// while an object of this class lives, any top-level window of the
// application that is minimised is shown again at once.
class WindowsStayUp : public QObject {
 public:
  WindowsStayUp();
  ~WindowsStayUp() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace quarnel
