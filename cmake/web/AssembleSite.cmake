# cmake -DBUILT=DIR -DSITE=DIR -DSHELL=FILE -P AssembleSite.cmake
# Puts the linked page into SITE: fistfight.js, fistfight.wasm (the assets
# and fonts inside) and index.html, the SHELL page given the size its loading
# bar needs, each with a gzip and,
# where Debian's brotli is installed, a brotli copy, for servers that send
# precompressed files.
file(REMOVE_RECURSE "${SITE}")
file(MAKE_DIRECTORY "${SITE}")
foreach(ext js wasm)
  file(COPY_FILE "${BUILT}/fistfight.${ext}" "${SITE}/fistfight.${ext}")
  file(SIZE "${SITE}/fistfight.${ext}" FF_SIZE_${ext})
endforeach()
# The static constructors run at link time (EVAL_CTORS): when one of them
# calls out of the wasm (the page, the clock, the environment), that one and
# those after it are left to every start, silently; say so here.
file(READ "${SITE}/fistfight.js" glue)
string(FIND "${glue}" "__wasm_call_ctors" ctors_at)
if(NOT ctors_at EQUAL -1)
  message(WARNING "fistfight.js still runs static constructors at start-up: one of them calls out of the wasm, "
    "and the link could not run it and those after it ahead (EMCC_DEBUG=1 on the link shows the call)")
endif()
file(READ "${SHELL}" page)
string(REPLACE "@FF_WASM_BYTES@" "${FF_SIZE_wasm}" page "${page}")
file(WRITE "${SITE}/index.html" "${page}")

find_program(GZIP gzip REQUIRED)
find_program(BROTLI brotli)
foreach(name index.html fistfight.js fistfight.wasm)
  execute_process(COMMAND "${GZIP}" -9 -n -k -f "${SITE}/${name}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${name}")
  endif()
  if(BROTLI)
    execute_process(COMMAND "${BROTLI}" -q 11 -k -f "${SITE}/${name}" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "brotli failed on ${name}")
    endif()
  endif()
endforeach()
