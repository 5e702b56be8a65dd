#include "windows/Quarnel2_0U.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <cstdlib>
#include <string>

#include "core/core.h"
#include "ui_Quarnel2_0U.h"
#include "windows/AboutU.h"
#include "windows/accessible_names.h"
#include "windows/form_fonts.h"
#include "windows/form_style.h"
#include "windows/handler_guard.h"
#include "windows/minimising.h"
#include "windows/screen_fit.h"

namespace quarnel {

TMain* Main = nullptr;

// A unit field, the field its conversion writes into, and the direction.
struct UnitConversion {
  TEdit* Ui::TMain::*field;
  TEdit* Ui::TMain::*paired_field;
  UnitDirection direction;
};

namespace {

constexpr UnitConversion kBarToPsi{&Ui::TMain::Bar, &Ui::TMain::Psi, UnitDirection::BarToPsi};
constexpr UnitConversion kPsiToBar{&Ui::TMain::Psi, &Ui::TMain::Bar, UnitDirection::PsiToBar};
constexpr UnitConversion kCelToFar{&Ui::TMain::CelBox, &Ui::TMain::FarBox, UnitDirection::CelToFar};
constexpr UnitConversion kFarToCel{&Ui::TMain::FarBox, &Ui::TMain::CelBox, UnitDirection::FarToCel};
constexpr UnitConversion kNewtonToKsi{&Ui::TMain::NewtonBox, &Ui::TMain::KsiBox, UnitDirection::NewtonToKsi};
constexpr UnitConversion kKsiToNewton{&Ui::TMain::KsiBox, &Ui::TMain::NewtonBox, UnitDirection::KsiToNewton};

// The window's outer top-left corner as designed, in device-independent
// pixels; moved in where the window would not lie wholly on the screen.
constexpr QPoint kDesignedPosition{260, 196};

// The core takes field texts as 8-bit strings. UTF-8 carries any typed text
// there and back unchanged, so an unreadable text shows literally in the
// error message; every character the core reads as part of a number is ASCII.
std::string FieldText(const TEdit& field) { return field.text().toUtf8().toStdString(); }

void WriteField(TEdit& field, const std::string& text) { field.WriteText(QString::fromStdString(text)); }

// A paired field of a key release: the edit field itself, written and read back.
class TEditPairedField final : public PairedField {
 public:
  explicit TEditPairedField(TEdit& field) : field_(field) {}
  std::string Text() const override { return FieldText(field_); }
  void Write(const std::string& text) override { WriteField(field_, text); }

 private:
  TEdit& field_;
};

// The menu bar takes the desktop's menu colour, not the form's green, which
// it would otherwise inherit from the window.
void UseDesktopMenuColour(QMenuBar& menu_bar) {
  const QPalette desktop = QApplication::palette(&menu_bar);
  QPalette palette = menu_bar.palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Window, desktop.color(group, QPalette::Window));
  }
  menu_bar.setPalette(palette);
}

}  // namespace

TMain::TMain(QWidget* parent) : QMainWindow(parent), ui(std::make_unique<Ui::TMain>()) {
  ui->setupUi(this);
  UseFormFonts(*this);
  // Labels size themselves to their text and keep their left edge.
  for (QLabel* label : findChildren<QLabel*>()) label->adjustSize();
  auto* form_style = new TFormStyle;
  form_style->setParent(this);
  ui->MainMenu->setStyle(form_style);
  ui->Panel1->setStyle(form_style);
  for (QGroupBox* box : findChildren<QGroupBox*>()) box->setStyle(form_style);
  for (TEdit* field : findChildren<TEdit*>()) field->setStyle(form_style);
  UseDesktopMenuColour(*ui->MainMenu);
  NameFieldsAfterTheirLabels(*this);
  // The result field lies on the tooltip background of the colour scheme.
  QPalette result_palette = ui->DesignStressBox->palette();
  result_palette.setColor(QPalette::Base, result_palette.color(QPalette::ToolTipBase));
  ui->DesignStressBox->setPalette(result_palette);
  // The form gives the client area below the menu bar; the menu bar's height
  // depends on the style and font.
  resize(width(), height() + ui->MainMenu->sizeHint().height());
  PlaceOnScreen(*this, kDesignedPosition);

  connect(ui->Exit1, &QAction::triggered, this, Guarded(this, &TMain::Exit1Click));
  connect(ui->CelBox, &TEdit::KeyUp, this, Guarded(this, &TMain::CelBoxKeyUp));
  connect(ui->FarBox, &TEdit::KeyUp, this, Guarded(this, &TMain::FarBoxKeyUp));
  connect(ui->Psi, &TEdit::KeyUp, this, Guarded(this, &TMain::PsiKeyUp));
  connect(ui->Bar, &TEdit::KeyUp, this, Guarded(this, &TMain::BarKeyUp));
  connect(ui->NewtonBox, &TEdit::KeyUp, this, Guarded(this, &TMain::NewtonBoxKeyUp));
  connect(ui->KsiBox, &TEdit::KeyUp, this, Guarded(this, &TMain::KsiBoxKeyUp));
  // The form makes Button1 auto-default: outside a dialog that names no
  // default button, it only lets Enter click the button while it has the focus.
  connect(ui->Button1, &QPushButton::clicked, this, Guarded(this, &TMain::Button1Click));
  connect(ui->About1, &QAction::triggered, this, Guarded(this, &TMain::About1Click));
}

TMain::~TMain() = default;

void TMain::Exit1Click() {
  // The loop ends after this event without asking any window to close; the
  // application then destroys the windows and itself, so the desktop's
  // clipboard keeps what the user copied.
  QCoreApplication::exit(EXIT_SUCCESS);
}

void TMain::CelBoxKeyUp() { ConvertUnitField(kCelToFar); }
void TMain::FarBoxKeyUp() { ConvertUnitField(kFarToCel); }
void TMain::PsiKeyUp() { ConvertUnitField(kPsiToBar); }
void TMain::BarKeyUp() { ConvertUnitField(kBarToPsi); }
void TMain::NewtonBoxKeyUp() { ConvertUnitField(kNewtonToKsi); }
void TMain::KsiBoxKeyUp() { ConvertUnitField(kKsiToNewton); }

void TMain::ConvertUnitField(const UnitConversion& conversion) {
  TEditPairedField paired_field(*((*ui).*conversion.paired_field));
  ConvertOnKeyRelease(conversion.direction, FieldText(*((*ui).*conversion.field)), paired_field);
}

void TMain::Button1Click() {
  const std::string low_stress = FieldText(*ui->LowStressBox);
  const std::string high_stress = FieldText(*ui->HighStressBox);
  const std::string low_temp = FieldText(*ui->LowTempBox);
  const std::string high_temp = FieldText(*ui->HighTempBox);
  const std::string design_temp = FieldText(*ui->DesignTempBox);
  WriteField(*ui->DesignStressBox,
             InterpolateDesignStress(low_stress, high_stress, low_temp, high_temp, design_temp));
}

void TMain::About1Click() {
  // Showing a window that is already shown changes nothing: it is neither
  // raised nor activated, even when it lies behind this one.
  if (AboutForm->isVisible() && !IsMinimised(*AboutForm)) return;
  // Some window managers, and Qt's own decorations on Wayland, offer to
  // minimise it although it asks for a close box only: "About" then brings
  // it back.
  ShowAgain(*AboutForm);
  AboutForm->raise();
  AboutForm->activateWindow();
}

}  // namespace quarnel
