# Included from tests/CMakeLists.txt in the browser build.
target_link_options(fistfight-tests PRIVATE ${FF_WEB_NODE_LINK_OPTIONS})
# The tests' own files need no optimising (the engine and game they call are
# the page's, optimised for size): a third less compile time.
target_compile_options(fistfight-tests PRIVATE -O0)
add_test(NAME web.headless-suite COMMAND node "$<TARGET_FILE:fistfight-tests>")
