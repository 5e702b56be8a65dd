// The main window: three boxes of paired unit fields, the "Interpolation" box
// and the menu bar "Exit", "About". The window keeps no state of its own;
// every value lives in the text of an edit field.
#pragma once

#include <QMainWindow>
#include <memory>

namespace Ui {
class TMain;
}

namespace quarnel {

struct UnitConversion;

class TMain : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the window from its form, hidden, with every field empty.
  explicit TMain(QWidget* parent = nullptr);
  ~TMain() override;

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
  // "About": shows the About window when it is hidden or minimised.
  void About1Click();

  void ConvertUnitField(const UnitConversion& conversion);

  std::unique_ptr<Ui::TMain> ui;
};

// The main window, the first window the application creates.
extern TMain* Main;

}  // namespace quarnel
