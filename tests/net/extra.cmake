# The loopback tests run the development server as a child process.
add_dependencies(net_tests devserver)
target_compile_definitions(net_tests PRIVATE ZD_DEVSERVER="$<TARGET_FILE:devserver>")
# The full road runs the game host as a child process too.
add_dependencies(net_tests host)
target_compile_definitions(net_tests PRIVATE ZD_HOST="$<TARGET_FILE:host>")
# The development server in process, for its session replay.
target_link_libraries(net_tests PRIVATE zd_devserver)
