// The yardstick for the calculator's start-up: a plain Qt Widgets program with
// the same widgets as the calculator's two windows, laid out at the same
// places, but with no colours, calculation code or event handlers of its own.
// It shows the main window and runs until it is closed or killed.
//
//   bare_window               everything in the toolkit's default font
//   bare_window --same-fonts  the calculator's four fonts ("MS Sans Serif":
//                             11 px regular, 13 px bold in the boxes, 16 px
//                             bold unit labels, 21 px bold title), to tell
//                             what the fonts cost from what the program costs
#include <QApplication>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>
#include <string_view>

namespace {

bool sameFonts = false;

template <typename Widget>
Widget *withFont(Widget *widget, int pixels, bool bold) {
  if (sameFonts) {
    QFont font("MS Sans Serif");
    font.setPixelSize(pixels);
    font.setBold(bold);
    widget->setFont(font);
  }
  return widget;
}

QLabel *label(QWidget *parent, const char *text, int left, int top) {
  auto *result = new QLabel(QString::fromUtf8(text), parent);
  result->move(left, top);
  return result;
}

QLineEdit *field(QWidget *parent, int left, int top, int width) {
  auto *result = new QLineEdit(parent);
  result->setGeometry(left, top, width, 24);
  return result;
}

QGroupBox *box(QWidget *parent, const char *title, int left, int top, int width, int height) {
  auto *result = withFont(new QGroupBox(QString::fromUtf8(title), parent), 13, true);
  result->setGeometry(left, top, width, height);
  return result;
}

QFrame *panel(QWidget *parent, int left, int top, int width, int height) {
  auto *result = new QFrame(parent);
  result->setFrameStyle(QFrame::Panel | QFrame::Raised);
  result->setGeometry(left, top, width, height);
  return result;
}

// Three unit boxes with two labels and two fields each, and the interpolation
// box with three panels of three labels and two fields, and a button:
// 4 group boxes, 4 panels, 15 labels, 12 fields, 1 button.
void fillMainWindow(QMainWindow &window) {
  window.setWindowTitle("Bare Qt window");
  withFont(&window, 11, false);
  window.menuBar()->addAction("Exit");
  window.menuBar()->addAction("About");
  window.setGeometry(260, 196, 451, 319 + window.menuBar()->sizeHint().height());

  QFrame *background = panel(nullptr, 0, 0, 451, 319);
  window.setCentralWidget(background);

  struct Unit {
    const char *title, *upper, *lower;
    int left, width, fieldLeft;
  };
  for (const Unit &unit :
       {Unit{"Pressure", "Bar", "psi", 12, 125, 40}, Unit{"Temperature", "°C", "°F", 148, 121, 32},
        Unit{"Stress", "N/mm²", "ksi", 280, 153, 64}}) {
    QGroupBox *group = box(background, unit.title, unit.left, 12, unit.width, 105);
    withFont(label(group, unit.upper, 8, 28), 16, true);
    withFont(label(group, unit.lower, 8, 60), 16, true);
    field(group, unit.fieldLeft, 28, 77);
    field(group, unit.fieldLeft, 60, 77);
  }

  QGroupBox *interpolation = box(background, "Interpolation", 12, 128, 421, 169);
  int left = 8;
  for (const char *heading : {"Lower Values", "Upper Values", "Design Values"}) {
    QFrame *values = panel(interpolation, left, 28, 120, 97);
    label(values, heading, 4, 4);
    label(values, "Temp", 8, 32);
    label(values, "Stress", 8, 64);
    field(values, 56, 32, 57);
    field(values, 56, 64, 57)->setEnabled(left != 288);
    left += 140;
  }
  (new QPushButton("Calculate", interpolation))->setGeometry(332, 132, 75, 25);
}

// The hidden second window: a picture of 360 x 55 pixels in 256 colours, a
// title label and two one-pixel rules.
void fillAboutWindow(QWidget &window) {
  window.setWindowTitle("Second window");
  withFont(&window, 11, false);
  window.setFixedSize(405, 274);
  QImage picture(360, 55, QImage::Format_Indexed8);
  picture.setColorCount(256);
  for (int i = 0; i < 256; ++i) picture.setColor(i, qRgb(i, 255 - i, 128));
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, static_cast<uint>((x + y) % 256));
  auto *image = new QLabel(&window);
  image->setGeometry(76, 12, 245, 57);
  image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  image->setPixmap(QPixmap::fromImage(picture));
  withFont(label(&window, "Bare - Version 2.1", 81, 80), 21, true);
  for (int top : {136, 230}) {
    auto *rule = new QFrame(&window);
    rule->setFrameStyle(QFrame::HLine | QFrame::Plain);
    rule->setGeometry(8, top, 390, 1);
  }
}

}  // namespace

int main(int argc, char *argv[]) {
  QApplication application(argc, argv);
  sameFonts = argc > 1 && std::string_view(argv[1]) == "--same-fonts";
  QMainWindow mainWindow;
  fillMainWindow(mainWindow);
  QWidget aboutWindow;
  fillAboutWindow(aboutWindow);
  mainWindow.show();
  return QApplication::exec();
}
