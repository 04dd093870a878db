# The program code as one static library per folder: vel_<folder>, built from
# that folder's sources, linking only the program libraries it names.
#
# vel_program_library(<target> <source>...) declares one; the folder then
# names what it uses with target_link_libraries. Once the whole tree has been
# read, vel_check_program_libraries() refuses the configuration when
#   - the program libraries' links form a cycle, or
#   - a folder includes a header of another program folder whose library it
#     does not link (directly or through what it links).
include_guard(GLOBAL)

function(vel_program_library target)
  add_library(${target} STATIC ${ARGN})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME folder)
  set_property(GLOBAL APPEND PROPERTY VEL_PROGRAM_LIBRARIES ${target})
  set_property(GLOBAL PROPERTY VEL_PROGRAM_FOLDER_OF_${target} ${folder})
  set_property(GLOBAL PROPERTY VEL_PROGRAM_LIBRARY_OF_${folder} ${target})
endfunction()

# The program libraries that `target` links itself.
function(vel_program_links_of target out)
  get_property(libraries GLOBAL PROPERTY VEL_PROGRAM_LIBRARIES)
  get_target_property(direct ${target} LINK_LIBRARIES)
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  set(links)
  foreach(item IN LISTS direct interface)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(item IN_LIST libraries AND NOT item IN_LIST links)
      list(APPEND links ${item})
    endif()
  endforeach()
  set(${out} ${links} PARENT_SCOPE)
endfunction()

# Depth-first walk from `target`; `path` is the chain of libraries that led
# here. Fails on the first library met again on its own chain.
function(vel_walk_program_links target path)
  if(target IN_LIST path)
    list(APPEND path ${target})
    list(JOIN path " -> " chain)
    message(FATAL_ERROR "The program libraries link in a cycle: ${chain}\n"
      "A folder may use another folder only when that folder does not use it, "
      "directly or through others.")
  endif()
  get_property(done GLOBAL PROPERTY VEL_PROGRAM_WALKED_${target} SET)
  if(done)
    return()
  endif()
  list(APPEND path ${target})
  vel_program_links_of(${target} links)
  foreach(link IN LISTS links)
    vel_walk_program_links(${link} "${path}")
  endforeach()
  set_property(GLOBAL PROPERTY VEL_PROGRAM_WALKED_${target} TRUE)
endfunction()

# Every program library that `target` reaches through its links, itself included.
function(vel_program_reach target out)
  set(reached ${target})
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    vel_program_links_of(${current} links)
    foreach(link IN LISTS links)
      if(NOT link IN_LIST reached)
        list(APPEND reached ${link})
        list(APPEND pending ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${reached} PARENT_SCOPE)
endfunction()

# The folder's own sources and headers may include headers of the program
# folders whose libraries it reaches, and no others.
function(vel_check_program_includes target)
  get_target_property(directory ${target} SOURCE_DIR)
  vel_program_reach(${target} reached)
  file(GLOB files ${directory}/*.h ${directory}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^#include \"[a-z_]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([a-z_]+)/.*" "\\1" folder "${line}")
      get_property(used GLOBAL PROPERTY VEL_PROGRAM_LIBRARY_OF_${folder})
      if(used AND NOT used IN_LIST reached)
        message(FATAL_ERROR "${file} includes a header of ${folder}/, but ${target} does "
          "not link ${used}. Name it in target_link_libraries of ${target} (if that "
          "makes no cycle), or leave the header out.")
      endif()
    endforeach()
  endforeach()
endfunction()

function(vel_check_program_libraries)
  get_property(libraries GLOBAL PROPERTY VEL_PROGRAM_LIBRARIES)
  foreach(target IN LISTS libraries)
    vel_walk_program_links(${target} "")
  endforeach()
  foreach(target IN LISTS libraries)
    vel_check_program_includes(${target})
  endforeach()
endfunction()
