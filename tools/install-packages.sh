#!/usr/bin/env bash
# Installs those of the given Debian packages that are missing, naming them on
# one line; apt's and dpkg's own output goes to build/logs/packages.log.
#   tools/install-packages.sh [--run|--listed] [PACKAGE...]
# --run adds what building and running the program need (tools/packages.txt);
# --listed adds the tests' packages too (tools/test-packages.txt).
set -euo pipefail
tools="$(cd "$(dirname "$0")" && pwd)"
lists=()
case "${1:-}" in
  --run) lists=("$tools/packages.txt"); shift ;;
  --listed) lists=("$tools/packages.txt" "$tools/test-packages.txt"); shift ;;
esac
wanted=()
((${#lists[@]} == 0)) || mapfile -t wanted < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "${lists[@]}")
wanted+=("$@")
missing=()
for pkg in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
((${#missing[@]})) || exit 0

log="$(dirname "$tools")/build/logs/packages.log"
mkdir -p "$(dirname "$log")"
echo "Installing ${#missing[@]} missing Debian packages with their dependencies (log: $log): ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
if ! { "${sudo_cmd[@]}" apt-get update &&
       "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -o DPkg::Lock::Timeout=600 \
         --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
  tail -n 20 "$log" >&2
  echo "Installing the packages failed; apt's whole output is in $log" >&2
  exit 1
fi
