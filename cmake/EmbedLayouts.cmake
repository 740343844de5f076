# Writes the built-in layout files into one C++ source, as text, with an index of each
# definition's class, version, subversion and message codes, so that a document is
# recognised without reading any of them. Runs on the build machine in script mode, for the
# native and the cross build alike:
#   cmake -DLAYOUT_DIR=<catalogue/layouts> -DOUTPUT=<file.cpp> -P EmbedLayouts.cmake
# Stops the build on a file whose head is not what the index needs, a file not named after
# its class, or two definitions that answer to the same code, version and subversion.
cmake_minimum_required(VERSION 3.25)
foreach(var LAYOUT_DIR OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

file(GLOB files RELATIVE "${LAYOUT_DIR}" "${LAYOUT_DIR}/*.layout")
# Registry order: ascending class name by character code, as the file names give it.
list(SORT files COMPARE STRING)
if(NOT files)
  message(FATAL_ERROR "${LAYOUT_DIR}: no .layout files")
endif()

set(out "// Written by cmake/EmbedLayouts.cmake from catalogue/layouts/ at build time.\n")
string(APPEND out "#include \"catalogue/BuiltinLayouts.h\"\n\nnamespace korvex::builtin {\n\nnamespace {\n\n")
set(table "")
set(index 0)
set(seen_triples "")
string(REPEAT "\\\\x.." 32 line_of_escapes)
foreach(name IN LISTS files)
  set(path "${LAYOUT_DIR}/${name}")
  # The head: every line before the first record line.
  file(STRINGS "${path}" lines)
  set(head_standaard "")
  set(head_versie "")
  set(head_subversie "")
  set(head_codes "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*record[ \t]")
      break()
    elseif(line MATCHES "^[ \t]*(standaard|versie|subversie|codes)[ \t]+(.*[^ \t\r])[ \t\r]*$")
      set(head_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
    endif()
  endforeach()
  if(NOT head_standaard MATCHES "^[A-Z][A-Z][A-Z]?[0-9][0-9][0-9]$" OR
     NOT head_versie MATCHES "^[0-9][0-9]$" OR NOT head_subversie MATCHES "^[0-9][0-9]$" OR
     head_codes STREQUAL "")
    message(FATAL_ERROR "${path}: the head lacks a valid standaard, versie, subversie or codes")
  endif()
  set(klasse "${head_standaard}V${head_versie}${head_subversie}")
  if(NOT name STREQUAL "${klasse}.layout")
    message(FATAL_ERROR "${path}: the head makes class ${klasse}; the file must be named ${klasse}.layout")
  endif()
  string(REGEX REPLACE "[ \t]+" ";" codes "${head_codes}")
  set(code_items "")
  foreach(code IN LISTS codes)
    if(code STREQUAL "\"\"")
      string(APPEND code_items "\"\", ")
    elseif(code MATCHES "^[0-9][0-9][0-9]$")
      string(APPEND code_items "\"${code}\", ")
      set(triple "${code}.${head_versie}.${head_subversie}")
      list(FIND seen_triples "${triple}" at)
      if(NOT at EQUAL -1)
        message(FATAL_ERROR "${path}: code ${code} at version ${head_versie}.${head_subversie} is also another definition's")
      endif()
      list(APPEND seen_triples "${triple}")
    else()
      message(FATAL_ERROR "${path}: message code '${code}' is not three digits")
    endif()
  endforeach()

  # The bytes as a string literal of escapes, 32 bytes a line: compiled far faster than an
  # array of as many numbers, and exact whatever the file holds.
  file(READ "${path}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
  string(REGEX REPLACE "(${line_of_escapes})" "\\1\"\n    \"" escaped "${escaped}")
  string(APPEND out "constexpr std::string_view codes${index}[] = {${code_items}};\n")
  string(APPEND out "constexpr char text${index}[] =\n    \"${escaped}\";\n\n")
  string(APPEND table "    {\"${klasse}\", \"${head_standaard}\", \"${head_versie}\", \"${head_subversie}\", codes${index}, {text${index}, ${size}}, \"${name}\"},\n")
  math(EXPR index "${index} + 1")
endforeach()

string(APPEND out "constexpr Layout layouts[] = {\n${table}};\n\n}  // namespace\n\n")
string(APPEND out "std::span<const Layout> Layouts() noexcept { return layouts; }\n\n}  // namespace korvex::builtin\n")

# Rewritten only when it changes, so that an unchanged folder compiles nothing again.
set(previous "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" previous)
endif()
if(NOT previous STREQUAL out)
  file(WRITE "${OUTPUT}" "${out}")
endif()
