# Read by ctest just before the discovered cases of a suite: every case that
# add_test adds gets the suite's labels (korvan_test_labels, set by the file
# that includes this one). ctest's own add_test stays reachable as _add_test.
if(NOT COMMAND _add_test)
  function(add_test name)
    _add_test("${name}" ${ARGN})
    if(korvan_test_labels)
      set_tests_properties("${name}" PROPERTIES LABELS "${korvan_test_labels}")
    endif()
  endfunction()
endif()
