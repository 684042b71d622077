#!/usr/bin/env bash
# Builds the web build with Debian's emscripten and runs every one of its tests under Node (the
# web workflow), and converts the sample with the web build's quorbel; installs what the machine
# lacks, and prints the time it took. This system's end-to-end tests run on the programs of the
# installed package, in .ci/web_package.sh (`cmake --workflow --preset web-launched` runs them on
# the build's own).
set -euo pipefail
cd "$(dirname "$0")/.."

# As in .ci/run: the compilers and the tests at once as the cores this run may use, unless the
# caller has said.
cores=$(nproc)
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$cores}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$cores}

need=()
command -v em++ >/dev/null || need+=(emscripten)
command -v node >/dev/null || need+=(nodejs)
# GoogleTest is compiled for WebAssembly from these sources.
[ -e /usr/src/googletest/googletest/CMakeLists.txt ] || need+=(googletest)
command -v cmake >/dev/null || need+=(cmake)
command -v ninja >/dev/null || need+=(ninja-build)
command -v g++ >/dev/null || need+=(g++)
[ -e /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
if [ ${#need[@]} -gt 0 ]; then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${need[@]}"
fi

for preset in web; do
    echo "== $preset"
    start=$(date +%s)
    cmake --workflow --preset "$preset"
    echo "== $preset: $(($(date +%s) - start)) s"
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
node build/web/package/bin/quorbel.js "$scratch/sample.bin" <examples/sample.lst
cmp "$scratch/sample.bin" examples/sample.bin
echo "== web: the sample converts to examples/sample.bin under Node"
