# Runs the host program on one script and compares its output with the expected text; a
# difference leaves the output beside the build's work folder as NAME.actual. What a script
# prints goes to a file in the work folder, never to a print queue of the machine's.
get_filename_component(name ${SCRIPT} NAME_WE)
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=TABVINE_PRINTER --unset=TABVINE_PRINT_DIR
                        ${HOST} --script ${SCRIPT}
                WORKING_DIRECTORY ${WORKDIR}
                OUTPUT_VARIABLE actual ERROR_VARIABLE errors RESULT_VARIABLE rc)
file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
  file(WRITE ${WORKDIR}/${name}.actual "${actual}")
  message(FATAL_ERROR "Output differs from ${EXPECTED} (see ${WORKDIR}/${name}.actual):\n${actual}\nstderr:\n${errors}")
endif()
# A script whose lines or calls fail on purpose exits with 1, which NAME.exitcode says.
set(expected_rc 0)
get_filename_component(folder ${SCRIPT} DIRECTORY)
if(EXISTS ${folder}/${name}.exitcode)
  file(STRINGS ${folder}/${name}.exitcode expected_rc LIMIT_COUNT 1)
endif()
if(NOT rc EQUAL expected_rc)
  message(FATAL_ERROR "tabvine-host exited with ${rc}, not ${expected_rc}\n${errors}")
endif()
