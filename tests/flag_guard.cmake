# Fails unless configuring the project in a fresh directory, with a word
# that makes the program flush subnormal numbers given one of these ways,
# stops with the expected refusal.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DCOMPILER=... -DGENERATOR=... \
#         -DROUTE=cxx|list|wrapper|stdlibs -DEXPECTED="regex" -P flag_guard.cmake
#   cxx:     CXX="COMPILER -Ofast", as a user would type it;
#   list:    -DCMAKE_CXX_COMPILER="COMPILER;-Ofast";
#   wrapper: CXX=a script that runs COMPILER with -Ofast last, which no scan
#            of CMake's variables can see;
#   stdlibs: -DCMAKE_CXX_STANDARD_LIBRARIES=-ffast-math, which the scan lets
#            through but which ends the link line, after the project's
#            -fno-fast-math.
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(build "${WORK_DIR}/build")
# No route depends on the build type: the scan refuses cxx and list whatever
# follows the word, and the others put theirs after every -O word.
set(configure "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${build}" -G "${GENERATOR}"
  -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=OFF)
if(ROUTE STREQUAL "cxx")
  set(ENV{CXX} "${COMPILER} -Ofast")
elseif(ROUTE STREQUAL "list")
  unset(ENV{CXX})
  list(APPEND configure "-DCMAKE_CXX_COMPILER=${COMPILER}\\;-Ofast")
elseif(ROUTE STREQUAL "wrapper")
  file(WRITE "${WORK_DIR}/fast-c++" "#!/bin/sh\nexec '${COMPILER}' \"$@\" -Ofast\n")
  file(CHMOD "${WORK_DIR}/fast-c++" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  set(ENV{CXX} "${WORK_DIR}/fast-c++")
elseif(ROUTE STREQUAL "stdlibs")
  set(ENV{CXX} "${COMPILER}")
  list(APPEND configure "-DCMAKE_CXX_STANDARD_LIBRARIES=-ffast-math")
else()
  message(FATAL_ERROR "unknown ROUTE '${ROUTE}'")
endif()
execute_process(COMMAND ${configure} RESULT_VARIABLE status OUTPUT_VARIABLE out
  ERROR_VARIABLE out)
# CMake wraps its messages: match across the line breaks.
string(REGEX REPLACE "[ \n]+" " " flat "${out}")
if(status EQUAL 0)
  message(FATAL_ERROR "configure passed (${ROUTE}):\n${out}")
endif()
if(NOT flat MATCHES "${EXPECTED}")
  message(FATAL_ERROR "configure failed, but without '${EXPECTED}' (${ROUTE}):\n${out}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
message("refused (${ROUTE}): ${EXPECTED}")
