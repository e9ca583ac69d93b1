# The stage select tests read the requests the scene sends through the server-link tests'
# loopback peer, and run the development server as a child process.
target_sources(stage_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/net/NetTestUtil.cpp)
target_include_directories(stage_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/net)
add_dependencies(stage_tests devserver)
target_compile_definitions(stage_tests PRIVATE ZD_DEVSERVER="$<TARGET_FILE:devserver>")
