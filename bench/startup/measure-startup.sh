#!/usr/bin/env bash
# Start-up of the built game, as a player meets it, median of N runs (default 10):
#   first frame: wall time of `doodledrive --headless --frames 1` (launch, first frame, and the short exit),
#   and the CPU time (user + system, all threads) of that run, which waits less on a busy machine's load;
#   peak memory: maximum resident set of `doodledrive --headless --frames 600` (/usr/bin/time -v).
# Given a second build folder, the two games take turns run by run (so a load that comes and goes on a
# shared machine falls on both alike), and each gets its own medians.
# Usage: bench/startup/measure-startup.sh [build-dir] [runs] [other-build-dir]
set -euo pipefail
runs=${2:-10}
builds=("${1:-build}")
[[ -n ${3:-} ]] && builds+=("$3")
for b in "${builds[@]}"; do
    [[ -x $b/app/doodledrive ]] || { echo "no $b/app/doodledrive: build first" >&2; exit 1; }
done
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

declare -A first cpu rss
for ((i = 0; i < runs; i++)); do
    for b in "${builds[@]}"; do
        game="$b/app/doodledrive"
        start=$(date +%s%N)
        times=$(/usr/bin/time -f '%U %S' "$game" --headless --frames 1 --data-dir "$data" 2>&1 >/dev/null | tail -1)
        end=$(date +%s%N)
        first[$b]+="$(((end - start) / 1000000)) "
        cpu[$b]+="$(awk '{printf "%d", ($1 + $2) * 1000}' <<<"$times") "
        kib=$(/usr/bin/time -v "$game" --headless --frames 600 --data-dir "$data" 2>&1 >/dev/null |
            awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}')
        rss[$b]+="$((kib / 1024)) "
    done
done
for b in "${builds[@]}"; do
    [[ ${#builds[@]} -gt 1 ]] && echo "$b:"
    echo "first frame (ms, median of $runs): $(tr ' ' '\n' <<<"${first[$b]}" | grep . | median)   runs: ${first[$b]}"
    echo "CPU time of that run (ms, median of $runs): $(tr ' ' '\n' <<<"${cpu[$b]}" | grep . | median)   runs: ${cpu[$b]}"
    echo "peak RSS of 600 frames (MiB, median of $runs): $(tr ' ' '\n' <<<"${rss[$b]}" | grep . | median)   runs: ${rss[$b]}"
done
