# Cross-compiling for 64-bit Windows with mingw-w64; the results run under
# wine64, which CMake and ctest use to run them (test discovery, tests).
set(VEL_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)

find_program(VEL_WINE64 wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT VEL_WINE64)
  find_program(VEL_WINE64 wine64)
endif()
if(VEL_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VEL_WINE64})
endif()
