# Precompiled headers: the standard library and the JSON library are parsed once per kind of
# target instead of in every one of ~400 files (nlohmann/json alone is most of a small file's
# compile time). Only outside headers go in, so a project file that forgets an include of its
# own still fails to build. ICEFALL_PCH=OFF builds without them, to check a file's includes.
option(ICEFALL_PCH "Precompile the standard and JSON headers" ON)

set(ICEFALL_PCH_HEADERS
  <algorithm> <array> <chrono> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <exception>
  <filesystem> <fstream> <functional> <limits> <map> <memory> <optional> <set> <sstream>
  <stdexcept> <string> <string_view> <unordered_map> <utility> <variant> <vector>
  <nlohmann/json.hpp>)

# The first target of a group compiles the header; the others of the group, built with the
# same flags, reuse it.
function(icefall_precompile target group)
  if(NOT ICEFALL_PCH)
    return()
  endif()
  get_property(first GLOBAL PROPERTY "ICEFALL_PCH_${group}")
  if(first)
    target_precompile_headers(${target} REUSE_FROM ${first})
  else()
    target_precompile_headers(${target} PRIVATE ${ICEFALL_PCH_HEADERS} ${ARGN})
    set_property(GLOBAL PROPERTY "ICEFALL_PCH_${group}" ${target})
  endif()
endfunction()
