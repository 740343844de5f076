# The libraries that `korvex import` reads sheets with: minizip (the .xlsx
# container) on zlib, pugixml (its XML) and libcsv (the tab-separated export).
# Only the tool links them; the plug-in never does.
#
# Natively they are Debian's packages. For Windows they are compiled here from
# Debian's source packages, which tools/prerequisites.sh unpacks into
# build/deps/, against Debian's zlib for MinGW-w64 (libz-mingw-w64-dev),
# linked in statically so that korvex.exe stays one file.
#
# Makes the interface target korvex_import_libraries.
add_library(korvex_import_libraries INTERFACE)

if(WIN32)
  set(KORVEX_DEPS_DIR ${PROJECT_SOURCE_DIR}/build/deps CACHE PATH
      "Where tools/prerequisites.sh unpacked the source packages of minizip, pugixml and libcsv")
  foreach(package minizip pugixml libcsv)
    if(NOT EXISTS ${KORVEX_DEPS_DIR}/${package}/.korvex-unpacked)
      message(FATAL_ERROR "${KORVEX_DEPS_DIR}/${package} is missing: run tools/prerequisites.sh")
    endif()
  endforeach()
  find_library(KORVEX_ZLIB NAMES libz.a REQUIRED)

  # Their own code, their own warnings: not the project's to fix.
  set(minizip ${KORVEX_DEPS_DIR}/minizip)
  add_library(korvex_minizip STATIC ${minizip}/unzip.c ${minizip}/ioapi.c)
  target_include_directories(korvex_minizip SYSTEM PUBLIC ${minizip})
  target_link_libraries(korvex_minizip PUBLIC ${KORVEX_ZLIB})
  target_compile_options(korvex_minizip PRIVATE -w)

  set(pugixml ${KORVEX_DEPS_DIR}/pugixml/src)
  add_library(korvex_pugixml STATIC ${pugixml}/pugixml.cpp)
  target_include_directories(korvex_pugixml SYSTEM PUBLIC ${pugixml})
  target_compile_options(korvex_pugixml PRIVATE -w)

  set(libcsv ${KORVEX_DEPS_DIR}/libcsv)
  add_library(korvex_libcsv STATIC ${libcsv}/libcsv.c)
  target_include_directories(korvex_libcsv SYSTEM PUBLIC ${libcsv})
  target_compile_options(korvex_libcsv PRIVATE -w)

  target_link_libraries(korvex_import_libraries INTERFACE korvex_minizip korvex_pugixml korvex_libcsv)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
  find_package(pugixml REQUIRED CONFIG)
  find_package(ZLIB REQUIRED)
  find_path(KORVEX_LIBCSV_INCLUDE csv.h REQUIRED)
  find_library(KORVEX_LIBCSV NAMES csv REQUIRED)
  target_include_directories(korvex_import_libraries SYSTEM INTERFACE ${KORVEX_LIBCSV_INCLUDE})
  target_link_libraries(korvex_import_libraries INTERFACE
    PkgConfig::MINIZIP pugixml::pugixml ZLIB::ZLIB ${KORVEX_LIBCSV})
endif()
