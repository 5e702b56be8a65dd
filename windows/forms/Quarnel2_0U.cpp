#include "windows/forms/Quarnel2_0U.h"

#include <QApplication>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/core.h"
#include "ui_Quarnel2_0U.h"
#include "windows/accessibility/accessible_names.h"
#include "windows/accessibility/announcer.h"
#include "windows/accessibility/field_accessible.h"
#include "windows/accessibility/panel_accessible.h"
#include "windows/fields/edit_field.h"
#include "windows/forms/AboutU.h"
#include "windows/forms/form_fonts.h"
#include "windows/forms/form_pictures.h"
#include "windows/forms/form_style.h"
#include "windows/forms/screen_fit.h"
#include "windows/handlers/handler_guard.h"
#include "windows/platform/minimising.h"
#include "windows/readable_colours/readable_text.h"
#include "windows/readable_colours/scheme_follower.h"

namespace quarnel {

TMain* Main = nullptr;

namespace {

// The window's outer top-left corner as designed, in device-independent
// pixels; moved in where the window would not lie wholly on the screen.
constexpr QPoint kDesignedPosition{260, 196};

// The core takes field texts as 8-bit strings. UTF-8 carries any typed text
// there and back unchanged, so an unreadable text shows literally in the
// error message; every character the core reads as part of a number is ASCII.
std::string FieldText(const TEdit& field) { return field.text().toUtf8().toStdString(); }

void WriteField(TEdit& field, const std::string& text) { field.WriteText(QString::fromStdString(text)); }

}  // namespace

TMain::TMain(QWidget* parent) : QMainWindow(parent), ui(std::make_unique<Ui::TMain>()) {
  // Before the components exist, which ask how to be described and look up
  // their fonts.
  DescribeFieldsToScreenReaders();
  DescribePanelsToScreenReaders();
  SubstituteMissingFormFamily();
  ui->setupUi(this);
  setWindowIcon(QIcon(FormPicture(":/quarnel/quarnel-32.png", "png")));
  // Texts of any length, where QLineEdit would stop at 32767 characters: the
  // unit fields' typing limit alone bounds what the user enters.
  for (TEdit* field : findChildren<TEdit*>()) field->setMaxLength(std::numeric_limits<int>::max());
  announcer_ = new TAnnouncer(*this);
  ApplyFormLook();
  PlaceOnScreen(*this, kDesignedPosition);

  connect(ui->Exit1, &QAction::triggered, this, Guarded(this, &TMain::Exit1Click));
  for (std::size_t i = 0; i < kUnitFields.size(); ++i) ConnectUnitField(kUnitFields[i], unit_fields_[i]);
  // The form makes Button1 auto-default: outside a dialog that names no
  // default button, it only lets Enter click the button while it has the focus.
  connect(ui->Button1, &QPushButton::clicked, this, Guarded(this, &TMain::Button1Click));
  connect(ui->About1, &QAction::triggered, this, Guarded(this, &TMain::About1Click));
}

TMain::~TMain() {
  if (Main == this) Main = nullptr;
}

void TMain::ApplyFormLook() {
  UseFormFonts(*this);
  // Labels size themselves to their text and keep their left edge.
  for (QLabel* label : findChildren<QLabel*>()) label->adjustSize();
  auto* form_style = new TFormStyle;
  form_style->setParent(this);
  ui->MainMenu->setStyle(form_style);
  ui->Panel1->setStyle(form_style);
  for (QGroupBox* box : findChildren<QGroupBox*>()) box->setStyle(form_style);
  for (TEdit* field : findChildren<TEdit*>()) field->setStyle(form_style);
  // The menu bar takes the desktop's menu colour, not the form's green,
  // which it would otherwise inherit from the window.
  UseSchemeColour(*ui->MainMenu, QPalette::Window, QPalette::Window);
  // The labels and box captions stand on the form's fixed green.
  KeepTextReadable(*ui->Panel1);
  NameComponentsAfterTheirLabels(*this);
  // The result field lies on the tooltip background of the colour scheme.
  ui->DesignStressBox->UseTooltipColours();
  // The fields show their whole text in a tooltip.
  KeepToolTipsReadable(*this);
  // The form gives the client area below the menu bar; the menu bar's height
  // depends on the style and font.
  resize(width(), height() + ui->MainMenu->sizeHint().height());
}

void TMain::ConnectUnitField(const UnitField& field, UnitFieldPair& pair) {
  TEdit& unit = Field(field.name);
  TEdit& paired = Field(field.paired_name);
  pair = {field.direction, &unit, &paired};
  unit.setTypingLimit(kTypingLimit);
  connect(&unit, &TEdit::KeyUp, this, Guarded(this, KeyUpHandler(field.direction)));
  // A change of the user's empties the paired field until a key release
  // converts the new text, so that it never shows the conversion of another
  // text, as after a paste with the mouse or from the context menu.
  connect(&unit, &TEdit::Edited, &paired, [&paired] { RunGuarded([&paired] { paired.WriteText({}); }); });
}

void TMain::SetDecimalMark(char mark) {
  decimal_mark_ = UsableAsDecimalMark(mark) ? mark : kDefaultDecimalMark;
  for (TEdit* field : findChildren<TEdit*>()) field->SetDecimalMark(decimal_mark_);
}

TEdit& TMain::Field(std::string_view name) const {
  auto* field = findChild<TEdit*>(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  if (field == nullptr) throw std::logic_error("the form has no field " + std::string(name));
  return *field;
}

TMain::Handler TMain::KeyUpHandler(UnitDirection direction) {
  switch (direction) {
    using enum UnitDirection;
    case BarToPsi:
      return &TMain::BarKeyUp;
    case PsiToBar:
      return &TMain::PsiKeyUp;
    case CelToFar:
      return &TMain::CelBoxKeyUp;
    case FarToCel:
      return &TMain::FarBoxKeyUp;
    case NewtonToKsi:
      return &TMain::NewtonBoxKeyUp;
    case KsiToNewton:
      return &TMain::KsiBoxKeyUp;
  }
  throw std::invalid_argument("no such unit direction");
}

void TMain::Exit1Click() {
  // The loop ends after this event without asking any window to close; the
  // application then destroys the windows and itself, so the desktop's
  // clipboard keeps what the user copied.
  QCoreApplication::exit(EXIT_SUCCESS);
}

void TMain::CelBoxKeyUp() { ConvertUnitField(UnitDirection::CelToFar); }
void TMain::FarBoxKeyUp() { ConvertUnitField(UnitDirection::FarToCel); }
void TMain::PsiKeyUp() { ConvertUnitField(UnitDirection::PsiToBar); }
void TMain::BarKeyUp() { ConvertUnitField(UnitDirection::BarToPsi); }
void TMain::NewtonBoxKeyUp() { ConvertUnitField(UnitDirection::NewtonToKsi); }
void TMain::KsiBoxKeyUp() { ConvertUnitField(UnitDirection::KsiToNewton); }

void TMain::ConvertUnitField(UnitDirection direction) {
  const UnitFieldPair& pair = *std::ranges::find(unit_fields_, direction, &UnitFieldPair::direction);
  const std::optional<std::string> final_text =
      ConvertOnKeyRelease(direction, FieldText(*pair.unit), decimal_mark_);
  // A text the program wrote into the unit field is the conversion of the
  // paired field's text, or empty because the user changed that text: the
  // paired field holds what the user entered then, and a refusal keeps it.
  // (Tab into "14503798.54962" beside "999999.9" bar leaves "999999.9".)
  // Any other refusal empties the paired field, which would otherwise show
  // the conversion of an earlier text. One write, none when the text stays.
  if (!final_text && pair.unit->HoldsWrittenText()) return;
  WriteField(*pair.paired, final_text.value_or(std::string()));
  announcer_->AnnounceOnPause(*pair.paired);
}

void TMain::Button1Click() {
  const std::string low_stress = FieldText(*ui->LowStressBox);
  const std::string high_stress = FieldText(*ui->HighStressBox);
  const std::string low_temp = FieldText(*ui->LowTempBox);
  const std::string high_temp = FieldText(*ui->HighTempBox);
  const std::string design_temp = FieldText(*ui->DesignTempBox);
  TEdit& result = *ui->DesignStressBox;
  WriteField(result, InterpolateDesignStress({.low_stress = low_stress,
                                              .high_stress = high_stress,
                                              .low_temp = low_temp,
                                              .high_temp = high_temp,
                                              .design_temp = design_temp},
                                             decimal_mark_));
  MakeResultReachable();
  announcer_->AnnounceNow(result);
}

// The result field is read-only rather than disabled, so that a keyboard
// user can read and copy the result and a screen reader reads it: out of the
// tab cycle while it holds nothing (the form gives it no focus), and from the
// first result on a tab stop after "Calculate", where it selects its text as
// any field entered with Tab.
void TMain::MakeResultReachable() {
  TEdit& result = *ui->DesignStressBox;
  if (result.focusPolicy() != Qt::NoFocus) return;
  result.setFocusPolicy(Qt::StrongFocus);
  setTabOrder(ui->Button1, &result);
}

void TMain::About1Click() {
  if (AboutForm == nullptr) return;
  // Shown: nothing changes, the window keeps its place in the stacking
  // order, also behind this one. Hidden, or minimised by a window manager
  // that offers to although the window asks for a close box only: shown
  // again, active and in front; a minimised window would otherwise stay out
  // of reach on a desktop without a task bar.
  if (AboutForm->isVisible() && !IsMinimised(*AboutForm)) return;
  ShowAgain(*AboutForm);
  AboutForm->raise();
  AboutForm->activateWindow();
}

}  // namespace quarnel
