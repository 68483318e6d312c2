# Cross-compiling for Windows (x86_64). Use: cmake -S . -B build/windows-x86_64 -G Ninja \
#   -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-x86_64.cmake
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
