// quarnel-convert: the texts of Quarnel's window for inputs given on the
// command line or as rows of a table.
#include <unistd.h>

#include <span>

#include "convert/output.h"
#include "convert/run.h"
#include "core/floating_point_environment.h"

int main(int argc, char** argv) {
  // A program starts in a clean environment, but a library loaded before
  // main may have changed it.
  quarnel::LoadStartupFloatingPointEnvironment();
  using quarnel::convert::Output;
  Output out(STDOUT_FILENO, isatty(STDOUT_FILENO) == 1);
  Output err(STDERR_FILENO, isatty(STDERR_FILENO) == 1);
  const std::span<const char* const> arguments(argv, static_cast<std::size_t>(argc));
  return quarnel::convert::Run(arguments.empty() ? arguments : arguments.subspan(1), out, err);
}
