# One place for the compiler's warning set; every target of ours takes it.
add_library(ff_warnings INTERFACE)
target_compile_options(ff_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough
  # g++ 12 warns falsely in optimised builds inside libstdc++'s string code.
  $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>
  # In a unity build each source is included into a batch, and g++ then takes
  # a type in a source's unnamed namespace used by that source's own class for
  # a header's.
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<BOOL:${CMAKE_UNITY_BUILD}>>:-Wno-subobject-linkage>
  $<$<BOOL:${FF_WERROR}>:-Werror>)
