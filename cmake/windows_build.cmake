# The Windows cross build: everything of vel that does not need Qt, built
# with mingw-w64 (CMakePresets.json, cmake/mingw-w64-*.cmake) and tested
# under Wine (scripts/test-windows). The top CMakeLists.txt includes this
# file first when WIN32 is set.
#
# Each folder says itself what it builds on Windows: the Windows twins of
# its sources under if(WIN32), and the parts that need Qt, libzip, SQLCipher
# or X11 under if(NOT WIN32). Nothing here changes CMake's own commands.
include_guard(GLOBAL)

# <windows.h> without its rarely used parts and without min/max macros.
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX)
