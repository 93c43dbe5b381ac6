# Build rules shared by every folder.  The same portable sources are built in
# all four trees with floating-point options that keep results identical
# between the native and the i686 build.

set(BREVANT_FP_FLAGS -ffp-contract=off -fno-tree-vectorize -fno-tree-slp-vectorize)
if(BREVANT_TREE STREQUAL "i686")
  list(PREPEND BREVANT_FP_FLAGS -msse2 -mfpmath=sse)
endif()
set(BREVANT_WARN_FLAGS -Wall -Wextra -Wno-unused-parameter)

set(BREVANT_NATIVE OFF)   # unit tests run here
set(BREVANT_WINDOWS OFF)
set(BREVANT_FUZZ OFF)
if(BREVANT_TREE STREQUAL "native" OR BREVANT_TREE STREQUAL "asan")
  set(BREVANT_NATIVE ON)
elseif(BREVANT_TREE STREQUAL "i686")
  set(BREVANT_WINDOWS ON)
elseif(BREVANT_TREE STREQUAL "fuzz")
  set(BREVANT_FUZZ ON)
else()
  message(FATAL_ERROR "unknown BREVANT_TREE ${BREVANT_TREE}")
endif()

set(BREVANT_SAN_FLAGS)
if(BREVANT_TREE STREQUAL "asan")
  set(BREVANT_SAN_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
elseif(BREVANT_FUZZ)
  set(BREVANT_SAN_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined)
endif()
add_compile_options(${BREVANT_SAN_FLAGS})
add_link_options(${BREVANT_SAN_FLAGS})

# Labels: every test of the asan tree carries "asan" besides "native", so one
# summary tells the trees apart.
if(BREVANT_TREE STREQUAL "asan")
  set(BREVANT_TEST_LABELS native asan)
  set(BREVANT_TEST_PREFIX "asan.")
elseif(BREVANT_NATIVE)
  set(BREVANT_TEST_LABELS native)
  set(BREVANT_TEST_PREFIX "")
elseif(BREVANT_FUZZ)
  set(BREVANT_TEST_LABELS native fuzz)
  set(BREVANT_TEST_PREFIX "fuzz.")
else()
  set(BREVANT_TEST_LABELS wine)
  set(BREVANT_TEST_PREFIX "wine.")
endif()

if(BREVANT_NATIVE)
  find_package(GTest REQUIRED)
  include(GoogleTest)
  if(BREVANT_TREE STREQUAL "native")
    find_package(benchmark QUIET)
  endif()
elseif(BREVANT_WINDOWS)
  find_package(GTest REQUIRED)
  find_package(benchmark QUIET)
endif()

# Flags for any target that holds portable game, room or chat code.
# Entry of every GoogleTest program (a temporary folder per test process).
if(BREVANT_NATIVE OR BREVANT_WINDOWS)
  add_library(brevant_test_main STATIC ${CMAKE_CURRENT_LIST_DIR}/../tests/support/TestMain.cpp)
  target_link_libraries(brevant_test_main PUBLIC GTest::gtest)
  target_include_directories(brevant_test_main PUBLIC ${CMAKE_CURRENT_LIST_DIR}/../tests/support)
endif()

function(brevant_core_flags target)
  target_compile_options(${target} PRIVATE ${BREVANT_FP_FLAGS} ${BREVANT_WARN_FLAGS})
  if(BREVANT_WINDOWS)
    # User-visible texts are GBK in the binaries.
    target_compile_options(${target} PRIVATE -fexec-charset=GBK)
  endif()
endfunction()

# A portable core library: built in every tree.
function(brevant_core_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;INCLUDES" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  brevant_core_flags(${name})
  target_include_directories(${name} PUBLIC ${A_INCLUDES})
  target_link_libraries(${name} PUBLIC brevant_wintypes ${A_LIBS})
endfunction()

# A GoogleTest program of portable code: native and asan trees.
function(brevant_native_test name)
  if(NOT BREVANT_NATIVE)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  brevant_core_flags(${name})
  target_link_libraries(${name} PRIVATE ${A_LIBS} brevant_test_main GTest::gmock)
  gtest_discover_tests(${name} TEST_PREFIX "${BREVANT_TEST_PREFIX}${name}."
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES LABELS "${BREVANT_TEST_LABELS};${A_LABELS}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# A libFuzzer target: built in the fuzz tree and run by CTest for a bounded
# time on its seed corpus (a copy, so the checked-in seeds stay as they are).
# DICT names a dictionary of tokens for the mutations; MEMORY_MB lowers the
# memory limits (whole process and any one allocation) below the default.
set(BREVANT_FUZZ_SECONDS 20 CACHE STRING "seconds each fuzz target runs in a test")
function(brevant_fuzz_target name)
  if(NOT BREVANT_FUZZ)
    return()
  endif()
  cmake_parse_arguments(A "" "CORPUS;DICT;MEMORY_MB" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  brevant_core_flags(${name})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}.corpus)
  set(options "-rss_limit_mb=2048")
  set(asan detect_leaks=1)
  if(A_MEMORY_MB)
    set(options "-rss_limit_mb=${A_MEMORY_MB} -malloc_limit_mb=${A_MEMORY_MB}")
    # Freed blocks the sanitizer holds back would count against the limit.
    set(asan ${asan}:quarantine_size_mb=16)
  endif()
  if(A_DICT)
    string(APPEND options " -dict='${A_DICT}'")
  endif()
  add_test(NAME ${BREVANT_TEST_PREFIX}${name}
    COMMAND ${CMAKE_COMMAND} -E env UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
            ASAN_OPTIONS=${asan}
            sh -c "mkdir -p '${work}' && exec \"$0\" -max_total_time=${BREVANT_FUZZ_SECONDS} -timeout=10 ${options} -print_final_stats=1 '${work}' '${A_CORPUS}'"
            $<TARGET_FILE:${name}>)
  set_tests_properties(${BREVANT_TEST_PREFIX}${name} PROPERTIES LABELS "${BREVANT_TEST_LABELS}"
    TIMEOUT 300)
endfunction()

# What the Windows test programs share (the message pump).
if(BREVANT_WINDOWS)
  add_library(brevant_wine_test_support INTERFACE)
  target_include_directories(brevant_wine_test_support INTERFACE ${CMAKE_CURRENT_LIST_DIR}/../tests/support)
  # Started by scripts/test-wine before any test (see its source).
  add_executable(desktop_keeper WIN32 ${CMAKE_CURRENT_LIST_DIR}/../tests/support/DesktopKeeper.cpp)
  set_target_properties(desktop_keeper PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endif()

# A Windows test program run by CTest through Wine (the tree's emulator).
# LABELS adds to "wine"; RESOURCE_LOCK serialises tests that share something.
function(brevant_wine_test name)
  if(NOT BREVANT_WINDOWS)
    return()
  endif()
  cmake_parse_arguments(A "GTEST" "" "SOURCES;LIBS;LABELS;ARGS;LOCKS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  brevant_core_flags(${name})
  target_link_libraries(${name} PRIVATE ${A_LIBS} brevant_wine_test_support)
  if(A_GTEST)
    target_link_libraries(${name} PRIVATE brevant_test_main GTest::gmock)
  endif()
  add_test(NAME ${BREVANT_TEST_PREFIX}${name} COMMAND ${name} ${A_ARGS})
  set_tests_properties(${BREVANT_TEST_PREFIX}${name} PROPERTIES
    LABELS "${BREVANT_TEST_LABELS};${A_LABELS}" TIMEOUT 300)
  if(A_LOCKS)
    set_tests_properties(${BREVANT_TEST_PREFIX}${name} PROPERTIES RESOURCE_LOCK "${A_LOCKS}")
  endif()
endfunction()

# A Google Benchmark program: native tree, and i686 when the library is there.
function(brevant_benchmark name)
  if(NOT (BREVANT_TREE STREQUAL "native" OR BREVANT_WINDOWS) OR NOT TARGET benchmark::benchmark)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  brevant_core_flags(${name})
  target_link_libraries(${name} PRIVATE ${A_LIBS} benchmark::benchmark)
endfunction()
