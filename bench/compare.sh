#!/usr/bin/env bash
# Times corvel-render against the floors any program writing the same file
# meets, and against ImageMagick and Pillow, at 1920x1080, 3840x2160 and
# 7680x4320, all writing to one scratch folder:
#   write floor    a C program that writes a BMP file of the size from a reused
#                  1 MiB buffer, write() only (bench/bmp_floor.cpp);
#   durable floor  the same into a new file, flushed (fdatasync) and renamed
#                  over the old one: what a safe replace must do at least;
#   corvel-render  every kind as BMP (a safe replace), kind 2 as BMP to
#                  standard output, kind 0 as PNG; kinds 0 and 2 as BMP, and
#                  kind 0 as PNG, again with --dither --blend oklab;
#   ImageMagick    the same size of gradient as BMP and as PNG, Pillow as PNG;
# then the start-up alone (corvel-render --version against a Qt Core program
# that does nothing); then, on an X server of its own at 3840x2160 with no
# desktop, the background set on the root window (--set-wallpaper, a plain
# ramp and a dithered OKLab corner ramp) against hsetroot painting the plain
# ramp; and the peak memory at 7680x4320.
#
# Absolute times drift by a third between runs on shared machines; compare
# only the ratios of one run.
#
# Environment: CORVEL_BENCH_BUILD_DIR (default build-bench), CORVEL_BENCH_RUNS
# (runs per command, default 10; the start-up gets five times as many).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${CORVEL_BENCH_BUILD_DIR:-build-bench}
runs=${CORVEL_BENCH_RUNS:-10}
sizes=(1920x1080 3840x2160 7680x4320)
magick=/usr/bin/convert
# Debian's Python, which has Pillow (python3-pil); another python3 on PATH may not.
python=/usr/bin/python3

# Tools only this comparison needs.
bash tools/install-packages.sh hyperfine imagemagick time python3-pil hsetroot xvfb xfwm4 xfdesktop4 xfconf x11-utils dbus-daemon

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVEL_BUILD_BENCH=ON >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target corvel-render corvel-wallpaper corvel-bmp-floor corvel-empty-core
render=$(realpath "$build_dir/render/corvel-render")
floor=$(realpath "$build_dir/bench/corvel-bmp-floor")
empty=$(realpath "$build_dir/bench/corvel-empty-core")

out=$(mktemp -d "$(realpath "$build_dir")/compare.XXXXXX")
trap 'rm -rf "$out"' EXIT

# Pillow makes the vertical cyan-to-blue ramp as cheaply as it can (one
# column, widened), then saves it as an 8-bit RGB PNG.
cat >"$out/pillow.py" <<'EOF'
import sys
from PIL import Image
w, h, name = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
ramp = Image.linear_gradient("L").resize((1, h)).resize((w, h), Image.NEAREST)
green = ramp.point(lambda v: 255 - v)
Image.merge("RGB", (Image.new("L", (w, h), 0), green, Image.new("L", (w, h), 255))).save(name)
EOF

