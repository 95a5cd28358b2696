#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what lands there: the
# exact list of files, the icons' sizes, the desktop entry and the AppStream
# component through Debian's validators, the manual pages through man's own
# warnings, and the installed corvel-render reading the user's settings file
# and finding its desktop background module.
#   check_install.sh BUILD_DIR APP_ID MODULE ICON_SIZES
# MODULE is the module's path under the prefix; ICON_SIZES the icons' sizes,
# separated by commas.
# Exits 77 (skipped) when a validator is missing; tools/setup.sh installs them.
set -euo pipefail
build=$1
app_id=$2
module=$3
IFS=, read -r -a icon_sizes <<<"$4"

for tool in desktop-file-validate appstreamcli identify man; do
  command -v "$tool" >/dev/null || { echo "$tool is missing; tools/setup.sh installs it" >&2; exit 77; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

expected=(
  bin/corvel
  bin/corvel-render
  "$module"
  "share/applications/$app_id.desktop"
  share/doc/corvel/changelog.gz
  share/doc/corvel/copyright
  share/man/man1/corvel-render.1.gz
  share/man/man1/corvel.1.gz
  "share/metainfo/$app_id.metainfo.xml"
)
for size in "${icon_sizes[@]}"; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
diff -u <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . -type f -printf '%P\n' | sort) \
  || fail "the installed files differ from the list above (- expected, + installed)"

for size in "${icon_sizes[@]}"; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  [ "$(identify -format '%m %wx%h' "$icon")" = "PNG ${size}x${size}" ] || fail "$icon is not a ${size}x${size} PNG"
done

desktop-file-validate "$prefix/share/applications/$app_id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli validate"

for page in corvel corvel-render; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$prefix/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page(1): $warnings"
done

# The installed program is an installed copy: it reads the user's settings.
home=$scratch/home
mkdir -p "$home/config/corvel"
printf '[WALL]\nTopColor=clRed\nBottomColor=clRed\n' >"$home/config/corvel/Corvel.ini"
HOME=$home XDG_CONFIG_HOME=$home/config "$prefix/bin/corvel-render" --size 4x4 --no-frame "$scratch/stored.bmp"
"$prefix/bin/corvel-render" --top clRed --bottom clRed --size 4x4 --no-frame "$scratch/red.bmp"
cmp -s "$scratch/stored.bmp" "$scratch/red.bmp" || fail "the installed corvel-render did not read \$XDG_CONFIG_HOME/corvel/Corvel.ini"
# It loads its module for the screen: with no display, the module says so.
errors=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SWAYSOCK "$prefix/bin/corvel-render" --size screen "$scratch/screen.bmp" 2>&1) && fail "--size screen without a display succeeded"
[[ "$errors" == *"the screen's size cannot be found out: no X display"* ]] ||
  fail "the installed corvel-render did not load its module: $errors"
echo "install layout checked under $prefix"
