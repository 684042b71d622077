#!/usr/bin/env bash
# Times the converter against read_floor, which reads standard input the same way (reads of 512
# bytes) and does nothing else, and against framing_floor, which also frames the lines (line
# reader, blank test, line number, keyword) but reads no values and writes nothing. Builds the
# bench preset, generates the listings under build/bench-data (kept between runs while the
# generator is unchanged), then for each listing runs a warm-up of all three and RUNS timed runs
# of each, alternately, and prints the median wall times, the converter's speed in MB of listing
# per second (10^6 bytes), the ratios converter/floor and framing_floor/floor, and the peak
# resident memory of the converter and read_floor (/usr/bin/time -f %M). The listings: decimal
# ones of 100 MB, 1 GB and 10 KB, and a "wild" one of 100 MB as listings come in: a fifth of the
# values in hexadecimal, a tenth in octal, CR LF line ends, ", " between the values of a third
# of the lines, and the keyword in any case. It then times quorbel-list writing the listing of
# the 100 MB decimal listing's bytes against quorbel reading that listing back, side by side,
# with the median of each and their ratio. It says which kernel ran, then times the 100 MB
# listings again with the builds of the kernels below it on this processor: without the AVX2
# kernel when AVX2 ran (the bench-sse2 preset), and of the portable kernel alone
# (bench-portable).
#
# Last, when valgrind is installed, it counts the instructions that each program runs on a 5 MB
# decimal listing and a 5 MB wild one, with each build's kernel (valgrind --tool=callgrind, the
# whole process), and prints them per byte of listing: a figure that does not move with the
# machine's load, unlike the wall times.
#
#     bench/run.sh [RUNS]        RUNS defaults to 7; the 10 KB listing gets 20 times as many
#
# bench/side_by_side.sh times the builds against each other and against an earlier commit.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-7}
cmake --workflow --preset bench >/dev/null

source bench/common.sh

peak_rss() {
    local command=$1 input=$2
    rm -f "$out"
    /usr/bin/time -f %M "$command" "$out" <"$input" 2>&1 >/dev/null | tail -n 1
}

measure() {
    local label=$1 input=$2 count=$3
    local size program_times="" floor_times="" framing_times=""
    size=$(stat -c %s "$input")
    wall_time "$program" "$input" >/dev/null
    wall_time "$floor" "$input" >/dev/null
    wall_time "$framing" "$input" >/dev/null
    for ((i = 0; i < count; i++)); do
        program_times+="$(wall_time "$program" "$input")"$'\n'
        floor_times+="$(wall_time "$floor" "$input")"$'\n'
        framing_times+="$(wall_time "$framing" "$input")"$'\n'
    done
    local program_median floor_median framing_median
    program_median=$(printf %s "$program_times" | median)
    floor_median=$(printf %s "$floor_times" | median)
    framing_median=$(printf %s "$framing_times" | median)
    awk -v label="$label" -v size="$size" -v p="$program_median" -v f="$floor_median" \
        -v g="$framing_median" -v prss="$(peak_rss "$program" "$input")" \
        -v frss="$(peak_rss "$floor" "$input")" -v runs="$count" 'BEGIN {
            printf "%-20s %10.2f %5d %11.2f %11.2f %8.0f %7.2f %9.2f %9d %9d\n",
                label, size / 1e6, runs, p / 1e3, f / 1e3, size / p, p / f, g / f, prss, frss
        }'
}

decimal_100=$(generate decimal-100MB --megabytes=100)
wild_100=$(generate wild-100MB --megabytes=100 "${wild[@]}")
decimal_1000=$(generate decimal-1GB --megabytes=1000)
decimal_small=$(generate decimal-10KB --megabytes=0.01)
decimal_5=$(generate decimal-5MB --megabytes=5)
wild_5=$(generate wild-5MB --megabytes=5 "${wild[@]}")

kernel=$(kernel_of "$framing")
echo "kernel: $kernel"
printf "%-20s %10s %5s %11s %11s %8s %7s %9s %9s %9s\n" "" "MB" runs "quorbel ms" "floor ms" \
    "MB/s" ratio framing "RSS KiB" "floor RSS"
