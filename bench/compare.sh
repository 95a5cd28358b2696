#!/usr/bin/env bash
# Times corvel-render against ImageMagick and against the streaming floor (a
# program that only writes a BMP file of the same size from a memset buffer),
# all writing to the same folder, at 1920x1080, 3840x2160 and 7680x4320, and
# measures corvel-render's peak memory at 7680x4320.
#
# Absolute times drift by a third between runs on shared machines; compare
# only the ratios of one run.
#
# Environment: CORVEL_BENCH_BUILD_DIR (default build-bench), CORVEL_BENCH_RUNS
# (runs per command, default 10).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${CORVEL_BENCH_BUILD_DIR:-build-bench}
runs=${CORVEL_BENCH_RUNS:-10}
sizes=(1920x1080 3840x2160 7680x4320)
magick=/usr/bin/convert

# Tools only this comparison needs.
bash tools/install-packages.sh hyperfine imagemagick time

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVEL_BUILD_BENCH=ON >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target corvel-render corvel-bmp-floor
render=$(realpath "$build_dir/render/corvel-render")
floor=$(realpath "$build_dir/bench/corvel-bmp-floor")

out=$(mktemp -d "$(realpath "$build_dir")/compare.XXXXXX")
trap 'rm -rf "$out"' EXIT

# The colours are given so that no Corvel.ini beside the program plays a part.
fill=(--top clAqua --bottom clBlue)
commands=()
for size in "${sizes[@]}"; do
  w=${size%x*} h=${size#*x}
  commands+=(-n "floor $size" "$floor $w $h $out/floor.bmp")
  for kind in 0 1 2; do
    commands+=(-n "kind $kind $size" "$render ${fill[*]} --kind $kind --size $size $out/render.bmp")
  done
  commands+=(-n "ImageMagick $size" "$magick -size $size gradient:cyan-blue BMP3:$out/magick.bmp")
  # Not targets, but what limits them: the same picture without the atomic
  # save's sync and rename, and the program's start-up alone.
  commands+=(-n "kind 2 to stdout $size" "$render ${fill[*]} --kind 2 --size $size - > $out/stdout.bmp")
  commands+=(-n "start-up only $size" "$render --version")
done

hyperfine --warmup 2 --runs "$runs" --style basic --export-csv "$out/times.csv" "${commands[@]}" >"$out/hyperfine.log"

echo
echo "Medians of $runs runs (ms); ratios within this run only. CPU: user + system time, a mean."
awk -F, '
  NR == 1 { next }
  {
    split($1, words, " "); size = words[length(words)]
    name = substr($1, 1, length($1) - length(size) - 1)
    median[size, name] = $4 * 1000
    cpu[size, name] = ($5 + $6) * 1000
    if (!(size in seen)) { seen[size] = 1; order[++count] = size }
    names[size, ++n[size]] = name
  }
  END {
    printf "%-10s %-18s %10s %9s %13s %12s\n", "size", "program", "median ms", "x floor", "IM / this", "CPU ms (mean)"
    for (i = 1; i <= count; i++) {
      s = order[i]; f = median[s, "floor"]; im = median[s, "ImageMagick"]
      for (j = 1; j <= n[s]; j++) {
        name = names[s, j]; m = median[s, name]
        ratio = (name ~ /^kind/) ? sprintf("%13.1f", im / m) : sprintf("%13s", "")
        printf "%-10s %-18s %10.1f %9.2f %s %12.1f\n", s, name, m, m / f, ratio, cpu[s, name]
      }
    }
  }' "$out/times.csv"

echo
echo "Peak memory at 7680x4320 (/usr/bin/time -v, maximum resident set size):"
peak() {
  /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F': ' '/Maximum resident set size/ { printf "%.1f MiB", $2 / 1024 }'
}
for kind in 0 1 2; do
  echo "  corvel-render kind $kind, BMP: $(peak "$render" "${fill[@]}" --kind "$kind" --size 7680x4320 "$out/peak.bmp")"
done
echo "  corvel-render kind 2, PNG: $(peak "$render" "${fill[@]}" --kind 2 --size 7680x4320 "$out/peak.png")"
echo "  ImageMagick:               $(peak "$magick" -size 7680x4320 gradient:cyan-blue "BMP3:$out/peak-magick.bmp")"
