# Builds the two-layer project in link_upward/: the upper layer's link check links, the lower one's, which
# calls upwards, fails on the missing symbol.
set(build "${WORK_DIR}/link_upward")
file(REMOVE_RECURSE "${build}")
execute_process(COMMAND ${CMAKE_COMMAND} -S "${TG_SOURCE_DIR}/tests/layers/link_upward" -B "${build}" -G "${GENERATOR}"
                        -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DTG_SOURCE_DIR=${TG_SOURCE_DIR}
                RESULT_VARIABLE configured OUTPUT_QUIET)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "the two-layer project does not configure")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build "${build}" --target arriba_alone RESULT_VARIABLE upper OUTPUT_QUIET
                ERROR_QUIET)
if(NOT upper EQUAL 0)
  message(FATAL_ERROR "the upper layer, which calls only downwards, does not link")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build "${build}" --target abajo_alone RESULT_VARIABLE lower
                OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(REMOVE_RECURSE "${build}")
if(lower EQUAL 0)
  message(FATAL_ERROR "the lower layer links although it calls the layer above it")
endif()
if(NOT out MATCHES "Arriba")
  message(FATAL_ERROR "the lower layer failed for another reason than its upward call:\n${out}")
endif()
message(STATUS "the upward call fails to link")
