# cmake -DPROGRAM=<fuzz_replay_stall> -DINPUTS=<folder> -P TimeLimit.cmake
# Replays the folder (a quick input, one that never returns, another quick
# one) with a limit of 1 s an input: passes only when the run failed at the
# input that never returns, named, without going on to the next.
execute_process(COMMAND ${CMAKE_COMMAND} -E env QV_FUZZ_INPUT_SECONDS=1 "${PROGRAM}" StallFuzzer "${INPUTS}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(status EQUAL 0)
  message(FATAL_ERROR "a replay with an input that never returns passed")
endif()
if(NOT err MATCHES "StallFuzzer: the input [^\n]*/2-stall ran past 1 s")
  message(FATAL_ERROR "the replay did not name the input that ran past its time limit")
endif()
if(out MATCHES "replayed")
  message(FATAL_ERROR "the replay went on past the input that ran past its time limit")
endif()
