#include "core/interpolation.h"

#include <algorithm>

#include "core/extended.h"
#include "core/fault_checks.h"
#include "core/number_text.h"

namespace quarnel {

namespace {

// An input as the calculation holds it: read as a double, narrowed to a
// 32-bit float (ties to even), widened exactly to extended.
float ReadHeldFloat(std::string_view text, char mark) { return CheckedToFloat(ReadNumber(text, mark)); }

Extended ReadHeldInput(std::string_view text, char mark) { return WidenFloat(ReadHeldFloat(text, mark)); }

}  // namespace

std::string InterpolateDesignStress(const InterpolationInputs& inputs, char mark) {
  // Each input is read and narrowed before the next is read, so the first
  // faulty one decides the error.
  const Extended ls = ReadHeldInput(inputs.low_stress, mark);
  const Extended hs = ReadHeldInput(inputs.high_stress, mark);
  const Extended lt = ReadHeldInput(inputs.low_temp, mark);
  const Extended ht = ReadHeldInput(inputs.high_temp, mark);
  const Extended dt = ReadHeldInput(inputs.design_temp, mark);

  const Extended stress_rise = CheckedSubtract(hs, ls);
  const Extended temp_rise = CheckedSubtract(ht, lt);
  const Extended slope = CheckedDivide(stress_rise, temp_rise);
  const Extended design_offset = CheckedSubtract(dt, lt);
  const Extended stress_offset = CheckedMultiply(slope, design_offset);
  const Extended design_stress = CheckedAdd(stress_offset, ls);
  return RenderNumber(CheckedToDouble(design_stress), mark);
}

bool DesignTemperatureOutside(const InterpolationInputs& inputs, char mark) {
  const float lt = ReadHeldFloat(inputs.low_temp, mark);
  const float ht = ReadHeldFloat(inputs.high_temp, mark);
  const float dt = ReadHeldFloat(inputs.design_temp, mark);
  return dt < std::min(lt, ht) || dt > std::max(lt, ht);
}

}  // namespace quarnel
