/*
 * These are the out-of-line raisers for the checked faults: each clears every status flag with
 * feclearexcept, then throws its math error.
 */
#include "core/fault_checks.h"

#include <cfenv>

#include "core/errors.h"

namespace quarnel {

void ClearFloatingPointStatus() { std::feclearexcept(FE_ALL_EXCEPT); }

void RaiseZeroDivide() {
  ClearFloatingPointStatus();
  throw EZeroDivide();
}

void RaiseInvalidOp() {
  ClearFloatingPointStatus();
  throw EInvalidOp();
}

void RaiseOverflow() {
  ClearFloatingPointStatus();
  throw EOverflow();
}

}  // namespace quarnel
