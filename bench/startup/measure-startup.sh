#!/usr/bin/env bash
# Start-up of the built game, as a player meets it, median of N runs (default 10):
#   first frame: wall time of `doodledrive --headless --frames 1` (launch, first frame, and the short exit);
#   peak memory: maximum resident set of `doodledrive --headless --frames 600` (/usr/bin/time -v).
# Usage: bench/startup/measure-startup.sh [build-dir] [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-10}
game="$build/app/doodledrive"
[[ -x $game ]] || { echo "no $game: build first" >&2; exit 1; }
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

first=()
rss=()
for ((i = 0; i < runs; i++)); do
    start=$(date +%s%N)
    "$game" --headless --frames 1 --data-dir "$data" >/dev/null
    end=$(date +%s%N)
    first+=($(((end - start) / 1000000)))
    kib=$(/usr/bin/time -v "$game" --headless --frames 600 --data-dir "$data" 2>&1 >/dev/null |
        awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}')
    rss+=($((kib / 1024)))
done
echo "first frame (ms, median of $runs): $(printf '%s\n' "${first[@]}" | median)   runs: ${first[*]}"
echo "peak RSS of 600 frames (MiB, median of $runs): $(printf '%s\n' "${rss[@]}" | median)   runs: ${rss[*]}"
