# Runs the host program on one script and compares its output with the expected text; a
# difference leaves the output beside the build's work folder as NAME.actual.
get_filename_component(name ${SCRIPT} NAME_WE)
execute_process(COMMAND ${HOST} --script ${SCRIPT}
                WORKING_DIRECTORY ${WORKDIR}
                OUTPUT_VARIABLE actual ERROR_VARIABLE errors RESULT_VARIABLE rc)
file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
  file(WRITE ${WORKDIR}/${name}.actual "${actual}")
  message(FATAL_ERROR "Output differs from ${EXPECTED} (see ${WORKDIR}/${name}.actual):\n${actual}\nstderr:\n${errors}")
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tabvine-host exited with ${rc}\n${errors}")
endif()
