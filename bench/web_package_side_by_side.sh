#!/usr/bin/env bash
# The web build's figures beside the native release build's, in one run: builds both, packs the
# npm package and installs it into build/web-bench, then on the 100 MB decimal and wild listings
# of the bench (under build/bench-data) it times, alternately, RUNS conversions of the native
# quorbel and of the installed bin/quorbel under Node, from the file as standard input, and
# prints the median wall times and their ratio; then RUNS rounds of the API's convert() on the
# listing held in memory beside the native quorbel on the same bytes from the file, with the
# medians, their ratio and convert()'s first round apart. Last, it pushes the 1 GB decimal
# listing through convertStream() in chunks of 1 MiB and prints the largest WebAssembly memory
# that the module held, having compared the bytes with the native quorbel's.
#
#     bench/web_package_side_by_side.sh [RUNS]        RUNS defaults to 7
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-7}
cmake --workflow --preset release >/dev/null
NODE_PATH=/usr/share/nodejs cmake --build --preset web --target web_package >/dev/null
cmake --preset bench >/dev/null
cmake --build --preset bench --target generate_listing >/dev/null
source bench/common.sh
native=$PWD/build/release/quorbel

version=$(node -p 'require("./build/web/package/package.json").version')
installed=build/web-bench
rm -rf "$installed"
mkdir -p "$installed"
(cd build/web && npm pack --silent ./package >/dev/null)
mv "build/web/quorbel-$version.tgz" "$installed/"
(cd "$installed" && npm install --offline --no-audit --no-fund --silent "./quorbel-$version.tgz")
node_quorbel=$installed/node_modules/.bin/quorbel

echo "$(nproc) cores, Node $(node --version), $(date -u +%FT%TZ)"
printf '%-18s %12s %12s %7s\n' listing "native ms" "node ms" ratio
for name in decimal-100MB wild-100MB; do
    if [ $name = decimal-100MB ]; then
        listing=$(generate $name --megabytes=100)
    else
        listing=$(generate $name --megabytes=100 "${wild[@]}")
    fi
    native_times=""
    node_times=""
    wall_time "$native" "$listing" >/dev/null
    wall_time "$node_quorbel" "$listing" >/dev/null
    for ((i = 0; i < runs; i++)); do
        native_times+="$(wall_time "$native" "$listing")"$'\n'
        node_times+="$(wall_time "$node_quorbel" "$listing")"$'\n'
    done
    n=$(printf %s "$native_times" | median)
    w=$(printf %s "$node_times" | median)
    awk -v l="$name" -v n="$n" -v w="$w" 'BEGIN { printf "%-18s %12.0f %12.0f %7.2f\n", l, n / 1000, w / 1000, w / n }'
done

printf '\n%-18s %12s %12s %7s %14s\n' listing "native ms" "convert ms" ratio "first convert"
for name in decimal-100MB wild-100MB; do
    read -r c n ratio first < <(node bench/web_convert.mjs memory "$installed/node_modules/quorbel" \
        "$native" "$data/$name.lst" "$runs")
    printf '%-18s %12s %12s %7s %14s\n' "$name" "$n" "$c" "$ratio" "$first"
done

listing=$(generate decimal-1GB --megabytes=1000)
read -r mib bytes < <(node bench/web_convert.mjs stream "$installed/node_modules/quorbel" "$native" \
    "$listing")
echo
echo "convertStream on decimal-1GB ($bytes bytes in chunks of 1 MiB): at most $mib MiB of WebAssembly memory, the native quorbel's bytes"
