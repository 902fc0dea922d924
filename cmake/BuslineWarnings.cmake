# Warnings as errors on our own targets only; third-party headers come in as system includes.
function(busline_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
  # Fields kept on purpose though never read (a meter's unused bounds) warn only under clang.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${target} PRIVATE -Wno-unused-private-field)
  endif()
endfunction()
