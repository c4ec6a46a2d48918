# The host program beside the registered module, in a registry file of its own: registration
# as a registration tool does it, the example and the type information through the registry
# by ProgID (the same as through the linked-in class), and the failures a user meets.
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})
set(ENV{TABVINE_REGISTRY} ${WORKDIR}/registry.reg)

# Runs the host; fails unless it exits with the code given. Sets out and err.
function(host code)
  execute_process(COMMAND ${HOST} ${ARGN} WORKING_DIRECTORY ${WORKDIR} RESULT_VARIABLE rc OUTPUT_VARIABLE stdout
                  ERROR_VARIABLE stderr)
  if(NOT rc EQUAL code)
    message(FATAL_ERROR "tabvine-host ${ARGN}\nexited with ${rc}, not ${code}\n${stdout}\n${stderr}")
  endif()
  set(out "${stdout}" PARENT_SCOPE)
  set(err "${stderr}" PARENT_SCOPE)
endfunction()

function(expect what actual expected)
  if(NOT actual STREQUAL expected)
    file(WRITE ${WORKDIR}/${what}.actual "${actual}")
    message(FATAL_ERROR "${what}: got\n${actual}\ninstead of\n${expected}")
  endif()
endfunction()

host(1 --progid Tabvine.TabvineQx ${EXAMPLE})
expect(unregistered "${err}" "tabvine-host: the control cannot be set up: Invalid class string\n")

host(0 --register ${MODULE})
expect(register "${out}" "DllRegisterServer in ${MODULE} succeeded.\n")

host(0 ${EXAMPLE})
set(linked "${out}")
host(0 --progid Tabvine.TabvineQx ${EXAMPLE})
expect(example "${out}" "${linked}")
host(0 --progid Tabvine.TabvineQx.1 ${EXAMPLE})
expect(example_versioned "${out}" "${linked}")

file(READ ${EXPECTED_DIR}/typeinfo.expected typeinfo)
host(0 --typeinfo)
expect(typeinfo "${out}" "${typeinfo}")
host(0 --progid Tabvine.TabvineQx --typeinfo)
expect(typeinfo_registered "${out}" "${typeinfo}")

host(1 --register ${WORKDIR}/missing.so)
host(1 --register ${EXPECTED_DIR}/typeinfo.expected)

host(0 --unregister ${MODULE})
expect(unregister "${out}" "DllUnregisterServer in ${MODULE} succeeded.\n")
host(1 --progid Tabvine.TabvineQx ${EXAMPLE})
file(REMOVE_RECURSE ${WORKDIR})
