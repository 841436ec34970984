# Read by ctest just before the discovered cases of a test program: every case
# that add_test adds gets the labels of its suite (korvan_suite_labels_<suite>,
# set by the file that includes this one). A case is named
# [<prefix>/]<suite>.<case>[/<parameter>]. ctest's own add_test stays
# reachable as _add_test.
if(NOT COMMAND _add_test)
  function(add_test name)
    _add_test("${name}" ${ARGN})
    string(REGEX MATCH "^[^.]*" suite "${name}")
    string(REGEX REPLACE "^.*/" "" suite "${suite}")
    if(korvan_suite_labels_${suite})
      set(labels ${korvan_suite_labels_${suite}})
      list(REMOVE_DUPLICATES labels)
      set_tests_properties("${name}" PROPERTIES LABELS "${labels}")
    endif()
  endfunction()
endif()
