# The build's asset folder (<build>/assets) is a copy of the source assets, refreshed on
# every build, so the executable, the tests and the benchmarks all find `assets/` next to
# themselves or one level up. Fonts from Debian packages are added to it later by the
# rendering code's needs; they are never committed.
set(ICEFALL_BUILD_ASSETS "${CMAKE_BINARY_DIR}/assets")
add_custom_target(icefall_assets ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/assets" "${ICEFALL_BUILD_ASSETS}"
  COMMENT "Copying assets into the build folder"
  VERBATIM)
