// The calculation core: pure operations from field texts to field texts,
// each with the decimal mark it is given. It keeps no state; every failure
// is an error of the family in errors.h.
#pragma once

#include "core/decimal_mark.h"
#include "core/error_text.h"
#include "core/errors.h"
#include "core/interpolation.h"
#include "core/key_release.h"
#include "core/number_text.h"
#include "core/typing_limit.h"
#include "core/unit_conversion.h"