# The colours are given so that no Corvel.ini beside the program plays a part.
fill=(--top clAqua --bottom clBlue)
commands=()
for size in "${sizes[@]}"; do
  w=${size%x*} h=${size#*x}
  commands+=(-n "write floor $size" "$floor $w $h $out/floor.bmp")
  commands+=(-n "durable floor $size" "$floor --durable $w $h $out/durable.bmp")
  for kind in 0 1 2 3 4 5; do
    commands+=(-n "kind $kind BMP $size" "$render ${fill[*]} --kind $kind --size $size $out/render.bmp")
  done
  commands+=(-n "kind 2 BMP to stdout $size" "$render ${fill[*]} --kind 2 --size $size - > $out/stdout.bmp")
  for kind in 0 2; do
    commands+=(-n "kind $kind BMP dithered oklab $size"
               "$render ${fill[*]} --kind $kind --size $size --dither --blend oklab $out/render.bmp")
  done
  commands+=(-n "ImageMagick BMP $size" "$magick -size $size gradient:cyan-blue BMP3:$out/magick.bmp")
  commands+=(-n "kind 0 PNG $size" "$render ${fill[*]} --kind 0 --size $size $out/render.png")
  commands+=(-n "kind 0 PNG dithered oklab $size"
             "$render ${fill[*]} --kind 0 --size $size --dither --blend oklab $out/render.png")
  commands+=(-n "ImageMagick PNG $size" "$magick -size $size -depth 8 gradient:cyan-blue PNG24:$out/magick.png")
  commands+=(-n "Pillow PNG $size" "$python $out/pillow.py $w $h $out/pillow.png")
done
hyperfine --warmup 2 --runs "$runs" --style basic --export-csv "$out/times.csv" "${commands[@]}" >"$out/hyperfine.log"

# Start-up is a few milliseconds: timed without a shell, with more runs.
hyperfine -N --warmup 5 --runs $((runs * 5)) --style basic --export-csv "$out/startup.csv" \
  -n "empty Qt Core program" "$empty" -n "corvel-render --version" "$render --version" >>"$out/hyperfine.log"

# The root window's background: no desktop runs, so corvel-render sets it
# itself, as hsetroot does; its picture file goes to the scratch folder.
(
  source tests/session/drive.sh
  trap xsession_stop EXIT
  xsession_start_screen 3840x2160
  unset XDG_CURRENT_DESKTOP DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY SWAYSOCK
  export XDG_DATA_HOME=$out/data
  background=(--top clNavy --bottom clYellow)
  hyperfine -N --warmup 2 --runs "$runs" --style basic --export-csv "$out/background.csv" \
    -n "hsetroot plain ramp" "hsetroot -add #000080 -add #ffff00 -gradient 0" \
    -n "corvel-render plain ramp" "$render --set-wallpaper ${background[*]} --kind 0" \
    -n "corvel-render dithered OKLab" "$render --set-wallpaper ${background[*]} --kind 2 --dither --blend oklab" \
    -n "its PNG plain ramp" "$render ${background[*]} --kind 0 --size 3840x2160 $out/background.png" \
    -n "its PNG dithered OKLab" \
    "$render ${background[*]} --kind 2 --dither --blend oklab --size 3840x2160 $out/background.png" \
    >>"$out/hyperfine.log"
)

# A desktop that reads the file: Xfce's xfconfd, xfwm4 and xfdesktop on an X
# server of their own at 3840x2160, with a session bus of their own. The set
# ends once xfconf reads back every background's new file; against it,
# corvel-render writing the same PNG alone.
(
  source tests/session/drive.sh
  trap xsession_stop EXIT
  unset WAYLAND_DISPLAY XDG_SESSION_TYPE XDG_RUNTIME_DIR SWAYSOCK SESSION_MANAGER
  export HOME=$out/xfce XDG_CONFIG_HOME=$out/xfce/.config XDG_DATA_HOME=$out/xfce/.local/share
  export XDG_CACHE_HOME=$out/xfce/.cache XDG_CURRENT_DESKTOP=XFCE
  mkdir -p "$XDG_CONFIG_HOME"
  xsession_start_screen 3840x2160
  xsession_start_bus /usr/share/dbus-1/services
  xsession_spawn xfwm4 >"$out/xfwm4.log" 2>&1
  xsession_wait_until 30 xsession_wm_ready
  xsession_spawn xfdesktop >"$out/xfdesktop.log" 2>&1
  settled="bash bench/settled.sh ${XSESSION_PIDS[*]}"
  xfdesktop_ready() {
    xprop -root XFCE_DESKTOP_WINDOW 2>/dev/null | grep -q 'window id' \
      && xfconf-query -c xfce4-desktop -l 2>/dev/null | grep -q '/last-image$'
  }
  xsession_wait_until 60 xfdesktop_ready
  background=(--top clNavy --bottom clYellow --kind 0)
  # Each set has xfdesktop load and draw the new picture after it ends
  # (about 0.25 s of CPU at this size); every run waits until the session's
  # programs are quiet, which keeps that drawing out of the next run's time.
  hyperfine -N --warmup 2 --runs "$runs" --prepare "$settled" --style basic --export-csv "$out/desktop.csv" \
    -n "Xfce set plain ramp" "$render --set-wallpaper ${background[*]}" \
    -n "its PNG plain ramp" "$render ${background[*]} --size 3840x2160 $out/xfce.png" \
    >>"$out/hyperfine.log"
)

echo
echo "Medians of $runs runs (ms); ratios within this run only. CPU: user + system time, a mean."
awk -F, '
  FNR == 1 { next }
  FILENAME ~ /startup/ { start[$1] = $4 * 1000; startCpu[$1] = ($5 + $6) * 1000; next }
  FILENAME ~ /desktop/ { desktop[$1] = $4 * 1000; desktopCpu[$1] = ($5 + $6) * 1000; next }
  FILENAME ~ /background/ {
    backgroundName[++backgrounds] = $1; background[$1] = $4 * 1000; backgroundCpu[$1] = ($5 + $6) * 1000; next
  }
  {
    split($1, words, " "); size = words[length(words)]
    name = substr($1, 1, length($1) - length(size) - 1)
    median[size, name] = $4 * 1000
    cpu[size, name] = ($5 + $6) * 1000
    if (!(size in seen)) { seen[size] = 1; order[++count] = size }
    names[size, ++n[size]] = name
  }
  # What each line is measured against: BMP files against the durable floor,
  # standard output against the write floor, the other tools against our PNG,
  # dithered pictures against the plain one of the same kind and format.
  function base(s, name) {
    if (name ~ / dithered oklab$/) return substr(name, 1, length(name) - length(" dithered oklab"))
    if (name ~ /^kind .* (BMP|PNG)$/) return "durable floor"
    if (name ~ /stdout/) return "write floor"
    if (name ~ /PNG$/ && name !~ /^kind/) return "kind 0 PNG"
    if (name == "ImageMagick BMP") return "kind 0 BMP"
    return ""
  }
  END {
    printf "%-10s %-25s %10s %9s  %-22s\n", "size", "program", "median ms", "CPU ms", "ratio"
    for (i = 1; i <= count; i++) {
      s = order[i]
      for (j = 1; j <= n[s]; j++) {
        name = names[s, j]; m = median[s, name]; b = base(s, name)
        ratio = b == "" ? "" : sprintf("%6.2f x %s", m / median[s, b], b)
        printf "%-10s %-25s %10.1f %9.1f  %s\n", s, name, m, cpu[s, name], ratio
      }
    }
    e = start["empty Qt Core program"]; v = start["corvel-render --version"]
    printf "%-10s %-25s %10.1f %9.1f\n", "start-up", "empty Qt Core program", e, startCpu["empty Qt Core program"]
    printf "%-10s %-25s %10.1f %9.1f  %6.2f x empty Qt Core program\n", "start-up", "corvel-render --version", v,
           startCpu["corvel-render --version"], v / e
    print ""
    print "The root window background at 3840x2160 (an X server with no desktop):"
    for (i = 1; i <= backgrounds; i++) {
      name = backgroundName[i]
      ratio = name ~ /^hsetroot/ ? "" : sprintf("%6.2f x hsetroot", background[name] / background["hsetroot plain ramp"])
      printf "  %-35s %10.1f %9.1f  %s\n", name, background[name], backgroundCpu[name], ratio
    }

    print ""
    print "A desktop that reads the file at 3840x2160 (Xfce: xfconfd, xfwm4, xfdesktop):"
    for (name in desktop) {
      ratio = name ~ /^its PNG/ ? "" : sprintf("%6.2f x its PNG", desktop[name] / desktop["its PNG plain ramp"])
      printf "  %-35s %10.1f %9.1f  %s\n", name, desktop[name], desktopCpu[name], ratio
    }

    print ""
    print "Targets (3840x2160 and 7680x4320):"
    for (i = 1; i <= count; i++) {
      s = order[i]
      if (s == "1920x1080") continue
      worst = 0
      for (k = 0; k <= 5; k++) {
        r = median[s, "kind " k " BMP"] / median[s, "durable floor"]
        if (r > worst) { worst = r; worstKind = k }
      }
      printf "  %s  BMP, slowest kind (%d): %.2f x durable floor (at most 1.25)\n", s, worstKind, worst
      printf "  %s  BMP to stdout: %.2f x write floor (at most 1.5)\n", s,
             median[s, "kind 2 BMP to stdout"] / median[s, "write floor"]
      worst = 0
      for (k = 0; k <= 2; k += 2) {
        r = median[s, "kind " k " BMP dithered oklab"] / median[s, "kind " k " BMP"]
        if (r > worst) { worst = r; worstKind = k }
      }
      printf "  %s  BMP --dither --blend oklab, slower kind (%d): %.2f x the plain render (at most 1.5)\n", s,
             worstKind, worst
    }
    s = "3840x2160"
    printf "  %s  PNG: %.2f x durable floor (at most 1.0); dithered oklab: %.2f x durable floor (at most 2.0)\n", s,
           median[s, "kind 0 PNG"] / median[s, "durable floor"],
           median[s, "kind 0 PNG dithered oklab"] / median[s, "durable floor"]
    h = background["hsetroot plain ramp"]
    printf "  %s  root window background: plain ramp %.2f x hsetroot (at most 1.0), dithered OKLab %.2f x (at most 1.5)\n",
           s, background["corvel-render plain ramp"] / h, background["corvel-render dithered OKLab"] / h
    printf "  %s  Xfce background set: %.2f x writing its PNG (at most 1.2)\n", s,
           desktop["Xfce set plain ramp"] / desktop["its PNG plain ramp"]
    s = "7680x4320"; p = median[s, "kind 0 PNG"]
    printf "  %s  PNG: ImageMagick takes %.1f x as long, Pillow %.1f x (both above 1)\n", s,
           median[s, "ImageMagick PNG"] / p, median[s, "Pillow PNG"] / p
    printf "  start-up: %.2f x the empty Qt Core program (at most 1.2)\n", v / e
  }' "$out/times.csv" "$out/startup.csv" "$out/background.csv" "$out/desktop.csv"

echo
echo "Peak memory at 7680x4320 (/usr/bin/time -v, maximum resident set size; PNG below 64 MiB):"
peak() {
  /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F': ' '/Maximum resident set size/ { printf "%.1f MiB", $2 / 1024 }'
}
for kind in 0 1 2; do
  echo "  corvel-render kind $kind, BMP: $(peak "$render" "${fill[@]}" --kind "$kind" --size 7680x4320 "$out/peak.bmp")"
done
echo "  corvel-render kind 0, PNG: $(peak "$render" "${fill[@]}" --kind 0 --size 7680x4320 "$out/peak.png")"
echo "  corvel-render kind 2, PNG: $(peak "$render" "${fill[@]}" --kind 2 --size 7680x4320 "$out/peak.png")"
echo "  corvel-render kind 2, BMP --dither --blend oklab: $(peak "$render" "${fill[@]}" --kind 2 --size 7680x4320 \
  --dither --blend oklab "$out/peak.bmp")"
echo "  ImageMagick, BMP:          $(peak "$magick" -size 7680x4320 gradient:cyan-blue "BMP3:$out/peak-magick.bmp")"
echo "  ImageMagick, PNG:          $(peak "$magick" -size 7680x4320 -depth 8 gradient:cyan-blue "PNG24:$out/peak-magick.png")"
echo "  Pillow, PNG:               $(peak "$python" "$out/pillow.py" 7680 4320 "$out/peak-pillow.png")"
