#!/usr/bin/env bash
# Times the converters side by side: that of each build of the kernels this processor runs (the
# builds of bench/run.sh), read_floor and, when a commit is named, the converter of that commit's
# bench build. In each round every program runs once, in turn, on the same listing, so that all
# meet the same load; for the 100 MB decimal and wild listings it prints each program's median
# wall time, its ratio to the floor and how many times as fast as the commit's converter it ran.
#
#     bench/side_by_side.sh [ROUNDS [COMMIT]]    ROUNDS defaults to 11
#
# The commit is checked out in build/before/COMMIT (a git worktree) and built there with its own
# bench preset.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${1:-11}
commit=${2:-}
cmake --workflow --preset bench >/dev/null

source bench/common.sh

names=(floor)
commands=("$floor")
if [ -n "$commit" ]; then
    tree=build/before/$(git rev-parse --short "$commit")
    if [ ! -d "$tree" ]; then
        git worktree add --detach "$tree" "$commit" >/dev/null
    fi
    (cd "$tree" && cmake --workflow --preset bench >/dev/null)
    names+=(before)
    commands+=("$tree/build/bench/quorbel")
fi
mapfile -t presets < <(presets_below "$(kernel_of "$framing")")
for preset in "${presets[@]}"; do
    cmake --workflow --preset "$preset" >/dev/null
    names+=("$(kernel_of "build/$preset/bench/framing_floor")")
    commands+=("build/$preset/quorbel")
done

decimal_100=$(generate decimal-100MB --megabytes=100)
wild_100=$(generate wild-100MB --megabytes=100 "${wild[@]}")

printf "%-10s %6s" listing rounds
printf " %22s" "${names[@]}"
echo
for listing in decimal:"$decimal_100" wild:"$wild_100"; do
    input=${listing#*:}
    times=()
    for i in "${!commands[@]}"; do
        wall_time "${commands[$i]}" "$input" >/dev/null
        times[i]=""
    done
    for ((round = 0; round < rounds; round++)); do
        for i in "${!commands[@]}"; do
            times[i]+="$(wall_time "${commands[$i]}" "$input")"$'\n'
        done
    done
    medians=()
    for i in "${!commands[@]}"; do
        medians[i]=$(printf %s "${times[i]}" | median)
    done
    printf "%-10s %6d" "${listing%%:*}" "$rounds"
    for i in "${!commands[@]}"; do
        awk -v m="${medians[i]}" -v f="${medians[0]}" -v b="${medians[1]}" \
            -v before="$([ -n "$commit" ] && [ "$i" -gt 1 ] && echo 1 || echo 0)" 'BEGIN {
                cell = sprintf("%.0f ms %.2fx", m / 1e3, m / f)
                if (before) {
                    cell = cell sprintf(" %.2f", b / m)
                }
                printf " %22s", cell
            }'
    done
    echo
done
echo "each cell: the median, its ratio to the floor and, after the commit's, how many times as fast as it"
