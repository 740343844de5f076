# The release files of the Windows build, in dist/ of the build folder
# (tools/build.sh copies them to the repository's dist/): the plug-in's zip
# with its SHA-256 and the host's plug-in-list entry, and the korvex tool's
# own zip. tools/package.py writes them; the tests read them where they lie.
find_package(Python3 COMPONENTS Interpreter REQUIRED)

set(KORVEX_DIST_DIR ${CMAKE_BINARY_DIR}/dist)
set(KORVEX_PLUGIN_ZIP ${KORVEX_DIST_DIR}/Korvex-${PROJECT_VERSION}-x64.zip)
set(KORVEX_PLUGIN_LIST_ENTRY ${KORVEX_DIST_DIR}/Korvex-${PROJECT_VERSION}-x64.plugin-list.json)
set(KORVEX_TOOL_ZIP ${KORVEX_DIST_DIR}/korvex-${PROJECT_VERSION}-x64-cli.zip)

add_custom_command(
  OUTPUT ${KORVEX_PLUGIN_ZIP} ${KORVEX_PLUGIN_ZIP}.sha256 ${KORVEX_PLUGIN_LIST_ENTRY}
         ${KORVEX_TOOL_ZIP} ${KORVEX_TOOL_ZIP}.sha256
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/package.py
          --version ${PROJECT_VERSION}
          --dll $<TARGET_FILE:Korvex> --tool $<TARGET_FILE:korvex> --licence ${PROJECT_SOURCE_DIR}/LICENSE
          --plugin-zip ${KORVEX_PLUGIN_ZIP} --plugin-list-entry ${KORVEX_PLUGIN_LIST_ENTRY}
          --tool-zip ${KORVEX_TOOL_ZIP}
          --homepage ${PROJECT_HOMEPAGE_URL} --author ${KORVEX_AUTHOR} --description ${PROJECT_DESCRIPTION}
  DEPENDS Korvex korvex ${PROJECT_SOURCE_DIR}/tools/package.py ${PROJECT_SOURCE_DIR}/LICENSE
  COMMENT "Packing the release files into ${KORVEX_DIST_DIR}"
  VERBATIM)
add_custom_target(korvex_dist ALL
  DEPENDS ${KORVEX_PLUGIN_ZIP} ${KORVEX_PLUGIN_LIST_ENTRY} ${KORVEX_TOOL_ZIP})
