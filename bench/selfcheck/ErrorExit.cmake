# cmake -DPROGRAM=<path> -P ErrorExit.cmake
# Runs a benchmark program that has a benchmark end in an error: passes only
# when that benchmark ran and the program then exited with status 1.
execute_process(COMMAND "${PROGRAM}" --benchmark_min_time=0.001 RESULT_VARIABLE status OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
message("${out}${err}")
if(NOT out MATCHES "no reply came, on purpose")
  message(FATAL_ERROR "the benchmark that ends in an error did not run")
endif()
if(NOT status STREQUAL "1")
  message(FATAL_ERROR "a program whose benchmark ended in an error exited with \"${status}\", not 1")
endif()
