#!/usr/bin/env bash
# Times the web build's converter under Node side by side with the native ones: the native
# release build of each kernel this processor runs (the builds of bench/run.sh) and the web and
# web-portable builds' quorbel.cjs, the SIMD128 and the portable kernel, on the real file system;
# beside them the read floors, native and under Node (bench/read_floor, the converter's 512-byte
# reads and nothing else). In each round every program runs once, in turn, on the same listing;
# for the 100 MB decimal and wild listings it prints each program's median wall time and its
# ratio to the native release build's, and checks that every converter wrote the same bytes. Then, without the
# system's reads and writes, the conversion of each listing held in memory by every kernel of the
# native bench build and of the two web builds (bench/conversion_in_memory), the medians of as
# many rounds.
#
#     bench/web_side_by_side.sh [ROUNDS]    ROUNDS defaults to 7
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${1:-7}
cmake --workflow --preset bench >/dev/null

source bench/common.sh

node=(node --no-experimental-fetch)
names=()
commands=()
mapfile -t presets < <(presets_below "$(kernel_of "$framing")")
for preset in "${presets[@]}"; do
    cmake --workflow --preset "$preset" >/dev/null
    names+=("$(kernel_of "build/$preset/bench/framing_floor")")
    commands+=("build/$preset/quorbel")
done
for preset in web web-portable; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" --target quorbel conversion_in_memory read_floor >/dev/null
    names+=("$preset")
    commands+=("build/$preset/quorbel.cjs")
done
converters=${#commands[@]}
names+=(floor web-floor)
commands+=("$floor" build/web/bench/read_floor.js)

# run I INPUT OUTPUT: program I on INPUT, writing OUTPUT.
run() {
    local command=${commands[$1]}
    if [[ $command == *.js || $command == *.cjs ]]; then
        "${node[@]}" "$command" "$3" <"$2" >/dev/null
    else
        "$command" "$3" <"$2" >/dev/null
    fi
}

# timed I INPUT: microseconds of one run of program I.
timed() {
    rm -f "$out"
    local start=${EPOCHREALTIME/./}
    run "$1" "$2" "$out"
    local end=${EPOCHREALTIME/./}
    echo $((end - start))
}

decimal_100=$(generate decimal-100MB --megabytes=100)
wild_100=$(generate wild-100MB --megabytes=100 "${wild[@]}")

printf "%-10s %6s" listing rounds
printf " %18s" "${names[@]}"
echo
for listing in decimal:"$decimal_100" wild:"$wild_100"; do
    input=${listing#*:}
    times=()
    for i in "${!commands[@]}"; do
        run "$i" "$input" "$data/out-$i.bin"
        if [ "$i" -lt "$converters" ] && ! cmp -s "$data/out-0.bin" "$data/out-$i.bin"; then
            echo "${names[$i]} wrote other bytes than ${names[0]} from $input" >&2
            exit 1
        fi
        times[i]=""
    done
    for ((round = 0; round < rounds; round++)); do
        for i in "${!commands[@]}"; do
            times[i]+="$(timed "$i" "$input")"$'\n'
        done
    done
    medians=()
    for i in "${!commands[@]}"; do
        medians[i]=$(printf %s "${times[i]}" | median)
    done
    printf "%-10s %6d" "${listing%%:*}" "$rounds"
    for i in "${!commands[@]}"; do
        awk -v m="${medians[i]}" -v n="${medians[0]}" \
            'BEGIN { printf " %18s", sprintf("%.0f ms %.2fx", m / 1e3, m / n) }'
    done
    echo
done
echo "each cell: the median wall time and its ratio to the native release build's (${names[0]})"

echo
echo "held in memory, median ms of $rounds rounds"
for listing in decimal:"$decimal_100" wild:"$wild_100"; do
    input=${listing#*:}
    line="$(printf "%-10s" "${listing%%:*}")"
    while read -r kernel milliseconds _; do
        line+=" native:$kernel $milliseconds"
    done < <("$build/bench/conversion_in_memory" "$input" "$rounds")
    for preset in web web-portable; do
        while read -r kernel milliseconds _; do
            line+=" $preset:$kernel $milliseconds"
        done < <("${node[@]}" "build/$preset/bench/conversion_in_memory.js" "$input" "$rounds")
    done
    echo "$line"
done
