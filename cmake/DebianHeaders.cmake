# Header-only libraries from Debian packages, usable by the native and the
# MinGW-w64 build alike. The cross compiler must never search /usr/include as a
# whole: glibc's headers there would shadow MinGW's. So each library gets a
# folder in the build tree that holds one link, to its own headers only.
#
#   korvex_debian_headers(TARGET korvex_cli11 PACKAGE libcli11-dev DIR CLI)
#
# makes the interface target korvex_cli11, through which <CLI/...> is found.
# Asking again for a target that exists is no error: it is there already.
function(korvex_debian_headers)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "TARGET;PACKAGE;DIR" "")
  if(TARGET ${arg_TARGET})
    return()
  endif()
  set(source /usr/include/${arg_DIR})
  if(NOT IS_DIRECTORY ${source})
    message(FATAL_ERROR "${source} is missing: install ${arg_PACKAGE} (tools/prerequisites.sh does)")
  endif()
  set(links ${CMAKE_BINARY_DIR}/debian-headers/${arg_TARGET})
  file(MAKE_DIRECTORY ${links})
  file(CREATE_LINK ${source} ${links}/${arg_DIR} SYMBOLIC)
  add_library(${arg_TARGET} INTERFACE)
  target_include_directories(${arg_TARGET} SYSTEM INTERFACE ${links})
endfunction()
