# Bullet, compiled from Debian's source package (with Debian's patches) as
# the three all-in-one units of the parts the game uses, in every build: the
# browser's, which has no other way to it, and the desktop's, where linking it
# in spares every start the loading and binding of three shared libraries
# (some 4,800 symbol look-ups). The source is fetched once into the build
# folder (cmake/fetch-debian-source.sh) and rebuilt only when it changes.
set(FF_BULLET_SOURCE "${CMAKE_BINARY_DIR}/deps/bullet")
if(NOT EXISTS "${FF_BULLET_SOURCE}/src/btBulletDynamicsAll.cpp")
  message(STATUS "Fetching Bullet's Debian source package into ${FF_BULLET_SOURCE}")
  execute_process(
    COMMAND bash "${CMAKE_SOURCE_DIR}/cmake/fetch-debian-source.sh" bullet "${FF_BULLET_SOURCE}"
    RESULT_VARIABLE fetch_result)
  if(NOT fetch_result EQUAL 0)
    message(FATAL_ERROR "Could not fetch Bullet's source package (see above)")
  endif()
endif()
add_library(ff_bullet STATIC
  "${FF_BULLET_SOURCE}/src/btLinearMathAll.cpp"
  "${FF_BULLET_SOURCE}/src/btBulletCollisionAll.cpp"
  "${FF_BULLET_SOURCE}/src/btBulletDynamicsAll.cpp")
target_include_directories(ff_bullet SYSTEM PUBLIC "${FF_BULLET_SOURCE}/src")
# Bullet's own code is not held to our warnings. On the desktop it is built
# optimised in every preset, as the packaged library was, so a debug build's
# fights run at the speed the tests expect; the sanitizers watch our code,
# not Bullet's (under them its memory comes from the system, which they see).
target_compile_options(ff_bullet PRIVATE -w)
if(NOT EMSCRIPTEN)
  target_compile_options(ff_bullet PRIVATE -O2 -g0 -fno-sanitize=all)
endif()
# Its units are whole libraries already, not to be merged further.
set_target_properties(ff_bullet PROPERTIES UNITY_BUILD OFF)
