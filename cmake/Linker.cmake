# Programs link with lld where the compiler can use it: the debug test suite
# links in under a second instead of five to six with the default linker, and
# a build links more than a dozen programs. The browser build has its own.
if(NOT EMSCRIPTEN)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" FF_HAS_LLD)
  if(FF_HAS_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
