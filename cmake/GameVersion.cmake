# Writes GameVersion.hpp with the source tree's commit (git describe), run at
# every build so recordings name the build that made them; the header is only
# rewritten when the text changes, so nothing rebuilds for nothing.
# Called as: cmake -DSOURCE_DIR=... -DOUTPUT=... -P GameVersion.cmake
set(version "unknown")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND "${GIT_EXECUTABLE}" describe --always --dirty
                  WORKING_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE described
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  if(NOT failed AND described)
    set(version "${described}")
  endif()
endif()
set(text "#pragma once\n// Generated at build time by cmake/GameVersion.cmake.\n#define FF_GAME_VERSION \"${version}\"\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
