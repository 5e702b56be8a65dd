// The main window: three boxes of paired unit fields, the "Interpolation" box
// and the menu bar "Exit", "About". Every value lives in the text of an edit
// field; the window's one state of its own is the decimal mark it reads and
// writes numbers with.
#pragma once

#include <QMainWindow>
#include <array>
#include <memory>
#include <string_view>

#include "core/decimal_mark.h"
#include "core/key_release.h"

namespace Ui {
class TMain;
}

namespace quarnel {

class TAnnouncer;
class TEdit;

class TMain : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the window from its form, hidden, with every field empty.
  explicit TMain(QWidget* parent = nullptr);
  // Clears Main when it refers to this window.
  ~TMain() override;

  // The decimal mark numbers are read and written with, which the numeric
  // keypad's decimal key types in every field; "." until set.
  char DecimalMark() const { return decimal_mark_; }
  // Sets the mark: `mark` where it is usable as one, "." otherwise. It
  // changes only between events, so a calculation never sees it change
  // part-way.
  void SetDecimalMark(char mark);

 private:
  // "Exit": ends the event loop after this event; the process then ends with
  // status 0.
  void Exit1Click();
  // A key released in a unit field converts its text into the paired field.
  void CelBoxKeyUp();
  void FarBoxKeyUp();
  void PsiKeyUp();
  void BarKeyUp();
  void NewtonBoxKeyUp();
  void KsiBoxKeyUp();
  // "Calculate": the design stress from the five interpolation inputs.
  void Button1Click();
  // "About": shows the About window, in front of the others and active.
  void About1Click();

  // A unit field and its paired field, found on the form once, when the
  // field is connected, rather than by name on every key release.
  struct UnitFieldPair {
    UnitDirection direction;
    TEdit* unit;
    TEdit* paired;
  };

  using Handler = void (TMain::*)();
  // The key-release handler of the unit field that converts in `direction`.
  static Handler KeyUpHandler(UnitDirection direction);
  void ApplyFormLook();
  void ConnectUnitField(const UnitField& field, UnitFieldPair& pair);
  void ConvertUnitField(UnitDirection direction);
  TEdit& Field(std::string_view name) const;

  void MakeResultReachable();

  std::unique_ptr<Ui::TMain> ui;
  // Speaks the results the handlers write; a child of the window.
  TAnnouncer* announcer_ = nullptr;
  char decimal_mark_ = kDefaultDecimalMark;
  std::array<UnitFieldPair, kUnitFields.size()> unit_fields_{};
};

// The main window, the first window the application creates; empty when
// there is none.
extern TMain* Main;

}  // namespace quarnel
