# Cross-compiling for 32-bit Windows with mingw-w64 (the deliverables were
# 32-bit programs). This machine has no 32-bit Wine: the i686 build is
# compiled and linked, not run.
set(VEL_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
