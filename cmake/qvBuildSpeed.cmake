# Compile and link cost of the whole build: unity batches, the level of debug information and the
# linker. None of these changes which programs are built or which tests they hold.

# Unity build: the sources of a target are compiled in batches of QV_UNITY_BATCH_SIZE files, one
# translation unit per batch, so that the headers (GoogleTest's above all) are read and their inline
# functions compiled once per batch instead of once per file: about a quarter of the compile time of
# a test directory with the sanitizers. Every test program and fuzz target is built so, and the
# libraries that call qv_unity_build.
# File-local names (anonymous namespaces, static functions) of the sources that share batches must
# be unique within their target: the test unity_names (scripts/unity-names.py) reports any that are
# not. A source that keeps such a name is left out of the batches by the CMakeLists.txt (or
# tests.cmake) that adds it to its target, or its name is made its own:
#   set_source_files_properties(qvOdd.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# -DQV_UNITY_BUILD=OFF compiles every file on its own (quicker rebuilds after editing one file).
option(QV_UNITY_BUILD "Compile the sources of the tests and libraries in batches" ON)
set(QV_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per translation unit of the unity build")
function(qv_unity_build target)
  if(QV_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QV_UNITY_BATCH_SIZE})
    set_property(GLOBAL APPEND PROPERTY QV_UNITY_TARGETS ${target})
  endif()
endfunction()

# Writes the batched sources of every unity target to unity-sources.txt in the build directory,
# the input of the test unity_names; called at the end of the top-level CMakeLists.txt.
function(qv_write_unity_sources)
  get_property(targets GLOBAL PROPERTY QV_UNITY_TARGETS)
  set(text "")
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    string(APPEND text "target ${target}\n")
    foreach(source IN LISTS sources)
      if(NOT source MATCHES "\\.(cpp|cc|cxx)$")
        continue()
      endif()
      get_source_file_property(skip ${source} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
      if(skip)
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir})
      string(APPEND text "${source}\n")
    endforeach()
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/unity-sources.txt "${text}")
endfunction()

if(QV_UNITY_BUILD)
  # In a batch every source but the generated one counts as a header to GCC, which then warns about
  # each test class derived from a fixture in an anonymous namespace.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
  endif()
  # A batch names its sources by absolute path; __FILE__ is made relative to the source tree so that
  # a clone in another folder preprocesses to the same text and hits the compiler cache.
  add_compile_options(-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=)
endif()

# Debug information: empty keeps the build type's (-g for RelWithDebInfo); 1 keeps function names
# and line tables only, enough for backtraces and sanitizer reports, and compiles much faster.
set(QV_DEBUG_LEVEL "" CACHE STRING "Debug information level (0 to 3), empty for the build type's")
if(NOT QV_DEBUG_LEVEL STREQUAL "")
  if(NOT QV_DEBUG_LEVEL MATCHES "^[0-3]$")
    message(FATAL_ERROR "QV_DEBUG_LEVEL: 0, 1, 2, 3 or empty, not \"${QV_DEBUG_LEVEL}\"")
  endif()
  add_compile_options(-g${QV_DEBUG_LEVEL})
endif()

# Optimisation. The libraries and programs keep the build type's level (-O2 for RelWithDebInfo and
# Release): they are what users run, and the tests run their code as linked from them. The test
# programs' own sources (tests/ and the fuzz replays) are compiled at QV_TEST_OPTIMIZE instead,
# which by default is -O1, and -O0 in a sanitizer build: GoogleTest's expanded assertions take
# about twice as long to compile at -O2 as at -O1, and with the sanitizers' instrumentation -O0
# halves that again, for no loss in what the tests check (the code under test is the libraries').
# The sanitizer builds compile the libraries and programs at -O1 (top-level CMakeLists.txt).
set(QV_TEST_OPTIMIZE "" CACHE STRING
    "Optimisation flag of the test programs' own sources; empty for -O1, or -O0 in a sanitizer build")
if(NOT QV_TEST_OPTIMIZE STREQUAL "" AND NOT QV_TEST_OPTIMIZE MATCHES "^-O[0-3gs]$")
  message(FATAL_ERROR "QV_TEST_OPTIMIZE: -O0, -O1, -O2, -O3, -Og, -Os or empty, not \"${QV_TEST_OPTIMIZE}\"")
endif()
# Called by the CMakeLists.txt of the test and fuzz-replay directories: their targets only.
macro(qv_test_optimization)
  if(NOT QV_TEST_OPTIMIZE STREQUAL "")
    add_compile_options(${QV_TEST_OPTIMIZE})
  elseif(QV_SANITIZE)
    add_compile_options(-O0)
  else()
    add_compile_options(-O1)
  endif()
endmacro()

# Linker: mold or lld when the compiler can use it, else the compiler's default.
option(QV_FAST_LINKER "Link with mold or lld where present" ON)
if(QV_FAST_LINKER)
  include(CheckLinkerFlag)
  foreach(linker mold lld)
    check_linker_flag(CXX -fuse-ld=${linker} QV_HAVE_LINKER_${linker})
    if(QV_HAVE_LINKER_${linker})
      add_link_options(-fuse-ld=${linker})
      break()
    endif()
  endforeach()
endif()
