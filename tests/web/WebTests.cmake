# Included from tests/CMakeLists.txt in the browser build.
target_link_options(fistfight-tests PRIVATE ${FF_WEB_NODE_LINK_OPTIONS})
add_test(NAME web.headless-suite COMMAND node "$<TARGET_FILE:fistfight-tests>")
