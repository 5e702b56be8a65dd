// The one message box in which the calculator shows an error.
#pragma once

#include <QDialog>
#include <QString>
#include <string_view>

class QDialogButtonBox;
class QLabel;

namespace quarnel {

// The text as the box shows it, always read left to right: every paragraph
// starts left to right, and the invisible controls that reorder text are
// shown as placeholders such as "<U+202E>", so a quoted text cannot reverse
// the words around it:
//   "'abc<U+202E>def' is not ..." stays in this order on the screen.
QString ErrorBoxDisplayText(const QString& text);

// The error box: a stop icon, the text as plain text and one OK button,
// application-modal; a screen reader is told it is an alert. It belongs to
// `owner` (none before the windows are made), which places it: centred over
// the owner, on the owner's monitor. Enter and Escape close it. Its text can
// be selected with the mouse, and Ctrl+C copies the selection or else the
// whole text, as plain text. A short text is wrapped as a message box wraps
// it; a text too long for the screen, or with a word too long for the box,
// scrolls inside the box, which stays on the screen with its OK button. The
// label showing the text is named "ErrorText".
class TErrorBox : public QDialog {
  Q_OBJECT

 public:
  TErrorBox(QWidget* owner, const QString& caption, const QString& text);

  // The text of the error, as copied; the screen shows ErrorBoxDisplayText.
  const QString& ErrorText() const { return text_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Sizes the box for its owner's screen, once, before it is first shown.
  void FitTheScreen();
  // Moves the text into a scrolling area, for a box no larger than `most`.
  void ScrollTheText(QSize most, int natural_width);
  void CentreOverOwner();

  QString text_;
  QLabel* icon_;
  QLabel* message_;
  QDialogButtonBox* buttons_;
  bool fitted_ = false;
};

// Shows the box for `owner` and returns when the user closes it. The message
// is UTF-8. While the box is open no window of the application stays
// minimised, since the box blocks them all; the key that closed the box does
// not reach the window below when it is released; and afterwards the window
// that was active before the box is active again, its focus where it was.
void ShowErrorBox(QWidget* owner, const QString& caption, std::string_view message);

}  // namespace quarnel
