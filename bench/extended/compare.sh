#!/usr/bin/env bash
# Speed of one whole key-release conversion (range gate, conversion, cut)
# with Extended as the x87 long double and with Extended in software, built
# side by side and measured in one run, alternating so that both see the
# same load. Goals for the software build: within 3 times the x87 build's
# time, and under 2 µs. Exits non-zero when a goal is missed.
#
#   bench/extended/compare.sh            x87 build in build-ext/, software build in build-ext-soft/
#   QUARNEL_BENCH_ROUNDS=5 bench/extended/compare.sh
set -euo pipefail
cd "$(dirname "$0")/../.."

scripts/ensure-packages scripts/packages/build.txt scripts/packages/test.txt

rounds=${QUARNEL_BENCH_ROUNDS:-3}
benchmark=KeyReleaseConversionBench
declare -A build_dir=([x87]=build-ext [soft]=build-ext-soft)
declare -A soft_option=([x87]=OFF [soft]=ON)

for variant in x87 soft; do
  echo "==> Building core_bench with Extended: $variant (${build_dir[$variant]}/)"
  cmake -S . -B "${build_dir[$variant]}" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUARNEL_SOFT_EXTENDED="${soft_option[$variant]}" -DQUARNEL_BUILD_GUI=OFF -DQUARNEL_BUILD_TESTS=OFF \
    -DQUARNEL_BUILD_BENCHMARKS=ON >/dev/null
  cmake --build "${build_dir[$variant]}" -j 2 --target core_bench
done

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
for round in $(seq "$rounds"); do
  for variant in x87 soft; do
    "${build_dir[$variant]}/bench/core_bench" --benchmark_filter="^${benchmark}\$" --benchmark_min_time=1 \
      --benchmark_format=json >"$results/$variant-$round.json"
  done
done

python3 - "$results" "$rounds" "$benchmark" <<'PY'
import json, statistics, sys
results, rounds, name = sys.argv[1], int(sys.argv[2]), sys.argv[3]

def times(variant, field):
    values = []
    for r in range(1, rounds + 1):
        with open(f"{results}/{variant}-{r}.json") as f:
            run = next(b for b in json.load(f)["benchmarks"] if b["name"] == name)
        values.append(run[field])
    return statistics.median(values)

print(f"\n{name}, median of {rounds} alternating rounds:")
print(f"  {'Extended':<10}{'wall ns':>10}{'CPU ns':>10}")
cpu = {}
for variant in ("x87", "soft"):
    cpu[variant] = times(variant, "cpu_time")
    print(f"  {variant:<10}{times(variant, 'real_time'):>10.0f}{cpu[variant]:>10.0f}")
ratio = cpu["soft"] / cpu["x87"]
print(f"  software / x87 (CPU time): {ratio:.2f}")
ok = ratio <= 3.0 and cpu["soft"] < 2000.0
print("  goals (at most 3 times the x87 build, under 2000 ns):", "met" if ok else "MISSED")
sys.exit(0 if ok else 1)
PY
