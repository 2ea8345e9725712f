# Precompiled headers: the JSON library alone takes about two seconds to parse
# and most units include it (every registered type describes its fields through
# it). The headers here are outside ones only; our own headers are still
# included where used.
option(FF_PCH "Precompile the heavy outside headers" ON)

# ff_precompile(target [header...]): the JSON library and the standard headers
# nearly every unit uses, plus any further outside headers given. The first
# target given a set compiles it and later ones reuse its file, so a build
# parses each set once rather than once per library (every library compiles
# with the same flags).
function(ff_precompile target)
  if(NOT FF_PCH)
    return()
  endif()
  set(headers <functional> <memory> <string> <vector> <nlohmann/json.hpp> ${ARGN})
  string(MAKE_C_IDENTIFIER "${headers}" key)
  get_property(owner GLOBAL PROPERTY "FF_PCH_${key}")
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${headers})
    set_property(GLOBAL PROPERTY "FF_PCH_${key}" ${target})
  endif()
endfunction()
