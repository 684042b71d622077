# 64-bit Windows from Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix), its programs and tests run
# under Wine (wine64).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Linked statically, the programs need no DLL of the compiler's (libstdc++, libgcc, winpthread),
# only those that every Windows has.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Debian puts wine64 beside its other Wine programs, not on PATH. Wine keeps its state in a
# prefix of its own, here one in the build folder, made at the first start; it names files on
# this system in the encoding of the locale, which UTF-8 keeps whole; and its noise on standard
# error would reach the tests' expectations.
find_program(QUORBEL_WINE wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(QUORBEL_WINE wine64)
find_program(QUORBEL_WINESERVER wineserver PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(QUORBEL_WINESERVER wineserver)
set(QUORBEL_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(CMAKE_CROSSCOMPILING_EMULATOR
    env LC_ALL=C.UTF-8 WINEPREFIX=${QUORBEL_WINE_PREFIX} WINEDEBUG=-all ${QUORBEL_WINE})

# Libraries, headers and packages come from the target's tree only, never the host's.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
