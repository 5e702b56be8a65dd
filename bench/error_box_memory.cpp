// What error boxes leave behind. Runs the calculator's windows under the
// shell's application object and raises errors as a user does, one after
// another: "x" typed into Bar, and "Calculate" clicked with empty fields.
// Each box is drawn once, as a user sees it, and then closed with Enter.
// Prints the heap in use (glibc's mallinfo2) after the first box and after
// each further batch, and at the end what each box after the first batch
// has kept on average: the first batch fills what the program fills once
// (the glyphs of both messages, the style's pictures of the button).
//
//   error_box_memory [boxes per batch = 100] [batches = 11]
//
// Run it on the offscreen platform or any display.
#include <malloc.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "app/application.h"
#include "windows/forms/AboutU.h"
#include "windows/forms/Quarnel2_0U.h"

namespace {

void CloseTheBoxWhenOpen() {
  QTimer::singleShot(0, [] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      // Drawn as on the screen: the style's caches fill as they do for a user.
      if (QTest::qWaitForWindowExposed(box)) box->repaint();
      QTest::keyClick(box, Qt::Key_Return);
    } else {
      CloseTheBoxWhenOpen();
    }
  });
}

void RaiseError(int number) {
  CloseTheBoxWhenOpen();
  if (number % 2 == 0) {
    auto* bar = quarnel::Main->findChild<QLineEdit*>("Bar");
    bar->setText(QString());
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_X);
  } else {
    QTest::mouseClick(quarnel::Main->findChild<QPushButton*>("Button1"), Qt::LeftButton);
  }
}

size_t HeapInUse() { return mallinfo2().uordblks; }

void Report(int boxes, size_t heap) {
  std::printf("%6d boxes: heap in use %9zu bytes\n", boxes, heap);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const int per_batch = argc > 1 ? std::atoi(argv[1]) : 100;
  const int batches = argc > 2 ? std::atoi(argv[2]) : 11;
  quarnel::TApplication application;
  // Each error is raised from an event of its own, as a user raises them, so
  // that what the program defers to the event loop happens in between.
  const int total = 1 + per_batch * batches;
  int raised = 0;
  size_t after_first_batch = 0;
  size_t at_end = 0;
  QTimer next;
  next.callOnTimeout([&] {
    if (raised == total) return QCoreApplication::exit(0);
    RaiseError(raised++);
    if (raised == 1 || (raised - 1) % per_batch == 0) {
      const size_t heap = HeapInUse();
      if (raised == 1 + per_batch) after_first_batch = heap;
      at_end = heap;
      Report(raised, heap);
    }
  });
  next.start(0);
  const int status = application.Run([&] {
    application.CreateForm(quarnel::Main);
    application.CreateForm(quarnel::AboutForm);
  });
  if (batches > 1) {
    const int boxes = per_batch * (batches - 1);
    const double per_box = (static_cast<double>(at_end) - static_cast<double>(after_first_batch)) / boxes;
    std::printf("kept per box after the first batch: %.0f bytes (%.0f KB for 500 boxes)\n", per_box,
                per_box * 500 / 1024);
  }
  return status;
}
