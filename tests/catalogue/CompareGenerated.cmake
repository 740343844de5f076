# Runs the catalogue generator into a fresh folder and compares the result, file by file,
# with catalogue/definitions/, and the README it rewrites with the committed README.md.
# Fails on any difference, missing or extra file. Reads nothing outside the repository.
#   cmake -DPYTHON=python3 -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch> -P CompareGenerated.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var PYTHON SOURCE_DIR WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

set(committed_dir "${SOURCE_DIR}/catalogue/definitions")
set(fresh_dir "${WORK_DIR}/definitions")
file(REMOVE_RECURSE "${WORK_DIR}")
# The generator rewrites only the README's table of standards: give it a copy to rewrite.
file(COPY "${SOURCE_DIR}/README.md" DESTINATION "${WORK_DIR}")
execute_process(
  COMMAND "${PYTHON}" "${SOURCE_DIR}/tools/generate_catalogue.py" --quiet
          --layouts "${SOURCE_DIR}/catalogue/layouts" --out "${fresh_dir}"
          --readme "${WORK_DIR}/README.md"
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the generator failed (exit ${rc})")
endif()

file(GLOB fresh RELATIVE "${fresh_dir}" "${fresh_dir}/*")
file(GLOB committed RELATIVE "${committed_dir}" "${committed_dir}/*")
set(problems "")
foreach(name IN LISTS committed)
  if(NOT name IN_LIST fresh)
    string(APPEND problems "  not generated any more: catalogue/definitions/${name}\n")
  endif()
endforeach()
foreach(name IN LISTS fresh)
  if(NOT name IN_LIST committed)
    string(APPEND problems "  generated but not committed: catalogue/definitions/${name}\n")
  else()
    execute_process(
      COMMAND "${CMAKE_COMMAND}" -E compare_files "${fresh_dir}/${name}" "${committed_dir}/${name}"
      RESULT_VARIABLE differs)
    if(NOT differs EQUAL 0)
      string(APPEND problems "  differs: catalogue/definitions/${name}\n")
    endif()
  endif()
endforeach()
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK_DIR}/README.md" "${SOURCE_DIR}/README.md"
  RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  string(APPEND problems "  differs: the table of supported standards in README.md\n")
endif()
if(problems)
  message(FATAL_ERROR "the generated files are not what tools/generate_catalogue.py writes "
                      "from catalogue/layouts/; run it and commit the result:\n${problems}")
endif()
message(STATUS "catalogue/definitions/ and README.md match the generator (${WORK_DIR})")
