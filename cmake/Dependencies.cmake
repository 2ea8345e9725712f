# Every library comes from Debian's packages (see scripts/install-deps.sh);
# Bullet from its source package.
find_package(Threads REQUIRED)
include(cmake/Bullet.cmake)
# stb's headers; their implementations in one unit of ours, not Debian's
# shared libstb: a shared library costs every start its loading and binding.
add_library(ff_stb STATIC "${CMAKE_SOURCE_DIR}/cmake/StbImplementation.c")
find_package(nlohmann_json 3.11 REQUIRED CONFIG)
find_package(SDL2 REQUIRED CONFIG)
find_package(OpenGL REQUIRED)
find_package(SQLite3 REQUIRED)
# SQLite from Debian's archive where it ships one, for the same reason.
find_library(FF_SQLITE3_ARCHIVE NAMES libsqlite3.a)
if(FF_SQLITE3_ARCHIVE)
  set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION "${FF_SQLITE3_ARCHIVE}"
    INTERFACE_LINK_LIBRARIES "Threads::Threads;${CMAKE_DL_LIBS};m")
endif()
if(FF_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(FF_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
