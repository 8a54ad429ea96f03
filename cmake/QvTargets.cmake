# Shared target settings: warnings, precompiled Qt headers, test registration.

set(QV_WARNINGS -Wall -Wextra)

# One precompiled header of Qt headers, built once and reused by every library.
add_library(qv_pch STATIC ${CMAKE_CURRENT_LIST_DIR}/pch_dummy.cpp)
target_link_libraries(qv_pch PUBLIC Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Network)
target_compile_options(qv_pch PRIVATE ${QV_WARNINGS})
target_precompile_headers(qv_pch PRIVATE ${CMAKE_CURRENT_LIST_DIR}/qv_pch.h)
set_target_properties(qv_pch PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)

function(qv_target_defaults target)
  target_compile_options(${target} PRIVATE ${QV_WARNINGS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  get_target_property(_type ${target} TYPE)
  if(NOT _type STREQUAL "SHARED_LIBRARY")
    # The shared header is only valid with the same Qt defines it was built with.
    target_link_libraries(${target} PRIVATE Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Network)
    target_precompile_headers(${target} REUSE_FROM qv_pch)
  endif()
endfunction()

# qv_library(name SOURCES ... LIBS ...): one static library per source folder.
function(qv_library name)
  cmake_parse_arguments(QL "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${QL_SOURCES})
  target_link_libraries(${name} PUBLIC ${QL_LIBS})
  qv_target_defaults(${name})
endfunction()

# qv_add_test(name SOURCES ... LIBS ... LABEL label [TIMEOUT s] [XVFB])
# Every test runs in a fresh HOME with the offscreen platform; XVFB ones get a real X server.
function(qv_add_test name)
  cmake_parse_arguments(QT "XVFB" "LABEL;TIMEOUT" "SOURCES;LIBS;ARGS" ${ARGN})
  if(NOT QT_TIMEOUT)
    set(QT_TIMEOUT 60)
  endif()
  add_executable(${name} ${QT_SOURCES})
  target_link_libraries(${name} PRIVATE ${QT_LIBS} Qt5::Test)
  qv_target_defaults(${name})
  target_compile_definitions(${name} PRIVATE QV_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
                                             QV_BUILD_DIR="${CMAKE_BINARY_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(_runner ${PROJECT_SOURCE_DIR}/tests/run_isolated.sh)
  if(QT_XVFB)
    add_test(NAME ${name} COMMAND ${_runner} --xvfb $<TARGET_FILE:${name}> ${QT_ARGS})
  else()
    add_test(NAME ${name} COMMAND ${_runner} $<TARGET_FILE:${name}> ${QT_ARGS})
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${QT_LABEL}" TIMEOUT ${QT_TIMEOUT})
endfunction()

# Fuzz targets: a source defining LLVMFuzzerTestOneInput.
# In the clang build (QV_FUZZ_BUILD=ON) they are real libFuzzer programs built by `qv_fuzzers`.
# In the normal build they get a small driver; the CTest entry runs the clang program for RUNS
# inputs when QV_FUZZ_BIN_DIR names the clang build's output, else the driver on random inputs.
if(QV_FUZZ_BUILD AND NOT TARGET qv_fuzzers)
  add_custom_target(qv_fuzzers)
endif()
function(qv_add_fuzzer name)
  cmake_parse_arguments(QF "" "RUNS;LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT QF_RUNS)
    set(QF_RUNS 20000)
  endif()
  if(NOT QF_LABEL)
    set(QF_LABEL fuzz)
  endif()
  if(QV_FUZZ_BUILD)
    add_executable(${name} ${QF_SOURCES})
    target_link_libraries(${name} PRIVATE ${QF_LIBS})
    qv_target_defaults(${name})
    # With the address sanitizer's runtime libFuzzer also checks every input for leaks: a reply
    # that makes the JSON reader lose memory fails the run.
    target_compile_options(${name} PRIVATE -fsanitize=address)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    add_dependencies(qv_fuzzers ${name})
  else()
    add_executable(${name} ${QF_SOURCES} ${PROJECT_SOURCE_DIR}/tests/fuzz/FuzzDriverMain.cpp)
    target_link_libraries(${name} PRIVATE ${QF_LIBS})
    qv_target_defaults(${name})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    set(_runner ${PROJECT_SOURCE_DIR}/tests/run_isolated.sh)
    if(QV_FUZZ_BIN_DIR AND EXISTS ${QV_FUZZ_BIN_DIR}/${name})
      add_test(NAME ${name} COMMAND ${_runner} ${QV_FUZZ_BIN_DIR}/${name} -runs=${QF_RUNS} -seed=1
                                     -max_len=65536 -rss_limit_mb=4096 -detect_leaks=1)
    else()
      add_test(NAME ${name} COMMAND ${_runner} $<TARGET_FILE:${name}> ${QF_RUNS})
    endif()
    set_tests_properties(${name} PROPERTIES LABELS "${QF_LABEL}" TIMEOUT 300)
  endif()
endfunction()
