#include "windows/AboutU.h"

#include "ui_AboutU.h"
#include "windows/form_fonts.h"
#include "windows/screen_fit.h"

namespace quarnel {

TAboutForm* AboutForm = nullptr;

namespace {

// The window's outer top-left corner as designed, in device-independent
// pixels; moved in where the window would not lie wholly on the screen.
constexpr QPoint kDesignedPosition{286, 245};

}  // namespace

TAboutForm::TAboutForm(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TAboutForm>()) {
  ui->setupUi(this);
  // A dialog frame: fixed size (the form's minimum and maximum), a close box
  // and no minimise or maximise box, as the window manager hints say. But a
  // window of its own, not transient for the main window: a Qt::Dialog would
  // be kept above the main window.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  // Closing the main window ends the application even while this one shows.
  setAttribute(Qt::WA_QuitOnClose, false);
  UseFormFonts(*this);
  // The title sizes itself to its text and keeps its left edge.
  ui->Label1->adjustSize();
  PlaceOnScreen(*this, kDesignedPosition);
}

TAboutForm::~TAboutForm() = default;

}  // namespace quarnel
