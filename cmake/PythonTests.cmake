# Every `def test_...` of a unittest class in a test_*.py file of the calling
# folder is one ctest test, <prefix>.<name>, run on the host's python3 with
# the given timeout and environment; the files are read again when they change.
find_program(VORDEX_PYTHON3 python3 REQUIRED)

function(vordex_python_tests prefix timeout environment)
  file(GLOB scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.py)
  foreach(path IN LISTS scripts)
    get_filename_component(script ${path} NAME)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
    file(STRINGS ${path} lines REGEX "^(class [A-Za-z0-9_]+\\(unittest\\.TestCase\\):|    def test_[A-Za-z0-9_]+\\(self\\):)")
    set(class "")
    foreach(line IN LISTS lines)
      if(line MATCHES "^class ([A-Za-z0-9_]+)")
        set(class ${CMAKE_MATCH_1})
      elseif(line MATCHES "def (test_[A-Za-z0-9_]+)" AND class)
        set(test ${prefix}.${CMAKE_MATCH_1})
        add_test(NAME ${test} COMMAND ${VORDEX_PYTHON3} ${path} ${class}.${CMAKE_MATCH_1})
        set_tests_properties(${test} PROPERTIES TIMEOUT ${timeout} ENVIRONMENT "${environment}")
      endif()
    endforeach()
  endforeach()
endfunction()
