#include "windows/forms/AboutU.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QShowEvent>

#include "ui_AboutU.h"
#include "windows/forms/form_fonts.h"
#include "windows/forms/form_pictures.h"
#include "windows/forms/screen_fit.h"
#include "windows/platform/fixed_size.h"
#include "windows/readable_colours/readable_text.h"

namespace quarnel {

TAboutForm* AboutForm = nullptr;

namespace {

// The window's outer top-left corner as designed, in device-independent
// pixels; moved in where the window would not lie wholly on the screen.
constexpr QPoint kDesignedPosition{286, 245};

// A screen reader is told the About window is a dialog, which its frame
// says it is; Qt would describe a plain top-level widget as a filler.
QAccessibleInterface* AboutWindowAsDialog(const QString& /*class_name*/, QObject* object) {
  auto* about = qobject_cast<TAboutForm*>(object);
  return about != nullptr ? new QAccessibleWidget(about, QAccessible::Dialog) : nullptr;
}

void DescribeAboutWindowAsDialog() {
  static const bool installed = [] {
    QAccessible::installFactory(AboutWindowAsDialog);
    return true;
  }();
  (void)installed;
}

}  // namespace

TAboutForm::TAboutForm(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TAboutForm>()) {
  // Before the components exist, which ask how to be described and look up
  // their fonts.
  DescribeAboutWindowAsDialog();
  SubstituteMissingFormFamily();
  ui->setupUi(this);
  ui->Image1->setPixmap(FormPicture(":/quarnel/about.bmp", "bmp"));
  // A dialog frame: fixed size (the form's minimum and maximum), a close box
  // and no minimise or maximise box, as the window manager hints say. But a
  // window of its own, not transient for the main window: a Qt::Dialog would
  // be kept above the main window.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  // Closing the main window ends the application even while this one shows.
  setAttribute(Qt::WA_QuitOnClose, false);
  KeepFixedSize(*this);
  UseFormFonts(*this);
  // The title stands on the window's fixed silver.
  KeepTextReadable(*this);
  PlaceOnScreen(*this, kDesignedPosition);
}

TAboutForm::~TAboutForm() {
  if (AboutForm == this) AboutForm = nullptr;
}

void TAboutForm::showEvent(QShowEvent* event) {
  // The title sizes itself to its text, keeping its left edge, when the
  // window is shown: its large type serves nothing before, and looking it
  // up would lengthen the program's start.
  ui->Label1->adjustSize();
  QWidget::showEvent(event);
}

void TAboutForm::keyPressEvent(QKeyEvent* event) {
  // Without it a keyboard user could close the window only through the
  // window manager's keys, which not every window manager has.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace quarnel
