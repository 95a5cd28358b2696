#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer, then fuzzes each for the
# given number of seconds, one after another.
#   tools/fuzz.sh <seconds> [target...]     targets: integer_text ini_reader fill_settings
#                                            sway_reply portal_file xfconf_backdrops plasma_desktops
# Inputs found are kept under <build>/fuzz-corpus/<target>; a crash, leak,
# hang or sanitizer report stops the run and leaves the input in
# <build>/fuzz-artifacts/. Build folder: $CORVEL_FUZZ_BUILD, default build-fuzz.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:?usage: tools/fuzz.sh <seconds> [target...]}
shift
targets=("$@")
((${#targets[@]})) || targets=(integer_text ini_reader fill_settings sway_reply portal_file xfconf_backdrops plasma_desktops)
build=${CORVEL_FUZZ_BUILD:-build-fuzz}
clangxx=$(command -v clang++ || command -v clang++-14 || true)
[ -n "$clangxx" ] || { echo "clang++ is missing: apt-get install clang libclang-rt-14-dev" >&2; exit 1; }

# The compiler is chosen once: changing it later would reset the cache.
compiler=()
[ -f "$build/CMakeCache.txt" ] || compiler=(-DCMAKE_CXX_COMPILER="$clangxx")
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${compiler[@]}" -DCORVEL_FUZZ=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

# The targets rewrite a small file per input; a memory-backed folder keeps
# that from wearing the disk.
[ -w /dev/shm ] && export TMPDIR=/dev/shm
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/fuzz-artifacts"
for target in "${targets[@]}"; do
  corpus="$build/fuzz-corpus/$target"
  mkdir -p "$corpus"
  echo "== fuzz_$target for $seconds s"
  "$build/tests/fuzz/fuzz_$target" "$corpus" "tests/fuzz/corpus/$target" \
    -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$build/fuzz-artifacts/$target-"
  echo "== fuzz_$target corpus: $(find "$corpus" -type f | wc -l) inputs"
done
