# WebAssembly from Debian's emscripten (3.1.6 or newer), its programs and tests run under Node.
# emscripten's own tools need NODE_PATH to name the folder of Debian's Node modules (acorn);
# the presets set it.
set(QUORBEL_EMSCRIPTEN_TOOLCHAIN /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
    CACHE FILEPATH "emscripten's own CMake toolchain file")

# The loader of this emscripten's output takes Node's global fetch, where Node has one, for
# the way to load the WebAssembly file, which fails for a file name; without it the loader
# reads the file. CTest and gtest_discover_tests start each program through this.
find_program(QUORBEL_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${QUORBEL_NODE} --no-experimental-fetch)

include(${QUORBEL_EMSCRIPTEN_TOOLCHAIN})
