// The floating-point environment every calculation runs in.
#pragma once

namespace quarnel {

// Loads the start-up floating-point environment: the x87 unit at 64-bit
// precision (the core's Extended), rounding to nearest with ties to even,
// every exception masked, since the core detects its faults in code, and no
// status left pending. Called first thing at start-up.
void LoadStartupFloatingPointEnvironment();

}  // namespace quarnel
