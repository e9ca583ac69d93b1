# The mailbox and logout road tests talk to a loopback peer or the development server.
target_sources(lobby_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/net/NetTestUtil.cpp)
add_dependencies(lobby_tests devserver)
target_compile_definitions(lobby_tests PRIVATE ZD_DEVSERVER="$<TARGET_FILE:devserver>")
