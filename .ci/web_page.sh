#!/usr/bin/env bash
# Builds the type-in page in build/web/site (with the web preset's module) and its zip, and runs
# its tests in headless Chromium on the site unpacked from the zip, against the native release
# programs: installs Chromium, Node and emscripten where they are missing; npm installs the pinned
# packages, which download no browser.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS

need=()
command -v chromium >/dev/null || need+=(chromium)
command -v node >/dev/null || need+=(nodejs)
command -v npm >/dev/null || need+=(npm)
command -v emcc >/dev/null || need+=(emscripten)
if [ ${#need[@]} -gt 0 ]; then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${need[@]}"
fi
export PUPPETEER_SKIP_DOWNLOAD=1

echo "== the type-in page"
[ -x build/release/quorbel-check ] || { cmake --preset release && cmake --build --preset release; }
cmake --preset web >/dev/null
cmake --build --preset web --target quorbel-site
version=$(sed -n 's/^project(quorbel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
# The tests open the site as a user does, unpacked from its zip.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
(cd "$unpacked" && cmake -E tar xf "$OLDPWD/build/web/quorbel-$version-web.zip")
[ -f "$unpacked/quorbel-$version-web/index.html" ]
(cd web/page && QUORBEL_NATIVE="$PWD/../../build/release" QUORBEL_SITE="$unpacked/quorbel-$version-web" \
    node --test test/*.test.mjs)
echo "the type-in page built and tested in $((SECONDS - start)) s"
