# The shop's tests talk to a loopback peer or to the development server as a child process.
target_sources(shop_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/net/NetTestUtil.cpp)
add_dependencies(shop_tests devserver)
target_compile_definitions(shop_tests PRIVATE ZD_DEVSERVER="$<TARGET_FILE:devserver>")
