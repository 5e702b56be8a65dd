#include "windows/AboutU.h"

#include "ui_AboutU.h"
#include "windows/form_fonts.h"

namespace quarnel {

TAboutForm* AboutForm = nullptr;

namespace {

// The window's outer top-left corner as designed, in screen pixels.
constexpr QPoint kDesignedPosition{286, 245};

}  // namespace

TAboutForm::TAboutForm(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TAboutForm>()) {
  ui->setupUi(this);
  // A dialog frame (fixed size, close box, no minimise or maximise box), but
  // a window of its own: a Qt::Dialog would be kept above the main window.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  // Closing the main window ends the application even while this one shows.
  setAttribute(Qt::WA_QuitOnClose, false);
  UseFormFonts(*this);
  // The title sizes itself to its text and keeps its left edge.
  ui->Label1->adjustSize();
  move(kDesignedPosition);
}

TAboutForm::~TAboutForm() = default;

}  // namespace quarnel
