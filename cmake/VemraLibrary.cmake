# Each library keeps its sources under src/, with unit tests (*_test.cc) and
# benchmarks (*_bench.cc) beside the code they exercise.
find_package(GTest REQUIRED)
include(GoogleTest)
if(VEMRA_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()

# The sources of `dir`, without its tests and benchmarks.
function(vemra_sources out dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cc)
  list(FILTER sources EXCLUDE REGEX "_(test|bench)\\.cc$")
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# A static library of all of src/, with src/ on its include path.
function(vemra_library target)
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/src)
  vemra_sources(sources ${dir})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${dir})
  set_property(TARGET ${target} PROPERTY VEMRA_SOURCE_DIR ${dir})
endfunction()

# vemra_unit(<target> <folder> [PUBLIC deps...] [PRIVATE deps...]): one folder
# of src/ as a library of its own. Its include path holds only that folder
# (through a link in the build tree) and the folders of what it links, so an
# include of a folder above it does not compile.
function(vemra_unit target folder)
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/src/${folder})
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${dir} ${root}/${folder} SYMBOLIC)
  vemra_sources(sources ${dir})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} ${ARGN})
  set_property(TARGET ${target} PROPERTY VEMRA_SOURCE_DIR ${dir})
endfunction()

# The files named *_<kind>.cc among the sources of a library.
function(vemra_files_of out target kind)
  get_property(dir TARGET ${target} PROPERTY VEMRA_SOURCE_DIR)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${dir}/*_${kind}.cc)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

function(vemra_unit_tests target)
  vemra_files_of(tests ${target} test)
  if(tests)
    add_executable(${target}_tests ${tests})
    target_link_libraries(${target}_tests PRIVATE ${target} GTest::gtest_main GTest::gmock)
    gtest_discover_tests(${target}_tests DISCOVERY_MODE PRE_TEST
                         PROPERTIES ENVIRONMENT "VEMRA_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  endif()
endfunction()

function(vemra_benchmarks target)
  if(NOT VEMRA_BENCHMARKS)
    return()
  endif()
  vemra_files_of(benches ${target} bench)
  if(benches)
    add_executable(${target}_bench ${benches})
    target_link_libraries(${target}_bench PRIVATE ${target} benchmark::benchmark_main)
  endif()
endfunction()
