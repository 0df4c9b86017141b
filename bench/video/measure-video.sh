#!/usr/bin/env bash
# Video decoding of the splash clip, per frame, median of 5 repetitions, beside ffmpeg decoding the same
# file (`ffmpeg -benchmark`, all threads and one thread; ffmpeg is needed only for this and is not a
# dependency of the build: install it by hand to compare).
# Usage: bench/video/measure-video.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
bench="$build/bench/bench_VideoBench"
[[ -x $bench ]] || { echo "no $bench: build first" >&2; exit 1; }
clip=assets/video/logo.ogv
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
"$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_min_time=1 2>/dev/null |
    awk '/_median/ {print "engine  " $1 ": " $2 " ms per frame"}'
command -v ffmpeg >/dev/null || { echo "ffmpeg is not installed: no reference figure"; exit 0; }
frames=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 "$clip")
median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
for threads in 0 1; do
    runs=()
    for i in 1 2 3 4 5; do
        rt=$(ffmpeg -hide_banner -nostdin -benchmark -threads "$threads" -i "$clip" -f null - 2>&1 |
            sed -n 's/.*rtime=\([0-9.]*\)s.*/\1/p')
        runs+=("$(awk -v t="$rt" -v n="$frames" 'BEGIN {printf "%.4f", t * 1000 / n}')")
    done
    label=$([[ $threads == 0 ]] && echo "all threads" || echo "one thread")
    echo "ffmpeg  decode ($label): $(printf '%s\n' "${runs[@]}" | median) ms per frame (median of 5; runs ${runs[*]})"
done
