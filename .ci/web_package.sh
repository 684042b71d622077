#!/usr/bin/env bash
# The npm package as a user gets it, after the web workflow: lays it out in build/web/package,
# packs it with npm pack, installs the tarball into an empty folder, runs the example of its
# README there, runs the API's tests on the installed package against the native release
# programs, converts the bench listings with the installed bin/quorbel and compares the bytes
# with the native quorbel's, and runs this system's end-to-end tests on the installed programs
# (the web-launched preset). Installs npm where it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v npm >/dev/null; then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends npm
fi

echo "== web package: the release programs, the package and its tarball"
cmake --workflow --preset release >/dev/null
native=build/release
NODE_PATH=/usr/share/nodejs cmake --build --preset web --target web_package >/dev/null
version=$(node -p 'require("./build/web/package/package.json").version')
tarball=$PWD/build/web/quorbel-$version.tgz
rm -f "$tarball"
(cd build/web && npm pack --silent ./package >/dev/null)
[ -s "$tarball" ]

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
echo "== web package: npm install ./quorbel-$version.tgz into an empty folder"
cp "$tarball" "$scratch/"
(cd "$scratch" && npm install --offline --no-audit --no-fund --silent "./quorbel-$version.tgz")
installed=$scratch/node_modules/quorbel
[ -x "$scratch/node_modules/.bin/quorbel" ]

echo "== web package: the README's example"
sed -n '/^```js$/,/^```$/p' "$installed/README.md" | sed '1d;$d' >"$scratch/example.mjs"
output=$(cd "$scratch" && node example.mjs)
echo "$output"
# Each line the example prints is the one its comment shows, up to the comment's "...".
expected=$(sed -n 's|^ *console.log(.*// \(.*\)$|\1|p' "$scratch/example.mjs")
paste -d '\n' <(echo "$output") <(echo "$expected") | while IFS= read -r got && IFS= read -r shown; do
    case "$got" in
        "${shown%...}"*) ;;
        *) echo "the example printed \"$got\", not \"$shown\""; exit 1 ;;
    esac
done

echo "== web package: the API's tests on the installed package, against the native programs"
QUORBEL_PACKAGE=$installed QUORBEL_NATIVE_PROGRAMS=$native node --test web/tests/api.test.js \
    | tail -n 8

echo "== web package: the bench listings converted by the installed bin/quorbel"
# The listings' generator: the release build's where it holds the benchmark tools, as in .ci/run.
if [ -x "$native/bench/generate_listing" ]; then
    export QUORBEL_BENCH_BUILD=$native
else
    cmake --preset bench >/dev/null
    cmake --build --preset bench --target generate_listing >/dev/null
fi
source bench/common.sh
for listing in "$(generate decimal-100MB --megabytes=100)" \
    "$(generate wild-100MB --megabytes=100 "${wild[@]}")"; do
    "$native/quorbel" "$scratch/native.bin" <"$listing"
    "$scratch/node_modules/.bin/quorbel" "$scratch/node.bin" <"$listing"
    cmp "$scratch/native.bin" "$scratch/node.bin"
    cat "$listing" | "$scratch/node_modules/.bin/quorbel" "$scratch/piped.bin"
    cmp "$scratch/native.bin" "$scratch/piped.bin"
    echo "$listing: the same $(stat -c %s "$scratch/native.bin") bytes from a file and a pipe"
done

echo "== web package: the end-to-end tests on the installed programs"
cmake --preset web-launched -DQUORBEL_TEST_NODE_PACKAGE="$installed" >/dev/null
cmake --build --preset web-launched >/dev/null
ctest --preset web-launched | sed -n "/tests passed/,\$p"
