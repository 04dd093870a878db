# The Windows cross build: everything of vel that does not need Qt, built
# with mingw-w64 (CMakePresets.json, cmake/mingw-w64-*.cmake) and tested
# under Wine (scripts/test-windows). The top CMakeLists.txt includes this
# file first when WIN32 is set.
#
# The folders are read by the same CMakeLists.txt files as on Linux; the Qt
# runtime and the companion site are left out where they are added. The rest
# is sorted by target once the whole tree has been read
# (vel_windows_sort_targets, run at the end of the top directory):
#
# - A source x.cpp that has a Windows twin x_win.cpp beside it gives way to
#   the twin, in whichever target lists it (velcore's POSIX files, the fake
#   runtime's iconv conversion). A folder's list names the POSIX file; the
#   twin needs no list of its own.
# - A target that links something this build does not have (a Qt or
#   pkg-config target, a library that only the Linux build defines) is
#   Linux-only: it stays out of the build, and its links and definitions are
#   dropped so that nothing looks for what is missing, as is a dependency on
#   a target that only the Linux build defines.
# - find_package never stops the configuration here: a package that the
#   cross tree lacks (Qt) leaves its users Linux-only.
#
# cmake/windows_tests.cmake does the same for the test folders and chooses
# the tests that run under Wine.
include_guard(GLOBAL)

# <windows.h> without its rarely used parts and without min/max macros.
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX)

# A package that the cross tree lacks is no error here; see above.
macro(find_package vel_package)
  set(vel_find_package_arguments ${ARGN})
  list(REMOVE_ITEM vel_find_package_arguments REQUIRED)
  _find_package(${vel_package} ${vel_find_package_arguments} QUIET)
endmacro()

# A dependency on a target that only the Linux build defines (the companion
# site) is dropped; the others are added once the whole tree has been read.
function(add_dependencies target)
  set_property(GLOBAL APPEND PROPERTY VEL_DEPENDING_TARGETS ${target})
  set_property(GLOBAL APPEND PROPERTY VEL_DEPENDENCIES_${target} ${ARGN})
endfunction()

function(vel_add_recorded_dependencies)
  get_property(targets GLOBAL PROPERTY VEL_DEPENDING_TARGETS)
  list(REMOVE_DUPLICATES targets)
  foreach(target IN LISTS targets)
    get_property(dependencies GLOBAL PROPERTY VEL_DEPENDENCIES_${target})
    foreach(dependency IN LISTS dependencies)
      if(TARGET ${dependency})
        _add_dependencies(${target} ${dependency})
      endif()
    endforeach()
  endforeach()
endfunction()

# Every target that the folders below `directory` define.
function(vel_targets_below directory out)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    vel_targets_below(${subdirectory} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The targets that `target` links, directly or through its interface, with
# $<LINK_ONLY:...> unwrapped.
function(vel_links_of target out)
  get_target_property(type ${target} TYPE)
  set(links)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direct ${target} LINK_LIBRARIES)
    if(direct)
      list(APPEND links ${direct})
    endif()
  endif()
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  if(interface)
    list(APPEND links ${interface})
  endif()
  list(TRANSFORM links REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1")
  list(REMOVE_DUPLICATES links)
  set(${out} ${links} PARENT_SCOPE)
endfunction()

# Whether one link item is there in this build.
function(vel_link_item_present item out)
  set(present TRUE)
  if(TARGET ${item})
    get_target_property(aliased ${item} ALIASED_TARGET)
    get_target_property(imported ${item} IMPORTED)
    if(aliased)
      vel_buildable(${aliased} present)
    elseif(NOT imported)
      vel_buildable(${item} present)
    endif()
  elseif(item MATCHES "::")
    set(present FALSE)  # an imported target that only the Linux build has
  elseif(item MATCHES "^(-|\\$<)" OR IS_ABSOLUTE "${item}")
    # A linker flag, a generator expression or a file: taken as it is.
  else()
    string(MAKE_C_IDENTIFIER "VEL_CROSS_LIBRARY_${item}" variable)
    find_library(${variable} NAMES ${item})
    if(NOT ${variable})
      set(present FALSE)  # a library that only the Linux build defines
    endif()
  endif()
  set(${out} ${present} PARENT_SCOPE)
endfunction()

# Whether everything the target links, down to the last library, is there in
# this build. Remembered per target.
function(vel_buildable target out)
  get_property(known GLOBAL PROPERTY VEL_BUILDABLE_${target} SET)
  if(NOT known)
    set_property(GLOBAL PROPERTY VEL_BUILDABLE_${target} TRUE)  # ends cycles
    vel_links_of(${target} links)
    set(buildable TRUE)
    foreach(item IN LISTS links)
      vel_link_item_present("${item}" present)
      if(NOT present)
        set(buildable FALSE)
        break()
      endif()
    endforeach()
    set_property(GLOBAL PROPERTY VEL_BUILDABLE_${target} ${buildable})
  endif()
  get_property(buildable GLOBAL PROPERTY VEL_BUILDABLE_${target})
  set(${out} ${buildable} PARENT_SCOPE)
endfunction()

# x.cpp gives way to x_win.cpp where that exists.
function(vel_use_windows_twins target)
  get_target_property(sources ${target} SOURCES)
  if(NOT sources)
    return()
  endif()
  get_target_property(directory ${target} SOURCE_DIR)
  set(chosen)
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<" OR NOT source MATCHES "\\.cpp$")
      list(APPEND chosen "${source}")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${directory} OUTPUT_VARIABLE path)
    string(REGEX REPLACE "\\.cpp$" "_win.cpp" twin "${path}")
    if(EXISTS "${twin}")
      list(APPEND chosen "${twin}")
    else()
      list(APPEND chosen "${path}")
    endif()
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES "${chosen}")
endfunction()

# Leaves a Linux-only target out of the build, without the links and
# definitions that name what this build lacks.
function(vel_leave_out target)
  set_property(TARGET ${target} PROPERTY EXCLUDE_FROM_ALL TRUE)
  foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES
                   COMPILE_DEFINITIONS AUTOMOC AUTOUIC AUTORCC)
    set_property(TARGET ${target} PROPERTY ${property} "")
  endforeach()
endfunction()

function(vel_windows_sort_targets)
  vel_add_recorded_dependencies()
  if(COMMAND vel_windows_choose_tests)
    vel_windows_choose_tests()
  endif()
  vel_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      vel_buildable(${target} buildable)
      if(buildable)
        vel_use_windows_twins(${target})
      else()
        vel_leave_out(${target})
      endif()
    endif()
  endforeach()
endfunction()

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL vel_windows_sort_targets)
