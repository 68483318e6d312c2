# Cross-compiling for Windows (i686). Use: cmake -S . -B build/windows-i686 -G Ninja \
#   -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-i686.cmake
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
