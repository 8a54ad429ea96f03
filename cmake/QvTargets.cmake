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
