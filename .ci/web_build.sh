#!/usr/bin/env bash
# Builds the web build with Debian's emscripten and runs every one of its tests under Node (the
# web workflow), installing emscripten and Node where they are missing; prints the time it took.
set -euo pipefail
cd "$(dirname "$0")/.."

need=()
command -v em++ >/dev/null || need+=(emscripten)
command -v node >/dev/null || need+=(nodejs)
# GoogleTest is compiled for WebAssembly from these sources.
[ -e /usr/src/googletest/googletest/CMakeLists.txt ] || need+=(googletest)
command -v cmake >/dev/null || need+=(cmake)
command -v ninja >/dev/null || need+=(ninja-build)
if [ ${#need[@]} -gt 0 ]; then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${need[@]}"
fi

echo "== web: the WebAssembly build and its tests under Node"
start=$(date +%s)
cmake --workflow --preset web
echo "== web: $(($(date +%s) - start)) s"
