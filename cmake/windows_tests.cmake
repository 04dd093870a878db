# The tests of the Windows cross build (see cmake/windows_build.cmake);
# tests/CMakeLists.txt includes this file instead of finding GoogleTest when
# WIN32 is set.
#
# GoogleTest is built for the cross target from Debian's sources. The test
# folders are read as they are, and what they register is sorted by target
# once the whole tree has been read (vel_windows_choose_tests):
#
# - A program-logic test runs under Wine: a test executable that links only
#   program code (vel_program, ftp_program), the fake runtime
#   (vel_fake_runtime) and GoogleTest, directly or through libraries of the
#   test folders that link only these. Each such executable is one ctest
#   test, named by its folder's test prefix and the target, so that Wine
#   starts once per executable rather than once per case.
# - Every other target of the test folders stays out of the build and every
#   other test is left unregistered (the Qt runtime's tests, end-to-end
#   tests, the Linux launcher's tests).
# - tests/windows holds the tests that only Windows can answer; they
#   register themselves with vel_add_windows_test.
#
# So that no folder needs a line for Windows, gtest_discover_tests, add_test
# and set_tests_properties are stood in for here: while the folders are read
# they only record what was asked, and the choice replays it.
include_guard(GLOBAL)

set(VEL_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
  "GoogleTest's sources (Debian's googletest package)")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${VEL_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
include(GoogleTest)

# The choice runs at the end of the top directory, so what it needs is kept
# where every scope sees it.
set_property(GLOBAL PROPERTY VEL_PROGRAM_LOGIC_LINKS vel_program ftp_program vel_fake_runtime
  vel_browser vel_plugins vel_friends vel_handoff_receiving vel_tools vel_updater vel_download vel_main_window
  GTest::gtest GTest::gtest_main GTest::gmock GTest::gmock_main)
set_property(GLOBAL PROPERTY VEL_TEST_FOLDERS ${CMAKE_CURRENT_SOURCE_DIR})

# ---------------------------------------------------------------------------
# Recording.

# The arguments of the calling function from index `first` on (it has
# `count`), each in brackets so that a replay gives them back exactly,
# semicolons included. A macro, so that it reads the caller's ARGV<n>.
macro(vel_bracketed_arguments out first count)
  set(${out} "")
  if(${count} GREATER ${first})
    math(EXPR vel_last_argument "${count} - 1")
    foreach(vel_index RANGE ${first} ${vel_last_argument})
      string(APPEND ${out} " [==[${ARGV${vel_index}}]==]")
    endforeach()
  endif()
endmacro()

function(gtest_discover_tests target)
  set(prefix "")
  set(extra "")
  set(properties "")
  set(workingDirectory ${CMAKE_CURRENT_BINARY_DIR})
  set(keyword "")
  math(EXPR last "${ARGC} - 1")
  if(last GREATER_EQUAL 1)
    foreach(index RANGE 1 ${last})
      set(argument "${ARGV${index}}")
      if(argument MATCHES "^(TEST_PREFIX|TEST_SUFFIX|EXTRA_ARGS|WORKING_DIRECTORY|PROPERTIES|TEST_LIST|DISCOVERY_TIMEOUT|DISCOVERY_MODE|XML_OUTPUT_DIR|NO_PRETTY_TYPES|NO_PRETTY_VALUES|TEST_FILTER)$")
        set(keyword ${argument})
      elseif(keyword STREQUAL "TEST_PREFIX")
        set(prefix "${argument}")
      elseif(keyword STREQUAL "WORKING_DIRECTORY")
        set(workingDirectory "${argument}")
      elseif(keyword STREQUAL "EXTRA_ARGS")
        string(APPEND extra " [==[${argument}]==]")
      elseif(keyword STREQUAL "PROPERTIES")
        string(APPEND properties " [==[${argument}]==]")
      endif()
    endforeach()
  endif()
  set(name "${prefix}${target}")
  set_property(GLOBAL APPEND PROPERTY VEL_RECORDED_TESTS "${name}")
  set_property(GLOBAL PROPERTY VEL_TEST_TARGET_${name} ${target})
  set_property(GLOBAL PROPERTY VEL_TEST_CODE_${name}
    "_add_test(NAME [==[${name}]==] COMMAND ${target}${extra} WORKING_DIRECTORY [==[${workingDirectory}]==])")
  if(properties)
    set_property(GLOBAL APPEND PROPERTY VEL_TEST_PROPERTY_CALLS "${name}")
    set_property(GLOBAL PROPERTY VEL_TEST_PROPERTIES_${name} "${properties}")
  endif()
endfunction()

function(add_test)
  if(ARGV0 STREQUAL "NAME")
    set(name "${ARGV1}")
    list(FIND ARGV COMMAND commandAt)
    math(EXPR commandAt "${commandAt} + 1")
    set(command "${ARGV${commandAt}}")
    vel_bracketed_arguments(arguments 0 ${ARGC})
    if(NOT "WORKING_DIRECTORY" IN_LIST ARGV)
      string(APPEND arguments " WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==]")
    endif()
  else()
    set(name "${ARGV0}")
    set(command "${ARGV1}")
    vel_bracketed_arguments(arguments 0 ${ARGC})
  endif()
  set_property(GLOBAL APPEND PROPERTY VEL_RECORDED_TESTS "${name}")
  set_property(GLOBAL PROPERTY VEL_TEST_TARGET_${name} "${command}")
  set_property(GLOBAL PROPERTY VEL_TEST_CODE_${name} "_add_test(${arguments})")
endfunction()

function(set_tests_properties)
  list(FIND ARGV PROPERTIES propertiesAt)
  if(propertiesAt LESS 1)
    return()
  endif()
  math(EXPR lastName "${propertiesAt} - 1")
  math(EXPR firstProperty "${propertiesAt} + 1")
  vel_bracketed_arguments(properties ${firstProperty} ${ARGC})
  foreach(index RANGE 0 ${lastName})
    set(name "${ARGV${index}}")
    set_property(GLOBAL APPEND PROPERTY VEL_TEST_PROPERTY_CALLS "${name}")
    get_property(earlier GLOBAL PROPERTY VEL_TEST_PROPERTIES_${name})
    set_property(GLOBAL PROPERTY VEL_TEST_PROPERTIES_${name} "${earlier}${properties}")
  endforeach()
endfunction()

# A test of tests/windows: the executable under Wine, from its build folder.
function(vel_add_windows_test name target)
  _add_test(NAME ${name} COMMAND ${target} ${ARGN}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  _set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endfunction()

# ---------------------------------------------------------------------------
# Choosing.

function(vel_in_folder path folder out)
  cmake_path(IS_PREFIX folder "${path}" NORMALIZE inside)
  set(${out} ${inside} PARENT_SCOPE)
endfunction()

# Whether the target links only program code, the fake runtime and
# GoogleTest, directly or through libraries of the test folders.
function(vel_is_program_logic target out)
  get_property(allowed GLOBAL PROPERTY VEL_PROGRAM_LOGIC_LINKS)
  get_property(testFolders GLOBAL PROPERTY VEL_TEST_FOLDERS)
  vel_links_of(${target} links)
  set(logic TRUE)
  foreach(item IN LISTS links)
    if(item IN_LIST allowed)
      continue()
    endif()
    set(helper FALSE)
    if(TARGET ${item})
      get_target_property(directory ${item} SOURCE_DIR)
      get_target_property(imported ${item} IMPORTED)
      if(directory AND NOT imported)
        vel_in_folder("${directory}" "${testFolders}" helper)
      endif()
    endif()
    if(helper)
      vel_is_program_logic(${item} helper)
    endif()
    if(NOT helper)
      set(logic FALSE)
      break()
    endif()
  endforeach()
  set(${out} ${logic} PARENT_SCOPE)
endfunction()

function(vel_chosen_test name out)
  get_property(target GLOBAL PROPERTY VEL_TEST_TARGET_${name})
  set(chosen FALSE)
  if(TARGET "${target}")
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      vel_is_program_logic(${target} chosen)
    endif()
  endif()
  set(${out} ${chosen} PARENT_SCOPE)
endfunction()

function(vel_windows_choose_tests)
  get_property(names GLOBAL PROPERTY VEL_RECORDED_TESTS)
  get_property(propertyCalls GLOBAL PROPERTY VEL_TEST_PROPERTY_CALLS)
  set(chosenTargets)
  foreach(name IN LISTS names)
    vel_chosen_test("${name}" chosen)
    if(NOT chosen)
      continue()
    endif()
    get_property(code GLOBAL PROPERTY VEL_TEST_CODE_${name})
    cmake_language(EVAL CODE "${code}")
    if("${name}" IN_LIST propertyCalls)
      get_property(properties GLOBAL PROPERTY VEL_TEST_PROPERTIES_${name})
      cmake_language(EVAL CODE "_set_tests_properties([==[${name}]==] PROPERTIES${properties})")
    endif()
    get_property(target GLOBAL PROPERTY VEL_TEST_TARGET_${name})
    list(APPEND chosenTargets ${target})
  endforeach()
  # The rest of the test folders is built only where a chosen test needs it.
  get_property(testFolders GLOBAL PROPERTY VEL_TEST_FOLDERS)
  vel_targets_below(${testFolders} targets)
  foreach(target IN LISTS targets)
    get_target_property(directory ${target} SOURCE_DIR)
    vel_in_folder("${directory}" "${testFolders}/windows" windowsTest)
    if(NOT windowsTest AND NOT target IN_LIST chosenTargets)
      set_property(TARGET ${target} PROPERTY EXCLUDE_FROM_ALL TRUE)
    endif()
  endforeach()
endfunction()
