#!/usr/bin/env bash
# Waits until every process given by its id has used no CPU time for 60 ms,
# at most 5 s: a desktop that draws a new background after the set that
# asked for it has ended stays out of the next run's time.
set -euo pipefail
ticks() {
  local pid total=0 fields
  for pid in "$@"; do
    # utime and stime, the 14th and 15th fields; the name before them is in
    # parentheses and may hold spaces.
    read -r -a fields <<<"$(sed 's/.*) //' "/proc/$pid/stat")"
    total=$((total + fields[11] + fields[12]))
  done
  echo "$total"
}
last=$(ticks "$@")
quiet=0
for ((i = 0; i < 250 && quiet < 3; i++)); do
  sleep 0.02
  now=$(ticks "$@")
  if [[ $now == "$last" ]]; then quiet=$((quiet + 1)); else quiet=0; fi
  last=$now
done
