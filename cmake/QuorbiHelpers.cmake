# quorbi_library(<target> SOURCES ... LIBS ...)
# One static library per source folder; the folder's parent (src/) is the include root,
# so headers are included as "platform/log/Logger.h", "model/Shortcut.h", ...
function(quorbi_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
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
