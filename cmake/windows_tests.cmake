# The tests of the Windows cross build; tests/CMakeLists.txt includes this
# file instead of finding GoogleTest when WIN32 is set. GoogleTest is built
# for the cross target from Debian's sources. The test folders register
# their program-logic tests with vel_add_gtest, which runs each executable as
# one test under Wine (Wine starts once per executable, not once per case);
# tests/windows holds the tests that only Windows can answer.
include_guard(GLOBAL)

set(VEL_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
  "GoogleTest's sources (Debian's googletest package)")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${VEL_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# A test of tests/windows: the executable under Wine, from its build folder.
function(vel_add_windows_test name target)
  add_test(NAME ${name} COMMAND ${target} ${ARGN}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endfunction()
