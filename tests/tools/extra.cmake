# The host's scripted player, tested against the real battle layer.
target_sources(tools_tests PRIVATE ${PROJECT_SOURCE_DIR}/tools/host/AutoPlayer.cpp
                                   ${PROJECT_SOURCE_DIR}/tools/host/MenuTap.cpp
                                   ${PROJECT_SOURCE_DIR}/tools/host/MissionGun.cpp)
target_include_directories(tools_tests PRIVATE ${PROJECT_SOURCE_DIR}/tools/host)
# The development server's fault switch parser.
target_sources(tools_tests PRIVATE ${PROJECT_SOURCE_DIR}/tools/devserver/DevFault.cpp)
target_include_directories(tools_tests PRIVATE ${PROJECT_SOURCE_DIR}/tools/devserver)

# Every command the README shows, run as shown against development servers of its own.
add_test(NAME ReadmeCommands
         COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/readme_commands.sh ${PROJECT_BINARY_DIR})
set_tests_properties(ReadmeCommands PROPERTIES TIMEOUT 600)
