# Shared by the toolchain files beside it, which set CMAKE_SYSTEM_PROCESSOR first: Debian's cross
# compilers for Linux on that processor (g++-PROCESSOR-linux-gnu) and its user-mode emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${CMAKE_SYSTEM_PROCESSOR}-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER ${CMAKE_SYSTEM_PROCESSOR}-linux-gnu-g++)

# Linked statically, the programs need none of the target's shared libraries at run time, so the
# emulator runs them without a target root file system.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
# No binfmt_misc is assumed: CTest and gtest_discover_tests start each test program through this.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${CMAKE_SYSTEM_PROCESSOR})

# Libraries, headers and packages come from the target's tree only, never the host's.
set(CMAKE_FIND_ROOT_PATH /usr/${CMAKE_SYSTEM_PROCESSOR}-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
