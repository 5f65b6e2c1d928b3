# Runs PROGRAM (through EMULATOR when cross-compiled) with the list ARGS and fails unless its exit
# status is EXPECTED: a script can then tell a usage error (2) from a search that found nothing (1).
execute_process(COMMAND ${EMULATOR} "${PROGRAM}" ${ARGS} RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(NOT status STREQUAL "${EXPECTED}")
  string(REPLACE ";" " " shown "${ARGS}")
  message(FATAL_ERROR "'${PROGRAM} ${shown}' exited with ${status}, not ${EXPECTED}")
endif()
