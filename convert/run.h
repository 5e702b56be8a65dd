// quarnel-convert from its arguments to its exit status.
#pragma once

#include <span>

namespace quarnel::convert {

class Output;

// The exit statuses.
inline constexpr int kAllOk = 0;     // every computation or row was ok
inline constexpr int kNotAllOk = 1;  // one gave an error, was refused or was invalid
inline constexpr int kTrouble = 2;   // a usage error, an unreadable file, a failed write

// Runs the program on `arguments` (those after its name): one computation,
// or the rows of the files named or of standard input. Results go to `out`;
// the error box's text, refusals and diagnostics to `err`, a diagnostic as
// one line beginning "quarnel-convert: ".
int Run(std::span<const char* const> arguments, Output& out, Output& err);

}  // namespace quarnel::convert
