# Precompiled headers: the JSON library alone takes about two seconds to parse
# and most units include it (every registered type describes its fields through
# it), so each library parses it once instead of once per unit. The headers
# here are outside ones only; our own headers are still included where used.
option(FF_PCH "Precompile the heavy outside headers" ON)

# ff_precompile(target [header...]): the JSON library and the standard headers
# nearly every unit uses, plus any further outside headers given.
function(ff_precompile target)
  if(NOT FF_PCH)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE
    <functional> <memory> <string> <vector> <nlohmann/json.hpp> ${ARGN})
endfunction()
