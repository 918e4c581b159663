# Helpers that give every layer the same flags and pick up each folder's sources.

add_library(topple_flags INTERFACE)
target_compile_options(topple_flags INTERFACE -Wall -Wextra -Wno-missing-field-initializers -ffp-contract=off)
target_include_directories(topple_flags INTERFACE ${CMAKE_SOURCE_DIR})
if(TOPPLE_WERROR)
    target_compile_options(topple_flags INTERFACE -Werror)
endif()
if(TOPPLE_SANITIZE)
    target_compile_options(topple_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                  -fno-sanitize-recover=undefined)
    target_link_options(topple_flags INTERFACE -fsanitize=address,undefined)
endif()
# Builds made for finding faults check the world's bookkeeping at the end of frames: the debug
# build every frame, the sanitizer build, where the check of every object costs several times as
# much, every fourth.
if(TOPPLE_SANITIZE)
    target_compile_definitions(topple_flags INTERFACE ENGINE_VALIDATE_WORLD=4)
elseif(CMAKE_BUILD_TYPE STREQUAL "Debug")
    target_compile_definitions(topple_flags INTERFACE ENGINE_VALIDATE_WORLD=1)
endif()
if(TOPPLE_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "TOPPLE_FUZZ needs clang's libFuzzer: configure with the fuzz preset")
    endif()
    # Coverage for libFuzzer in every library; only the fuzz targets link its driver.
    target_compile_options(topple_flags INTERFACE -fsanitize=fuzzer-no-link)
endif()

# Options for code the tests run very often (the sweep over every float, the world's validation):
# optimised even in debug builds, and without the fuzzer's coverage hooks, which would call out on
# every comparison and whose coverage of that code guides no fuzz target.
set(TOPPLE_SWEEP_OPTIONS -O2)
if(TOPPLE_FUZZ)
    list(APPEND TOPPLE_SWEEP_OPTIONS -fno-sanitize=fuzzer-no-link)
endif()

# A layer is an object library of every .cpp below its folder, so that components which
# register themselves at start-up are always linked in.
function(topple_layer name dir)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
    list(FILTER sources EXCLUDE REGEX "${TOPPLE_SKIP_SOURCES}")
    if(sources)
        add_library(${name} OBJECT ${sources})
        target_link_libraries(${name} PUBLIC topple_flags ${ARGN})
    else()
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE topple_flags ${ARGN})
    endif()
endfunction()

# One test program per folder of tests/, discovered by CTest.
function(topple_test_dir name dir)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest_main GTest::gmock topple_test_support)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
