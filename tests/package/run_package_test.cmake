# Installs the build into a fresh prefix, builds the tiny host project against it, registers
# the installed module with the installed host program, runs the tiny host on the example
# workpaper and checks what it prints; everything stays in WORKDIR.
file(REMOVE_RECURSE ${WORKDIR})
set(prefix ${WORKDIR}/prefix)
set(ENV{TABVINE_REGISTRY} ${WORKDIR}/registry.reg)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN}\nexited with ${rc}\n${out}\n${err}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix})
foreach(installed lib/libtabvine.so lib/libtabvine_runtime.so bin/tabvine-host lib/pkgconfig/tabvine.pc
        lib/cmake/Tabvine/TabvineConfig.cmake include/tabvine/control/itabvine.h)
  if(NOT EXISTS ${prefix}/${installed})
    message(FATAL_ERROR "the install holds no ${installed}")
  endif()
endforeach()

run(${CMAKE_COMMAND} -S ${SOURCE} -B ${WORKDIR}/tiny -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build ${WORKDIR}/tiny)

run(${prefix}/bin/tabvine-host --register ${prefix}/lib/libtabvine.so)
run(${WORKDIR}/tiny/tiny_host ${EXAMPLE})
set(expected "rows 48\ncell (2, 0) Product sales\nmodules loaded 0\n")
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "the tiny host printed:\n${output}\ninstead of:\n${expected}")
endif()
run(${prefix}/bin/tabvine-host --unregister ${prefix}/lib/libtabvine.so)
file(REMOVE_RECURSE ${WORKDIR})
