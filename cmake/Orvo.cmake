# Shared compile settings and the test helper every test folder uses.

add_library(orvo_flags INTERFACE)
target_compile_options(orvo_flags INTERFACE -Wall -Wextra)
if(ORVO_WERROR)
  target_compile_options(orvo_flags INTERFACE -Werror)
endif()
if(ORVO_SANITIZE)
  target_compile_options(orvo_flags INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all
                                              -fno-omit-frame-pointer -g1)
  # Line tables are all a sanitizer report needs; full debug info made these builds several
  # gigabytes, more than a small build machine has.
  target_link_options(orvo_flags INTERFACE -fsanitize=address,undefined)
endif()
if(ORVO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ORVO_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  # Coverage feedback needs the readers' own code instrumented; the runtime comes with the link.
  target_compile_options(orvo_flags INTERFACE -fsanitize=fuzzer-no-link)
  target_link_options(orvo_flags INTERFACE -fsanitize=fuzzer-no-link)
endif()

find_package(GTest REQUIRED)
include(GoogleTest)

# orvo_test(<name> LABELS <label>... SOURCES <file>... [LIBS <lib>...])
# One GoogleTest executable; each of its tests is registered with CTest under the labels.
function(orvo_test name)
  cmake_parse_arguments(T "" "" "LABELS;SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} orvo_testsupport GTest::gtest GTest::gtest_main orvo_flags)
  gtest_discover_tests(${name}
    # Tests never touch the user's own settings.
    PROPERTIES ENVIRONMENT "XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config"
    TEST_LIST ${name}_TESTS
    DISCOVERY_TIMEOUT 60)
  # The labels are set once the tests are known: passed through the discovery's properties, a list
  # of several would split into property names.
  set(labels_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
  file(WRITE ${labels_file}
       "foreach(test IN LISTS ${name}_TESTS)\n  set_tests_properties(\"\${test}\" PROPERTIES LABELS \"${T_LABELS}\")\nendforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_file})
endfunction()

# Every folder below `dir` that holds a CMakeLists.txt is added, so a new manager or test folder
# needs no edit of its parent.
function(orvo_add_subfolders dir)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${dir} ${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${dir}/${child} AND EXISTS ${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()

# orvo_export_headers(<target> <path>...): the target's include folder is a tree in the build folder
# holding only the headers under these paths (folders, or single headers, from the repository's
# root), linked at configure time under the same rooted names ("toolbox/memory/Memory.h"). A file
# that includes a header of a library it does not link then fails to compile.
function(orvo_export_headers target)
  set(tree ${CMAKE_BINARY_DIR}/include/${target})
  # Remade each time, so that a header removed or moved leaves no link behind.
  file(REMOVE_RECURSE ${tree})
  foreach(path ${ARGN})
    if(path MATCHES "\\.h$")
      set(headers ${path})
    else()
      file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${path}/*.h)
    endif()
    foreach(header ${headers})
      get_filename_component(folder ${tree}/${header} DIRECTORY)
      file(MAKE_DIRECTORY ${folder})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${header} ${tree}/${header} SYMBOLIC)
    endforeach()
  endforeach()
  target_include_directories(${target} PUBLIC ${tree})
endfunction()
