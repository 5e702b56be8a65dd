// Quarnel: unit conversion and design-stress calculator.
#include "app/application.h"
#include "app/start_up.h"
#include "core/core.h"
#include "core/floating_point_environment.h"
#include "windows/forms/AboutU.h"
#include "windows/forms/Quarnel2_0U.h"
#include "windows/platform/display_check.h"

// The program takes no arguments and ignores any it is given.
int main() {
  quarnel::LoadStartupFloatingPointEnvironment();
  // The user's decimal mark, read before Qt starts; the main window takes it
  // as soon as it exists.
  const char decimal_mark = quarnel::UserLocaleDecimalMark().mark;
  // Qt starts only on a display that has answered.
  quarnel::AnsweredDisplay answered;
  if (const std::string missing = quarnel::WhyNoDisplayAnswers(answered); !missing.empty()) {
    return quarnel::EndWithoutAWindow(missing);
  }
  quarnel::TApplication application;
  answered.Release();
  if (const std::string missing = quarnel::WhyNoScreen(); !missing.empty()) {
    return quarnel::EndWithoutAWindow(missing);
  }
  return application.Run([&application, decimal_mark] {
    application.CreateForm(quarnel::Main);
    quarnel::Main->SetDecimalMark(decimal_mark);
    application.CreateForm(quarnel::AboutForm);
  });
}
