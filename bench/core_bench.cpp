// Speed of the number text and of one whole key-release conversion, each
// side by side with the C library's nearest equivalent on the same inputs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/core.h"

namespace {

// The same twelve numbers in the same order as SampleTexts, covering a negative value, a value
// near the top of the exponent range, the smallest subnormal and a value with more digits than
// fifteen significant places keep.
const std::vector<double>& SampleValues() {
  static const std::vector<double> values = {
      33.8, -17.7777777777778, 14.5038, 0.0689474482549401,      1783.9674,         1.45038e-5,
      -40,  3544.51936733821,  1e300,   4.9406564584124654e-324, 123456789012345.6, 0.3};
  return values;
}

// Each text is the matching value of SampleValues at fifteen significant digits with an upper-case
// E, so 123456789012345.6 appears as "123456789012346".
const std::vector<std::string>& SampleTexts() {
  static const std::vector<std::string> texts = {
      "33.8", "-17.7777777777778", "14.5038", "0.0689474482549401",    "1783.9674",       "1.45038E-5",
      "-40",  "3544.51936733821",  "1E300",   "4.94065645841247E-324", "123456789012346", "0.3"};
  return texts;
}

void RenderNumberBench(benchmark::State& state) {
  const auto& values = SampleValues();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(quarnel::RenderNumber(values[i], '.'));
    // Cycles through the samples so that successive iterations time different inputs; after the
    // twelfth the index wraps back to zero.
    i = (i + 1) % values.size();
  }
}
BENCHMARK(RenderNumberBench);

// Baseline for RenderNumberBench: the C library's fifteen-digit formatting of the same values into
// a 32-byte stack buffer.
void SnprintfG15Bench(benchmark::State& state) {
  const auto& values = SampleValues();
  std::size_t i = 0;
  char text[32];
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%.15g", values[i]));
    // Marks the buffer as used, so the formatting into it cannot be dropped even though only the
    // return value is otherwise observed.
    benchmark::DoNotOptimize(text);
    i = (i + 1) % values.size();
  }
}
BENCHMARK(SnprintfG15Bench);

void ReadNumberBench(benchmark::State& state) {
  const auto& texts = SampleTexts();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(quarnel::ReadNumber(texts[i], '.'));
    i = (i + 1) % texts.size();
  }
}
BENCHMARK(ReadNumberBench);

// Baseline for ReadNumberBench: strtod on the same texts, using the program's default C locale and
// its '.' decimal mark.
void StrtodBench(benchmark::State& state) {
  const auto& texts = SampleTexts();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::strtod(texts[i].c_str(), nullptr));
    i = (i + 1) % texts.size();
  }
}
BENCHMARK(StrtodBench);

// One key release in a unit field: gate, conversion and cut, the typed text
// read once.
void KeyReleaseConversionBench(benchmark::State& state) {
  const std::vector<std::pair<quarnel::UnitDirection, std::string>> cases = {
      {quarnel::UnitDirection::CelToFar, "1"},       {quarnel::UnitDirection::FarToCel, "100"},
      {quarnel::UnitDirection::PsiToBar, "51409"},   {quarnel::UnitDirection::BarToPsi, "999999.9"},
      {quarnel::UnitDirection::NewtonToKsi, "-250"}, {quarnel::UnitDirection::CelToFar, "-17.7778"}};
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& [direction, typed] = cases[i];
    benchmark::DoNotOptimize(quarnel::ConvertOnKeyRelease(direction, typed, '.'));
    i = (i + 1) % cases.size();
  }
}
BENCHMARK(KeyReleaseConversionBench);

// Always the same five field texts, so this times one calculation repeated rather than a spread of
// inputs.
void InterpolateDesignStressBench(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(quarnel::InterpolateDesignStress({"100", "137.9", "20", "100", "50"}, '.'));
  }
}
BENCHMARK(InterpolateDesignStressBench);

}  // namespace

// Supplies main, which parses Google Benchmark options and runs the registered benchmarks.
BENCHMARK_MAIN();
