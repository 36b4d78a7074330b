# Shared build rules: one static library per engine module and per subsystem, its tests in
# the mirrored folder under tests/.

add_library(mobrush_options INTERFACE)
target_compile_options(mobrush_options INTERFACE -Wall -Wextra -Wpedantic)
if(MOBRUSH_WERROR)
  target_compile_options(mobrush_options INTERFACE -Werror)
endif()
if(MOBRUSH_SANITIZE)
  target_compile_options(mobrush_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                   -fno-sanitize-recover=undefined)
  target_link_options(mobrush_options INTERFACE -fsanitize=address,undefined)
endif()
if(MOBRUSH_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "MOBRUSH_FUZZ needs clang (the fuzz preset)")
  endif()
  # Every library is instrumented for the fuzzer's coverage; only the fuzz targets link its
  # driver (fuzz/CMakeLists.txt).
  # NOTE: clang 14 cannot emit the "function" check's data for coroutines under coverage
  # ("Cannot represent a difference across sections"); that one check is left out.
  target_compile_options(mobrush_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                                                   -fno-sanitize=function -fno-sanitize-recover=undefined
                                                   -fno-omit-frame-pointer)
  target_link_options(mobrush_options INTERFACE -fsanitize=address,undefined -fno-sanitize=function)
endif()
if(MOBRUSH_FLAVOUR STREQUAL "Debug")
  target_compile_definitions(mobrush_options INTERFACE MOBRUSH_DEBUG_FLAVOUR=1)
endif()
target_compile_definitions(mobrush_options INTERFACE
  MOBRUSH_VERSION="${PROJECT_VERSION}"
  MOBRUSH_SOURCE_ASSETS="${PROJECT_SOURCE_DIR}/assets/Resources")
target_include_directories(mobrush_options INTERFACE ${PROJECT_SOURCE_DIR})

# Adds every direct sub-folder of DIR that has a CMakeLists.txt.
function(mobrush_add_module_dirs dir)
  file(GLOB children LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# mobrush_module(<target> [DEPS targets...] [PRIVATE_DEPS targets...]
#                [DESKTOP_SOURCES files...] [DESKTOP_DEPS targets...] [WEB_DEPS targets...])
# Builds every .cpp of the calling folder (and its sub-folders) into a static library and,
# when tests/<same relative folder> holds *Test.cpp files, a test executable <target>_tests.
# Sources under a `web/` sub-folder are built for the web only; DESKTOP_SOURCES (relative to
# the folder) and DESKTOP_DEPS for the desktop only, WEB_DEPS for the web only.
# A sub-folder with a CMakeLists.txt of its own is a module of its own: its sources and its
# tests are not this one's (the folder's CMakeLists.txt adds it with add_subdirectory).
function(mobrush_module target)
  cmake_parse_arguments(M "" "" "DEPS;PRIVATE_DEPS;TEST_DEPS;DESKTOP_SOURCES;DESKTOP_DEPS;WEB_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE nested CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  set(nested_dirs "")
  foreach(list_file ${nested})
    get_filename_component(dir ${list_file} DIRECTORY)
    file(RELATIVE_PATH nested_rel ${CMAKE_CURRENT_SOURCE_DIR} ${dir})
    list(APPEND nested_dirs ${nested_rel})
    list(FILTER srcs EXCLUDE REGEX "^${dir}/")
  endforeach()
  if(MOBRUSH_WEB)
    foreach(desktop ${M_DESKTOP_SOURCES})
      list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${desktop})
    endforeach()
    list(APPEND M_DEPS ${M_WEB_DEPS})
  else()
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/(.*/)?web/")
    list(APPEND M_DEPS ${M_DESKTOP_DEPS})
  endif()
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_link_libraries(${target} PUBLIC mobrush_options ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  else()
    # Header-only so far.
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE mobrush_options ${M_DEPS})
  endif()
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(MOBRUSH_NESTED_MODULES ${nested_dirs})
  mobrush_tests_for(${target} ${PROJECT_SOURCE_DIR}/tests/${rel} ${M_TEST_DEPS})
endfunction()

# mobrush_tests_for(<target> <folder> [extra deps...]): one GoogleTest executable of the
# folder's *Test.cpp files, linked with <target> and the test harness. The sub-folders named
# in MOBRUSH_NESTED_MODULES (set by mobrush_module) hold other modules' tests.
function(mobrush_tests_for target folder)
  if(NOT MOBRUSH_BUILD_TESTS)
    return()
  endif()
  file(GLOB_RECURSE tsrcs CONFIGURE_DEPENDS ${folder}/*Test.cpp)
  foreach(nested_rel ${MOBRUSH_NESTED_MODULES})
    list(FILTER tsrcs EXCLUDE REGEX "^${folder}/${nested_rel}/")
  endforeach()
  if(NOT tsrcs)
    return()
  endif()
  add_executable(${target}_tests ${tsrcs})
  target_link_libraries(${target}_tests PRIVATE ${target} ${ARGN} mobrush_test_support
                        GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${target}_tests DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
                       PROPERTIES ENVIRONMENT "MOBRUSH_ASSETS=${PROJECT_SOURCE_DIR}/assets/Resources")
endfunction()
