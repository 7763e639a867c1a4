# One static library per layer of the game. A layer's library links only the layers below it and the
# engine modules it uses, so a call from a lower layer into a higher one finds no symbol.
#
#   tacogol_layer(<target> BELOW <lower layer targets...> ENGINE <engine targets...>)
#
# The sources are the folder's own .cpp files. Beside each library, `<target>_alone` links every object
# of the layer (whole archive) with nothing but what the layer declares below it, so the build fails on
# a call that runs upwards even when the program as a whole would have found the symbol.
function(tacogol_layer target)
  cmake_parse_arguments(LAYER "" "" "BELOW;ENGINE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${LAYER_BELOW} ${LAYER_ENGINE})

  add_executable(${target}_alone ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/LayerAlone.cpp)
  target_link_libraries(${target}_alone PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>")
endfunction()
