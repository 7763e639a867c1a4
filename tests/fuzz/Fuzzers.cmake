# Fuzz targets need clang with libFuzzer, so tests/fuzz is a project of its own, configured with clang
# as part of this build when clang is installed. CI runs each target for a short bounded time (ctest
# test fuzz_<name>); TG_FUZZ_SECONDS asks for a longer run, e.g.
#   TG_FUZZ_SECONDS=3600 ctest --test-dir build -R fuzz_ --timeout 4000
# New inputs the fuzzer finds go to <build>/tests/fuzz-corpus/<name>, never into the source tree.
find_program(TG_CLANGXX NAMES clang++ clang++-14)
if(NOT TG_CLANGXX OR TG_SANITIZE)
  # The fuzzers carry AddressSanitizer and UndefinedBehaviorSanitizer themselves: one run is enough.
  if(NOT TG_CLANGXX)
    message(STATUS "tests/fuzz skipped: clang++ not found")
  endif()
  return()
endif()
include(ExternalProject)
set(tg_fuzz_bin "${CMAKE_CURRENT_BINARY_DIR}/fuzz")
ExternalProject_Add(tg_fuzzers
  SOURCE_DIR "${CMAKE_CURRENT_SOURCE_DIR}/fuzz"
  BINARY_DIR "${tg_fuzz_bin}"
  CMAKE_ARGS -DCMAKE_CXX_COMPILER=${TG_CLANGXX} -DTG_WARNINGS_AS_ERRORS=${TG_WARNINGS_AS_ERRORS}
  BUILD_ALWAYS ON
  INSTALL_COMMAND "")
foreach(name script protocol server)
  add_test(NAME fuzz_${name}
    COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/run" "${tg_fuzz_bin}/fuzz_${name}"
            "${CMAKE_CURRENT_BINARY_DIR}/fuzz-corpus/${name}" "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/seeds/${name}")
endforeach()
