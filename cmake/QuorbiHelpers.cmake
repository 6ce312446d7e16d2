# quorbi_library(<target> SOURCES ... [LIBS ...] [PRIVATE_LIBS ...])
# One static library per source folder (header-only folders become interface libraries).
# Headers are included as "platform/log/Logger.h", "model/Shortcut.h", ... but a library does
# not get all of src/ as its include root: it gets a folder of its own in the build tree that
# holds a link to its source folder only. A library therefore sees its own headers and those
# of the libraries it links, so a header from a layer above fails to compile instead of
# quietly working. System libraries go under PRIVATE_LIBS: only the layer that wraps them
# links them.
function(quorbi_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PRIVATE_LIBS" ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  endif()

  set(compiled ${ARG_SOURCES})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")
  if(compiled)
    add_library(${target} STATIC ${ARG_SOURCES})
    target_include_directories(${target} PUBLIC ${root})
    target_link_libraries(${target} PUBLIC ${ARG_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  else()
    add_library(${target} INTERFACE ${ARG_SOURCES})
    target_include_directories(${target} INTERFACE ${root})
    target_link_libraries(${target} INTERFACE ${ARG_LIBS})
  endif()
endfunction()

# quorbi_test(<name> LABEL unit|integration|e2e SOURCES ... LIBS ... [ENV ...])
# Every test binary links the shared GoogleTest main, which creates a QApplication on the
# offscreen platform and points HOME and the XDG folders at a temporary folder.
function(quorbi_test name)
  cmake_parse_arguments(ARG "" "LABEL;TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE quorbi_test_main ${ARG_LIBS})
  target_compile_definitions(${name} PRIVATE QUORBI_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_LABEL)
    set(ARG_LABEL unit)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${ARG_ENV}")
endfunction()
