# Checks that every #include follows the layers:
# - nothing in engine/ includes the game or the app;
# - engine/core/ includes only engine/core/ (it is the engine's ground floor);
# - a game folder includes only itself and the game folders before it in the layer order.
# The layer order is read from the README's "Game layers, lowest first:" line, so the order
# is written down once. A game folder missing from that line is a failure too: a new folder
# must be given its place.
#
# Run it from anywhere:  cmake -P cmake/CheckLayers.cmake
# CTest runs it on src/, and on a tree with planted back-edges to show that it catches them:
#   cmake -DSOURCE_DIR=<tree with engine/ and game/> [-DREADME=<file>] -P cmake/CheckLayers.cmake
# Every fault is printed as "<file>: includes \"<header>\": <why>"; the exit status is not 0
# when there is any.

cmake_minimum_required(VERSION 3.25)

get_filename_component(repo "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
if(NOT DEFINED SOURCE_DIR)
  set(SOURCE_DIR "${repo}/src")
endif()
if(NOT DEFINED README)
  set(README "${repo}/README.md")
endif()

# --- the layer order ---
file(STRINGS "${README}" order_line ENCODING UTF-8 REGEX "^Game layers, lowest first:")
if(NOT order_line)
  message(FATAL_ERROR "${README}: no line starting with 'Game layers, lowest first:' to read the layer order from")
endif()
string(REGEX MATCHALL "`[a-z]+`" layers "${order_line}")
string(REPLACE "`" "" layers "${layers}")
list(LENGTH layers layer_count)
if(layer_count EQUAL 0)
  message(FATAL_ERROR "${README}: the 'Game layers, lowest first:' line names no folder in backticks")
endif()

set(faults 0)
macro(fault file header why)
  file(RELATIVE_PATH shown "${SOURCE_DIR}/.." "${file}")
  message("${shown}: includes \"${header}\": ${why}")
  math(EXPR faults "${faults} + 1")
endmacro()

# The quoted includes of a file, in order.
function(quoted_includes file out)
  file(STRINGS "${file}" lines ENCODING UTF-8 REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  set(found "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" header "${line}")
    list(APPEND found "${header}")
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# --- the engine ---
file(GLOB_RECURSE engine_files "${SOURCE_DIR}/engine/*.h" "${SOURCE_DIR}/engine/*.cpp")
foreach(file IN LISTS engine_files)
  file(RELATIVE_PATH rel "${SOURCE_DIR}/engine" "${file}")
  string(REGEX MATCH "^[^/]+" room "${rel}")
  quoted_includes("${file}" headers)
  foreach(header IN LISTS headers)
    if(header MATCHES "^(game|app)/")
      fault("${file}" "${header}" "the engine knows nothing about the game")
    elseif(room STREQUAL "core" AND header MATCHES "^engine/" AND NOT header MATCHES "^engine/core/")
      fault("${file}" "${header}" "engine/core includes only engine/core")
    endif()
  endforeach()
endforeach()

# --- the game ---
file(GLOB_RECURSE game_files "${SOURCE_DIR}/game/*.h" "${SOURCE_DIR}/game/*.cpp")
foreach(file IN LISTS game_files)
  file(RELATIVE_PATH rel "${SOURCE_DIR}/game" "${file}")
  string(REGEX MATCH "^[^/]+" folder "${rel}")
  list(FIND layers "${folder}" own)
  if(own EQUAL -1)
    file(RELATIVE_PATH shown "${SOURCE_DIR}/.." "${file}")
    message("${shown}: game/${folder} is not in the layer order; give it its place on the README's 'Game layers' line")
    math(EXPR faults "${faults} + 1")
    continue()
  endif()
  quoted_includes("${file}" headers)
  foreach(header IN LISTS headers)
    if(header MATCHES "^app/")
      fault("${file}" "${header}" "the game does not include the app")
    elseif(header MATCHES "^game/([^/]+)/")
      set(target "${CMAKE_MATCH_1}")
      list(FIND layers "${target}" theirs)
      if(theirs EQUAL -1)
        fault("${file}" "${header}" "game/${target} is not in the layer order")
      elseif(theirs GREATER own)
        fault("${file}" "${header}" "game/${target} comes after game/${folder} in the layer order")
      endif()
    endif()
  endforeach()
endforeach()

list(LENGTH engine_files engine_count)
list(LENGTH game_files game_count)
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) break the layers")
endif()
message("layers: ${engine_count} engine and ${game_count} game files follow the order ${layers}")