measure "decimal" "$decimal_100" "$runs"
measure "wild" "$wild_100" "$runs"
measure "decimal, 1 GB" "$decimal_1000" "$runs"
measure "decimal, 10 KB" "$decimal_small" $((runs * 20))

# quorbel-list against quorbel reading its listing back, side by side: the bytes of the 100 MB
# decimal listing, listed in a form, then that listing converted back, alternately; the lister's
# speed is in MB of listing written per second.
lister=$build/quorbel-list
bytes=$data/decimal-100MB.bin
if [ ! -s "$bytes" ] || [ "$decimal_100" -nt "$bytes" ]; then
    "$program" "$bytes" <"$decimal_100"
fi
listed=$data/listed.lst

measure_lister() {
    local label=$1 count=$2
    shift 2
    local list_times="" back_times="" start middle end
    "$lister" "$@" "$bytes" >"$listed"
    "$program" "$out" <"$listed"
    if ! cmp -s "$out" "$bytes"; then
        echo "$label: the listing does not convert back to its bytes" >&2
        exit 1
    fi
    for ((i = 0; i < count; i++)); do
        start=${EPOCHREALTIME/./}
        "$lister" "$@" "$bytes" >"$listed"
        middle=${EPOCHREALTIME/./}
        "$program" "$out" <"$listed"
        end=${EPOCHREALTIME/./}
        list_times+="$((middle - start))"$'\n'
        back_times+="$((end - middle))"$'\n'
    done
    awk -v label="$label" -v size="$(stat -c %s "$bytes")" -v listing="$(stat -c %s "$listed")" \
        -v l="$(printf %s "$list_times" | median)" -v b="$(printf %s "$back_times" | median)" \
        -v rss="$(/usr/bin/time -f %M "$lister" "$@" "$bytes" 2>&1 >/dev/null | tail -n 1)" \
        -v runs="$count" 'BEGIN {
            printf "%-20s %8.2f %10.2f %5d %9.2f %12.2f %8.0f %7.2f %9d\n",
                label, size / 1e6, listing / 1e6, runs, l / 1e3, b / 1e3, listing / l, l / b, rss
        }'
}

printf "%-20s %8s %10s %5s %9s %12s %8s %7s %9s\n" "" "bytes MB" "listing MB" runs "list ms" \
    "quorbel ms" "MB/s" ratio "RSS KiB"
measure_lister "quorbel-list" "$runs"
measure_lister "quorbel-list -b hex" "$runs" --base hex
measure_lister "-n 120 -c" "$runs" --per-line 120 --crlf

# The same build without the AVX2 kernel, where it ran (SSE2, the kernel of the x86-64
# processors that have no AVX2), and with the portable kernel alone.
mapfile -t presets < <(presets_below "$kernel")
for preset in "${presets[@]:1}"; do
    cmake --workflow --preset "$preset" >/dev/null
    program=build/$preset/quorbel
    framing=build/$preset/bench/framing_floor
    echo "kernel: $(kernel_of "$framing")"
    measure "decimal" "$decimal_100" "$runs"
    measure "wild" "$wild_100" "$runs"
done

# instructions COMMAND INPUT: the instructions of one run of COMMAND with INPUT as standard input,
# as callgrind counts them.
instructions() {
    local command=$1 input=$2
    rm -f "$out"
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$command" "$out" <"$input" 2>&1 \
        >/dev/null | sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

count() {
    local label=$1 input=$2
    awk -v label="$label" -v size="$(stat -c %s "$input")" \
        -v p="$(instructions "$program" "$input")" -v f="$(instructions "$floor" "$input")" \
        -v g="$(instructions "$framing" "$input")" 'BEGIN {
            printf "%-20s %10.2f %14.2f %14.2f %14.2f\n", label, size / 1e6, p / size, f / size, g / size
        }'
}

if command -v valgrind >/dev/null; then
    echo "instructions per byte of listing (callgrind, the whole process)"
    for preset in "${presets[@]}"; do
        program=build/$preset/quorbel
        framing=build/$preset/bench/framing_floor
        echo "kernel: $(kernel_of "$framing")"
        printf "%-20s %10s %14s %14s %14s\n" "" "MB" quorbel "read floor" "framing floor"
        count "decimal" "$decimal_5"
        count "wild" "$wild_5"
    done
fi
