#include "app/error_box.h"

#include <QMessageBox>

namespace quarnel {

namespace {

// The platform's limit on the caption of a message box.
constexpr qsizetype kCaptionLength = 255;

}  // namespace

std::string ErrorBoxText(std::string_view message) {
  std::string text(message);
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

void ShowErrorBox(const QString& caption, std::string_view message) {
  const std::string text = ErrorBoxText(message);
  QMessageBox box(QMessageBox::Critical, caption.left(kCaptionLength),
                  QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QMessageBox::Ok);
  // A message quotes what the user typed: never read it as markup.
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  box.setLayoutDirection(Qt::LeftToRight);
  box.exec();
}

}  // namespace quarnel
