# The build's asset folder (<build>/assets) is a copy of the source assets, refreshed on
# every build, so the executable, the tests and the benchmarks all find `assets/` next to
# themselves or one level up. Fonts from Debian packages are added to it (fonts/); they are
# never committed.
set(ICEFALL_BUILD_ASSETS "${CMAKE_BINARY_DIR}/assets")

# Latin text in Andika (fonts-sil-andika), Japanese in M+ (fonts-mplus).
set(ICEFALL_FONT_FILES
  /usr/share/fonts/truetype/andika/Andika-Regular.ttf
  /usr/share/fonts/truetype/andika/Andika-Bold.ttf
  /usr/share/fonts/opentype/mplus/Mplus1-Regular.otf
  /usr/share/fonts/opentype/mplus/Mplus1-Bold.otf)
set(ICEFALL_FONT_COMMANDS "")
foreach(font ${ICEFALL_FONT_FILES})
  if(EXISTS "${font}")
    list(APPEND ICEFALL_FONT_COMMANDS COMMAND ${CMAKE_COMMAND} -E copy_if_different "${font}" "${ICEFALL_BUILD_ASSETS}/fonts/")
  else()
    message(WARNING "Font ${font} is missing: run scripts/install-deps (fonts-sil-andika, fonts-mplus); "
                    "text will fail to draw with an error naming it")
  endif()
endforeach()

add_custom_target(icefall_assets ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/assets" "${ICEFALL_BUILD_ASSETS}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${ICEFALL_BUILD_ASSETS}/fonts"
  ${ICEFALL_FONT_COMMANDS}
  COMMENT "Copying assets and fonts into the build folder"
  VERBATIM)
