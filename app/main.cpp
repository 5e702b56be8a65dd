// Quarnel: unit conversion and design-stress calculator.
#include "app/application.h"
#include "app/start_up.h"
#include "core/core.h"
#include "windows/AboutU.h"
#include "windows/Quarnel2_0U.h"

// The program takes no arguments and ignores any it is given.
int main() {
  quarnel::LoadStartupFloatingPointEnvironment();
  quarnel::LoadDecimalMark();
  quarnel::TApplication application;
  return application.Run([&application] {
    application.CreateForm(quarnel::Main);
    application.CreateForm(quarnel::AboutForm);
  });
}
