# Our own code builds warning-free; third-party headers are included as system headers.
function(ts_warnings target)
  # Designated initialisers that leave members at their defaults are intended.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Werror
    -Wno-missing-field-initializers)
  # g++ 12 reports bounds and overflow warnings inside libstdc++'s own string code once it is
  # inlined at -O2 (its known false positives); they stay warnings, not errors.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE
      -Wno-error=array-bounds -Wno-error=stringop-overflow -Wno-error=restrict)
  endif()
endfunction()

# The test programs' own optimisation (TS_TEST_OPT); a later -O wins over the build type's.
function(ts_test_opt target)
  if(TS_TEST_OPT)
    target_compile_options(${target} PRIVATE ${TS_TEST_OPT})
  endif()
endfunction()

# One test executable per folder under tests/: every .cpp of the folder, linked with the game
# library, GoogleTest and the shared test support code.
function(ts_test_folder dir)
  get_filename_component(name ${dir} NAME)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE ts_testsupport GTest::gmock)
  ts_warnings(test_${name})
  ts_test_opt(test_${name})
  if(TS_PCH)
    target_precompile_headers(test_${name} REUSE_FROM ts_testsupport)
  endif()
  list(LENGTH sources source_count)
  if(TS_UNITY_TESTS AND source_count GREATER 1)
    # A few test files per translation unit: gtest's and the JSON library's templates are
    # compiled once per batch instead of once per file.
    set_target_properties(test_${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 6)
    # A parameterised fixture over a file-local case type is fine in its own file; g++ warns
    # about it once the file is part of a batch (as for the libraries' batches).
    target_compile_options(test_${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  # The environment of every case: gtest_discover_tests cannot pass a list of variables as a test
  # property, so each case (and the discovery) runs through env(1).
  set_target_properties(test_${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "/usr/bin/env;SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;TS_ASSET_DIR=${TS_ASSET_DIR};LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tools/lsan.supp:print_suppressions=0")
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60)
endfunction()
