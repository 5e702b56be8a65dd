// The About window: the product's picture, name and version. A plain window
// of its own, never modal and never kept above the main window; closing it,
// with its close box or Escape, only hides it.
#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class TAboutForm;
}

namespace quarnel {

class TAboutForm : public QWidget {
  Q_OBJECT

 public:
  // Builds the window from its form, hidden.
  explicit TAboutForm(QWidget* parent = nullptr);
  // Clears AboutForm when it refers to this window.
  ~TAboutForm() override;

 protected:
  void showEvent(QShowEvent* event) override;
  // Escape closes the window, as its close box does.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::unique_ptr<Ui::TAboutForm> ui;
};

// The About window, created hidden right after the main window; empty when
// there is none.
extern TAboutForm* AboutForm;

}  // namespace quarnel
