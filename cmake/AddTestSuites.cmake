# Run by ctest (see qv_test in Targets.cmake): registers one test per
# GoogleTest suite of a test program, named "<program>/<Suite>", that runs
# the program with --gtest_filter=<Suite>.*. The suites are listed again
# only when the program is newer than the list written last time.
#
# A process per suite, not per test: starting an instrumented program costs
# far more than most tests (shadow memory, relocations, the leak scan at
# exit), and one suite is one fixture written as a whole. A failing suite's
# output names the failing test; run it alone with
#   build/asan/tests/<program> --gtest_filter=<Suite>.<Test>

function(qv_add_test_suites program executable list_file source_dir)
  if(NOT EXISTS "${executable}")
    add_test("${program}/NOT_BUILT" "${program}_NOT_BUILT")
    return()
  endif()
  if(NOT EXISTS "${list_file}" OR "${executable}" IS_NEWER_THAN "${list_file}")
    execute_process(COMMAND "${executable}" --gtest_list_tests
                    OUTPUT_VARIABLE listing ERROR_VARIABLE listing_errors RESULT_VARIABLE result
                    TIMEOUT 120)
    set(content "")
    if(NOT result EQUAL 0)
      # The program does not even list its tests: one failing entry shows why.
      string(APPEND content "add_test([==[${program}/LISTING]==] \"${executable}\" --gtest_list_tests)\n")
    else()
      string(REPLACE "\n" ";" lines "${listing}")
      foreach(line ${lines})
        # Suite lines start in the first column and end in "." (a comment on
        # the parameter type may follow); test lines are indented.
        if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( |$)")
          set(suite "${CMAKE_MATCH_1}")
          if(suite MATCHES "^DISABLED_")
            continue()
          endif()
          set(test "${program}/${suite}")
          string(APPEND content
                 "add_test([==[${test}]==] \"${executable}\" [==[--gtest_filter=${suite}.*]==])\n"
                 "set_tests_properties([==[${test}]==] PROPERTIES LABELS ${program}"
                 " ENVIRONMENT [==[QV_SOURCE_DIR=${source_dir}]==])\n")
        endif()
      endforeach()
    endif()
    file(WRITE "${list_file}" "${content}")
  endif()
  include("${list_file}")
endfunction()
