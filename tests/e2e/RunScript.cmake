# Runs the test bed on one script in a fresh data folder and checks its exit code, and when given
# its standard error exactly and a pattern its standard output must not contain.
#   cmake -DTESTBED=... -DASSETS=... -DSCRIPT=name.script -DWORKDIR=... -DDATA_DIR=...
#         -DEXPECT_CODE=N [-DEXPECT_STDERR=...] [-DFORBID_STDOUT=regex] [-DEXTRA=a;b]
#         [-DENV=VAR=value] -P RunScript.cmake
file(REMOVE_RECURSE "${DATA_DIR}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ${ENV} "${TESTBED}" --headless --assets "${ASSETS}" --data-dir "${DATA_DIR}"
          --script "${SCRIPT}" ${EXTRA}
  WORKING_DIRECTORY "${WORKDIR}"
  RESULT_VARIABLE code
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
message("--- standard output\n${out}--- standard error\n${err}---")
if(NOT code STREQUAL "${EXPECT_CODE}")
  message(FATAL_ERROR "exit code ${code}, expected ${EXPECT_CODE}")
endif()
if(DEFINED EXPECT_STDERR AND NOT err STREQUAL "${EXPECT_STDERR}\n")
  message(FATAL_ERROR "standard error differs; expected:\n${EXPECT_STDERR}")
endif()
if(DEFINED FORBID_STDOUT AND out MATCHES "${FORBID_STDOUT}")
  message(FATAL_ERROR "standard output contains \"${FORBID_STDOUT}\"")
endif()
