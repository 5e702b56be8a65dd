// The one message box in which the calculator shows an error.
#pragma once

#include <QMessageBox>
#include <QString>
#include <string_view>

class QLabel;

namespace quarnel {

// The text as the box shows it, always read left to right: every paragraph
// starts left to right, and the invisible controls that reorder text are
// shown as placeholders such as "<U+202E>", so a quoted text cannot reverse
// the words around it:
//   "'abc<U+202E>def' is not ..." stays in this order on the screen.
QString ErrorBoxDisplayText(const QString& text);

// The error box: a stop icon, the text as plain text and one OK button,
// application-modal. Its text can be selected with the mouse, and Ctrl+C
// copies the selection or else the whole text, as plain text. A text too
// long for the screen scrolls inside the box, which stays on the screen.
class TErrorBox : public QMessageBox {
 public:
  TErrorBox(const QString& caption, const QString& text);

  // The text of the error, as copied; the screen shows ErrorBoxDisplayText.
  const QString& ErrorText() const { return text_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ScrollTextWhenTooLarge();
  // The label showing the text: QMessageBox's own, or the scrolling one.
  const QLabel* TextLabel() const;

  QString text_;
};

// Shows the box and returns when the user closes it. The message is UTF-8.
// While the box is open no window of the application can be minimised
// (WindowsStayUp), and the key that closed it does not reach the window
// below when it is released (BoxKeyReleases).
void ShowErrorBox(const QString& caption, std::string_view message);

}  // namespace quarnel
