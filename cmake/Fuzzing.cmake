# Compiles everything in this build folder for the fuzz targets in fuzz/: coverage for
# libFuzzer plus the address and undefined-behaviour checks, on JUCE and the project's
# libraries alike. The targets themselves add -fsanitize=fuzzer, which brings libFuzzer's
# main. Only clang has libFuzzer: configure with CC=clang-14 CXX=clang++-14.

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VORN_HUB_FUZZ needs clang (CC=clang-14 CXX=clang++-14), not ${CMAKE_CXX_COMPILER_ID}")
endif()

# Undefined behaviour stops the run (by default the checks only print and carry on), so the
# fuzzer records the input. -O1 keeps the instrumented code fast enough to fuzz.
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                    -fno-omit-frame-pointer -g -O1)
add_link_options(-fsanitize=address,undefined)
