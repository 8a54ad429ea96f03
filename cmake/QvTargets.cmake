# Shared target settings: warnings, precompiled Qt headers, test registration.

set(QV_WARNINGS -Wall -Wextra)

# One precompiled header of Qt headers, built once and reused by every library. Sources rely
# on it for the Qt declarations they use. clang reads of it only what a unit uses; GCC loads the
# whole of it (some 150 MB with line tables) into every unit, about as long as a small unit takes
# to compile.
# clang records each header's time in its precompiled header, and ccache takes no unit that
# uses a header with times in it: without them every such unit is cached.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()
add_library(qv_pch STATIC ${CMAKE_CURRENT_LIST_DIR}/pch_dummy.cpp)
target_link_libraries(qv_pch PUBLIC Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Network)
target_compile_options(qv_pch PRIVATE ${QV_WARNINGS})
target_precompile_headers(qv_pch PRIVATE ${CMAKE_CURRENT_LIST_DIR}/qv_pch.h)
set_target_properties(qv_pch PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)

# The folder test programs' own sources compile without optimisation: they are compiled far
# more often than they run, and optimising them was a third of their compile time. The code
# they test keeps the build type's flags. A precompiled header is only valid with the
# optimisation it was built with, so they get one of their own.
option(QV_TESTS_UNOPTIMIZED "Compile the test programs' own sources with -O0" ON)
if(QV_TESTS_UNOPTIMIZED)
  add_library(qv_pch_tests STATIC ${CMAKE_CURRENT_LIST_DIR}/pch_dummy.cpp)
  target_link_libraries(qv_pch_tests PUBLIC Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Network Qt5::Test)
  target_compile_options(qv_pch_tests PRIVATE ${QV_WARNINGS} -O0)
  target_precompile_headers(qv_pch_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/qv_pch_tests.h)
  set_target_properties(qv_pch_tests PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
endif()

# lld links the programs several times faster than the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld QV_HAVE_LLD)
if(QV_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

function(qv_target_defaults target)
  target_compile_options(${target} PRIVATE ${QV_WARNINGS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  get_target_property(_type ${target} TYPE)
  if(NOT _type STREQUAL "SHARED_LIBRARY")
    # The shared header is only valid with the same Qt defines it was built with.
    target_link_libraries(${target} PRIVATE Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Network)
    target_precompile_headers(${target} REUSE_FROM qv_pch)
  endif()
  string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${PROJECT_SOURCE_DIR}/tests/" _in_tests)
  if(_type STREQUAL "EXECUTABLE" AND _in_tests EQUAL 0)
    cmake_language(EVAL CODE "cmake_language(DEFER CALL _qv_light_mocs ${target})")
  endif()
endfunction()

# A test program whose headers declare no Qt object gets an empty moc unit; without this it
# would load the precompiled header (several seconds) to compile nothing.
function(_qv_light_mocs target)
  get_target_property(_srcs ${target} SOURCES)
  foreach(_src IN LISTS _srcs)
    get_filename_component(_path ${_src} ABSOLUTE)
    string(REGEX REPLACE "\\.(cpp|cc|cxx)$" ".h" _sibling ${_path})
    foreach(_h IN ITEMS ${_path} ${_sibling})
      if(_h MATCHES "\\.(h|hpp)$" AND EXISTS ${_h})
        file(STRINGS ${_h} _qt REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
        if(_qt)
          return()
        endif()
      endif()
    endforeach()
  endforeach()
  get_target_property(_bin ${target} BINARY_DIR)
  set_source_files_properties(${_bin}/${target}_autogen/mocs_compilation.cpp
                              TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# Libraries compile their sources in batches of a few files each: a unit's fixed cost (loading
# the precompiled header, parsing the project headers it shares with its neighbours) was most
# of a library's build time. Sources of a batch share one unit, so a file's internal names must
# not clash with those of the other files of its library.
option(QV_UNITY_BUILD "Compile each library's sources in batches" ON)
set(QV_UNITY_BATCH 8 CACHE STRING "Sources per batch of a library")

function(qv_unity_build target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${QV_UNITY_BUILD}
                        UNITY_BUILD_BATCH_SIZE ${QV_UNITY_BATCH})
  get_target_property(_automoc ${target} AUTOMOC)
  if(QV_UNITY_BUILD AND _automoc)
    # The moc output joins the last batch instead of paying a unit of its own.
    get_target_property(_bin ${target} BINARY_DIR)
    set(_mocs ${_bin}/${target}_autogen/mocs_compilation.cpp)
    set(_in ${_bin}/${target}_mocs.cpp)
    file(CONFIGURE OUTPUT ${_in} CONTENT "// Generated: the moc output of ${target}.\n#include \"${_mocs}\"\n")
    target_sources(${target} PRIVATE ${_in})
    set_source_files_properties(${_in} PROPERTIES SKIP_AUTOMOC ON SKIP_AUTOUIC ON)
    set_source_files_properties(${_mocs} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  endif()
endfunction()

# qv_library(name SOURCES ... LIBS ...): one static library per source folder.
function(qv_library name)
  cmake_parse_arguments(QL "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${QL_SOURCES})
  target_link_libraries(${name} PUBLIC ${QL_LIBS})
  qv_target_defaults(${name})
  qv_unity_build(${name})
endfunction()

# qv_add_test(name SOURCES ... LIBS ... LABEL label [TIMEOUT s] [XVFB] [ARGS ...])
# Every test runs in a fresh HOME with the offscreen platform; XVFB ones get a real X server.
#
# The tests of one folder are compiled into one program (qv_<folder>, e.g. qv_tests_api), so moc,
# the compile set-up and the link happen once per folder instead of once per class. Each test's
# main() is renamed in its object and a generated dispatcher calls the one asked for.
# build/tests/<name> is a script that runs its class in the folder program. CTest runs that, one
# entry per class as before; `name` stays a target, and target_compile_definitions(),
# target_link_libraries(), target_sources() and add_dependencies() on `name` reach the test's
# sources in the folder program (forwarded when the folder's CMakeLists.txt ends).
# Tests of one folder share a program, and their sources compile in batches (see
# _qv_batch_test_sources): helpers defined in a test file need names of their own in the folder,
# also those in an anonymous namespace.
set(_qv_cmake_dir ${CMAKE_CURRENT_LIST_DIR})
set(_qv_stub_props COMPILE_DEFINITIONS COMPILE_OPTIONS INCLUDE_DIRECTORIES LINK_LIBRARIES)

function(_qv_test_program out)
  file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(MAKE_C_IDENTIFIER "qv_${_rel}" _prog)
  if(NOT TARGET ${_prog})
    add_executable(${_prog})
    # The stores' manager every test that reaches the stores holds (tests/support/TestStores.h).
    target_link_libraries(${_prog} PRIVATE qv_teststores Qt5::Test)
    qv_target_defaults(${_prog})
    if(QV_TESTS_UNOPTIMIZED)
      target_compile_options(${_prog} PRIVATE -O0)
      set_property(TARGET ${_prog} PROPERTY PRECOMPILE_HEADERS_REUSE_FROM qv_pch_tests)
    endif()
    target_compile_definitions(${_prog} PRIVATE QV_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
                                                QV_BUILD_DIR="${CMAKE_BINARY_DIR}")
    set_target_properties(${_prog} PROPERTIES
      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
      CXX_COMPILER_LAUNCHER "sh;${_qv_cmake_dir}/qv_rename_main.sh;${CMAKE_NM};${CMAKE_OBJCOPY};${_prog}_main.cpp;${CMAKE_CXX_COMPILER_LAUNCHER}")
    cmake_language(EVAL CODE "cmake_language(DEFER CALL _qv_finish_test_program ${_prog})")
  endif()
  set(${out} ${_prog} PARENT_SCOPE)
endfunction()

function(qv_add_test name)
  cmake_parse_arguments(QT "XVFB" "LABEL;TIMEOUT" "SOURCES;LIBS;ARGS" ${ARGN})
  if(NOT QT_TIMEOUT)
    set(QT_TIMEOUT 60)
  endif()
  _qv_test_program(_prog)
  target_sources(${_prog} PRIVATE ${QT_SOURCES})
  target_link_libraries(${_prog} PRIVATE ${QT_LIBS})

  # The source that defines main(): the one with a QTEST_*MAIN or main(), else the first .cpp.
  set(_main "")
  foreach(_src IN LISTS QT_SOURCES)
    if(_src MATCHES "\\.(cpp|cc|cxx)$")
      if(NOT _main)
        set(_main ${_src})
      endif()
      get_filename_component(_path ${_src} ABSOLUTE)
      set(_text "")
      if(EXISTS ${_path})
        file(READ ${_path} _text)
      endif()
      if(_text MATCHES "QTEST_(APPLESS_|GUILESS_)?MAIN|int[ \t\r\n]+main[ \t\r\n]*\\(")
        set(_main ${_src})
        break()
      endif()
    endif()
  endforeach()
  if(NOT _main)
    message(FATAL_ERROR "qv_add_test(${name}): no C++ source")
  endif()
  get_filename_component(_main_name ${_main} NAME)
  string(MAKE_C_IDENTIFIER "qv_test_main_${_main_name}" _symbol)
  get_property(_symbols TARGET ${_prog} PROPERTY QV_TEST_MAINS)
  if(_symbol IN_LIST _symbols)
    message(FATAL_ERROR "qv_add_test(${name}): a test of this folder already has its main() in a file named ${_main_name}")
  endif()
  set_property(TARGET ${_prog} APPEND PROPERTY QV_TESTS ${name})
  set_property(TARGET ${_prog} APPEND PROPERTY QV_TEST_MAINS ${_symbol})
  get_filename_component(_main_path ${_main} ABSOLUTE)
  set_property(TARGET ${_prog} APPEND PROPERTY QV_TEST_MAIN_PATHS ${_main_path})
  set_property(TARGET ${_prog} APPEND PROPERTY QV_TEST_SOURCES_${name} ${QT_SOURCES})

  # The test's own name: a script beside the folder program that runs its class there (one
  # compiled program a class was a fifteenth of the build's steps), and a target of that name,
  # built only when asked for, that takes what the folder's CMakeLists.txt gives the test.
  set(QV_NAME ${name})
  set(QV_PROGRAM ${_prog})
  set(QV_PROGRAM_PATH ${CMAKE_BINARY_DIR}/tests/${_prog})
  set(_script ${CMAKE_BINARY_DIR}/tests/${name})
  configure_file(${_qv_cmake_dir}/qv_test_launch.sh.in ${_script} @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  set(_launch ${CMAKE_CURRENT_BINARY_DIR}/${name}_launch.cpp)
  configure_file(${_qv_cmake_dir}/qv_test_launch.cpp.in ${_launch} @ONLY)
  add_executable(${name} EXCLUDE_FROM_ALL ${_launch})
  target_compile_options(${name} PRIVATE ${QV_WARNINGS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                        AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  add_dependencies(${name} ${_prog})
  # What the directory gave it; the rest, added by the caller, goes to the folder program.
  foreach(_p IN LISTS _qv_stub_props)
    get_property(_v TARGET ${name} PROPERTY ${_p})
    set_property(TARGET ${name} PROPERTY QV_BASE_${_p} "${_v}")
  endforeach()

  set(_runner ${PROJECT_SOURCE_DIR}/tests/run_isolated.sh)
  if(QT_XVFB)
    add_test(NAME ${name} COMMAND ${_runner} --xvfb ${_script} ${QT_ARGS})
  else()
    add_test(NAME ${name} COMMAND ${_runner} ${_script} ${QT_ARGS})
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${QT_LABEL}" TIMEOUT ${QT_TIMEOUT})
endfunction()

# Runs when the folder's CMakeLists.txt ends: moves what the caller set on each test's own
# program to the folder program and writes the dispatcher.
function(_qv_finish_test_program prog)
  get_property(_tests TARGET ${prog} PROPERTY QV_TESTS)
  get_property(_symbols TARGET ${prog} PROPERTY QV_TEST_MAINS)
  set(QV_DECLS "")
  set(QV_TABLE "")
  set(_sep "")
  foreach(_name _symbol IN ZIP_LISTS _tests _symbols)
    string(APPEND QV_DECLS "${_sep}int ${_symbol}(int, char**);")
    string(APPEND QV_TABLE "${_sep}    {\"${_name}\", ${_symbol}},")
    set(_sep "\n")

    get_property(_srcs TARGET ${prog} PROPERTY QV_TEST_SOURCES_${_name})
    get_property(_own TARGET ${_name} PROPERTY SOURCES)
    set(_launch ${CMAKE_CURRENT_BINARY_DIR}/${_name}_launch.cpp)
    list(REMOVE_ITEM _own ${_launch})
    if(_own)
      target_sources(${prog} PRIVATE ${_own})
      list(APPEND _srcs ${_own})
      set_property(TARGET ${_name} PROPERTY SOURCES ${_launch})
    endif()
    foreach(_p IN LISTS _qv_stub_props)
      get_property(_v TARGET ${_name} PROPERTY ${_p})
      get_property(_base TARGET ${_name} PROPERTY QV_BASE_${_p})
      if(_base)
        list(REMOVE_ITEM _v ${_base})
      endif()
      if(NOT _v)
        continue()
      endif()
      if(_p STREQUAL "LINK_LIBRARIES")
        target_link_libraries(${prog} PRIVATE ${_v})
      else()
        set_property(SOURCE ${_srcs} APPEND PROPERTY ${_p} ${_v})
      endif()
      set_property(TARGET ${_name} PROPERTY ${_p} "${_base}")
    endforeach()
    get_property(_deps TARGET ${_name} PROPERTY MANUALLY_ADDED_DEPENDENCIES)
    list(REMOVE_ITEM _deps ${prog})
    if(_deps)
      add_dependencies(${prog} ${_deps})
    endif()
  endforeach()
  if(QV_UNITY_BUILD)
    _qv_batch_test_sources(${prog})
  endif()
  set(_main ${CMAKE_CURRENT_BINARY_DIR}/${prog}_main.cpp)
  configure_file(${_qv_cmake_dir}/qv_test_dispatch.cpp.in ${_main} @ONLY)
  target_sources(${prog} PRIVATE ${_main})
  set_source_files_properties(${_main} PROPERTIES SKIP_AUTOMOC ON SKIP_AUTOUIC ON)
endfunction()

# The test sources of a folder program compile in batches too, like the libraries' (see
# qv_unity_build), in files of our own: each test's main() gets its dispatcher name by a macro
# around its file, where the launcher renames it in the object of a source compiled alone.
# Sources with compile settings of their own, or marked SKIP_UNITY_BUILD_INCLUSION, compile alone.
function(_qv_batch_test_sources prog)
  get_property(_mains TARGET ${prog} PROPERTY QV_TEST_MAIN_PATHS)
  get_property(_symbols TARGET ${prog} PROPERTY QV_TEST_MAINS)
  get_property(_srcs TARGET ${prog} PROPERTY SOURCES)
  set(_done "")
  set(_batch "")
  set(_text "")
  set(_index 0)
  list(APPEND _srcs "")  # flushes the last batch
  foreach(_src IN LISTS _srcs)
    set(_take OFF)
    if(_src MATCHES "\\.(cpp|cc|cxx)$")
      get_filename_component(_path ${_src} ABSOLUTE)
      file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR} ${_path})
      set(_take ON)
      if(_rel MATCHES "^\\.\\./" OR _path IN_LIST _done)
        set(_take OFF)
      endif()
      foreach(_p IN ITEMS GENERATED SKIP_UNITY_BUILD_INCLUSION COMPILE_DEFINITIONS COMPILE_OPTIONS
                          COMPILE_FLAGS INCLUDE_DIRECTORIES)
        get_source_file_property(_v ${_path} ${_p})
        if(_v)
          set(_take OFF)
        endif()
      endforeach()
    endif()
    if(_take)
      list(APPEND _done ${_path})
      list(APPEND _batch ${_path})
      list(FIND _mains ${_path} _i)
      if(_i GREATER -1)
        list(GET _symbols ${_i} _sym)
        string(APPEND _text "extern \"C\" int ${_sym}(int, char**);\n#define main ${_sym}\n"
                            "#include \"${_rel}\"\n#undef main\n")
      else()
        string(APPEND _text "#include \"${_rel}\"\n")
      endif()
    endif()
    list(LENGTH _batch _count)
    if(_count GREATER 0 AND (_count EQUAL QV_UNITY_BATCH OR _src STREQUAL ""))
      if(_count GREATER 1)
        set(_file ${CMAKE_CURRENT_BINARY_DIR}/${prog}_batch_${_index}.cpp)
        file(CONFIGURE OUTPUT ${_file} CONTENT "// Generated: test sources compiled as one unit.\n${_text}" @ONLY)
        target_sources(${prog} PRIVATE ${_file})
        # GCC treats an included source like a header and warns about its classes that hold
        # types of the anonymous namespace, which is where test helpers belong.
        set_source_files_properties(${_file} PROPERTIES SKIP_AUTOMOC ON SKIP_AUTOUIC ON
                                    COMPILE_OPTIONS $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
        set_source_files_properties(${_batch} PROPERTIES HEADER_FILE_ONLY ON)
        math(EXPR _index "${_index} + 1")
      endif()
      set(_batch "")
      set(_text "")
    endif()
  endforeach()
endfunction()

# Fuzz targets: a source defining LLVMFuzzerTestOneInput.
# In the clang build (QV_FUZZ_BUILD=ON) they are real libFuzzer programs built by `qv_fuzzers`.
# In the normal build they get a small driver; the CTest entry runs the clang program on every
# seed and RUNS inputs searched from them when QV_FUZZ_BIN_DIR names the clang build's output,
# else the driver on random inputs.
if(QV_FUZZ_BUILD AND NOT TARGET qv_fuzzers)
  add_custom_target(qv_fuzzers)
endif()
# Where the long hostile fuzz inputs are written (tests/fuzz/hostile_corpus.cpp).
set(QV_HOSTILE_CORPUS ${CMAKE_BINARY_DIR}/tests/fuzz/hostile)

function(qv_add_fuzzer name)
  cmake_parse_arguments(QF "HOSTILE" "RUNS;LABEL;CORPUS;TIME" "SOURCES;LIBS" ${ARGN})
  # Folders of inputs each run starts with (long hostile ones the mutations would not build):
  # a folder of the tree, and with HOSTILE the long hostile bodies written at build time.
  set(_corpus "")
  if(QF_CORPUS)
    list(APPEND _corpus ${CMAKE_CURRENT_SOURCE_DIR}/${QF_CORPUS})
  endif()
  if(QF_HOSTILE AND NOT QV_FUZZ_BUILD)
    list(APPEND _corpus ${QV_HOSTILE_CORPUS})
  endif()
  if(NOT QF_RUNS)
    set(QF_RUNS 20000)
  endif()
  if(NOT QF_LABEL)
    set(QF_LABEL fuzz)
  endif()
  # The longest a run may take, in seconds: far above what a course takes on a loaded machine.
  if(NOT QF_TIME)
    set(QF_TIME 240)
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
    set(_runner ${PROJECT_SOURCE_DIR}/tests/run_isolated.sh)
    if(QV_FUZZ_BIN_DIR AND EXISTS ${QV_FUZZ_BIN_DIR}/${name})
      # The course of a run: every seed replayed whole, then RUNS inputs searched from them, into
      # a folder of the run's own (tests/fuzz/fuzz_course.sh), so the seeds in the tree and the
      # build folder stay as they are and every run takes the same course; a course cut short by
      # the time cap, which only stops a run that hangs, fails. One seed takes one course, so that
      # a slower machine runs the same course as a faster one: no reading the found folder back
      # every second, and the addresses and hash seed fixed (--fixed).
      add_test(NAME ${name} COMMAND ${_runner} --fixed ${PROJECT_SOURCE_DIR}/tests/fuzz/fuzz_course.sh ${QF_RUNS}
                                     ${QV_FUZZ_BIN_DIR}/${name} -seed=1 -reload=0 -rss_limit_mb=4096 -detect_leaks=1
                                     -max_total_time=${QF_TIME} ${_corpus})
    else()
      # Without the clang program the driver runs the target; with it, nothing runs the driver,
      # so it is not built.
      add_executable(${name} ${QF_SOURCES} ${PROJECT_SOURCE_DIR}/tests/fuzz/FuzzDriverMain.cpp)
      target_link_libraries(${name} PRIVATE ${QF_LIBS})
      qv_target_defaults(${name})
      if(QF_HOSTILE)
        add_dependencies(${name} qv_hostile_corpus_files)
      endif()
      set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
      add_test(NAME ${name} COMMAND ${_runner} $<TARGET_FILE:${name}> ${QF_RUNS} ${_corpus})
    endif()
    set_tests_properties(${name} PROPERTIES LABELS "${QF_LABEL}" TIMEOUT 300
                         ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/fuzz/lsan.supp")
  endif()
endfunction()
