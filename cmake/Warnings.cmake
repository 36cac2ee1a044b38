# Our own code builds warning-free; third-party headers are included as system headers.
function(ts_warnings target)
  # Designated initialisers that leave members at their defaults are intended.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)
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
  target_link_libraries(test_${name} PRIVATE ts_testsupport GTest::gtest_main GTest::gmock)
  ts_warnings(test_${name})
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;TS_ASSET_DIR=${TS_ASSET_DIR}")
endfunction()
