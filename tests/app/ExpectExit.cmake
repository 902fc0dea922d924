# Runs a program and checks its exit code and that its standard error is exactly one line
# matching a pattern (or, without EXPECT_STDERR, empty).
#   cmake -DPROGRAM=... -DARGS=a;b [-DENV_UNSET=DISPLAY,WAYLAND_DISPLAY] [-DFRESH_DIR=folder]
#         [-DMAKE_DIRS=a,b] -DEXPECT_CODE=N [-DEXPECT_STDERR=regex] [-DEXPECT_STDOUT=regex]
#         -P ExpectExit.cmake
# FRESH_DIR is removed first, so a data folder starts empty on every run; MAKE_DIRS are then made.
if(DEFINED FRESH_DIR)
  file(REMOVE_RECURSE "${FRESH_DIR}")
endif()
string(REPLACE "," ";" dirs "${MAKE_DIRS}")
foreach(dir ${dirs})
  file(MAKE_DIRECTORY "${dir}")
endforeach()
set(unset)
string(REPLACE "," ";" names "${ENV_UNSET}")
foreach(name ${names})
  list(APPEND unset --unset=${name})
endforeach()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ${unset} "${PROGRAM}" ${ARGS}
  RESULT_VARIABLE code
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
message("--- standard output\n${out}--- standard error\n${err}---")
if(NOT code STREQUAL "${EXPECT_CODE}")
  message(FATAL_ERROR "exit code ${code}, expected ${EXPECT_CODE}")
endif()
if(NOT DEFINED EXPECT_STDERR)
  if(NOT err STREQUAL "")
    message(FATAL_ERROR "standard error is not empty")
  endif()
elseif(NOT err MATCHES "^${EXPECT_STDERR}\n$")
  message(FATAL_ERROR "standard error is not one line matching: ${EXPECT_STDERR}")
endif()
if(DEFINED EXPECT_STDOUT AND NOT out MATCHES "${EXPECT_STDOUT}")
  message(FATAL_ERROR "standard output does not match: ${EXPECT_STDOUT}")
endif()
