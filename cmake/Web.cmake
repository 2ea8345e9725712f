# The browser build (preset `web`, emscripten). It offers the targets that
# Dependencies.cmake finds on the desktop, made from what Debian ships:
#   Bullet     compiled from Debian's source package, as on the desktop
#              (cmake/Bullet.cmake);
#   stb, JSON  Debian's headers, reached through a folder of links so that
#              no other host header can slip into the wasm build;
#   GoogleTest compiled from Debian's googletest sources.
# SDL2 is not used: the page talks to the browser directly (platform/*/web).

if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "cmake/Web.cmake is for the emscripten toolchain (cmake --preset web)")
endif()

set(FF_WEB_DEPS "${CMAKE_BINARY_DIR}/deps")
set(FF_WEB_INCLUDE "${FF_WEB_DEPS}/include")
file(MAKE_DIRECTORY "${FF_WEB_INCLUDE}")
foreach(dir nlohmann stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/web.sh --build, which installs it")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${FF_WEB_INCLUDE}/${dir}" SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${FF_WEB_INCLUDE}")

# stb: one unit holds the implementations, as on the desktop.
add_library(ff_stb STATIC "${CMAKE_SOURCE_DIR}/cmake/StbImplementation.c")
target_include_directories(ff_stb PUBLIC "${FF_WEB_INCLUDE}")

include(cmake/Bullet.cmake)

if(FF_BUILD_TESTS)
  set(FF_GTEST_SOURCE "/usr/src/googletest/googletest")
  if(NOT EXISTS "${FF_GTEST_SOURCE}/src/gtest-all.cc")
    message(FATAL_ERROR "${FF_GTEST_SOURCE} is missing: install Debian's googletest package")
  endif()
  add_library(ff_web_gtest STATIC "${FF_GTEST_SOURCE}/src/gtest-all.cc")
  target_include_directories(ff_web_gtest SYSTEM PUBLIC "${FF_GTEST_SOURCE}/include")
  target_include_directories(ff_web_gtest PRIVATE "${FF_GTEST_SOURCE}")
  target_compile_options(ff_web_gtest PRIVATE -w)
  add_library(ff_web_gtest_main STATIC "${FF_GTEST_SOURCE}/src/gtest_main.cc")
  target_link_libraries(ff_web_gtest_main PUBLIC ff_web_gtest)
  add_library(GTest::gtest ALIAS ff_web_gtest)
  add_library(GTest::gtest_main ALIAS ff_web_gtest_main)
endif()

# Programs run under node (the test suite, the simulator) read the real
# files of this machine, like their native builds. They are compiled
# synchronously: node 18 and later have a fetch() that emscripten 3.1.6 would
# try on a file path. Their link skips binaryen's size passes (-O1), a minute
# each on two cores; the page keeps them.
set(FF_WEB_NODE_LINK_OPTIONS -O1 -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node
  -sWASM_ASYNC_COMPILATION=0)
