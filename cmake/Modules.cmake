# The game's modules stand on floors; each is a static library zd_<name> from every
# .cpp in <name>/, linked only with the modules below it:
#   engine
#   core                          (engine)
#   enemies, net                  (core)
#   battle, shop, stage, lobby    (core, enemies, net): the scenes, which meet only on
#                                 core's scene road
#   app                           (every scene): the composition root
# tools and tests link app. A quoted include of a module folder not below its own
# fails the build (cmake/CheckLayers.cmake).
set(ZD_MODULES "" CACHE INTERNAL "")
set(ZD_MODULE_FOLDERS engine core enemies net battle shop stage lobby app CACHE INTERNAL "")

# zd_module(name [BELOW dep...]): dep are the modules directly below this one.
function(zd_module name)
  cmake_parse_arguments(arg "" "" "BELOW" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${name}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${name}/*.h)
  if(NOT srcs)
    set(srcs ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(zd_${name} STATIC ${srcs})
  target_include_directories(zd_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(zd_${name} PUBLIC zd_deps)

  # Everything below: the direct floors and what they stand on.
  set(below "")
  foreach(dep ${arg_BELOW})
    target_link_libraries(zd_${name} PUBLIC zd_${dep})
    get_property(dep_below GLOBAL PROPERTY ZD_BELOW_${dep})
    list(APPEND below ${dep} ${dep_below})
  endforeach()
  list(REMOVE_DUPLICATES below)
  set_property(GLOBAL PROPERTY ZD_BELOW_${name} ${below})
  zd_check_layers(${name} "${below}" "${srcs};${headers}")

  set(ZD_MODULES ${ZD_MODULES} ${name} CACHE INTERNAL "")
endfunction()

# A build step of the module: its includes are checked again whenever a source changes.
function(zd_check_layers name below files)
  set(stamp ${PROJECT_BINARY_DIR}/layers/${name}.stamp)
  list(JOIN below "," below_arg)
  list(JOIN ZD_MODULE_FOLDERS "," folders_arg)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DZD_ROOT=${PROJECT_SOURCE_DIR} -DZD_MODULE=${name} "-DZD_BELOW=${below_arg}"
            "-DZD_FOLDERS=${folders_arg}" -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
    COMMENT "Checking the includes of ${name}/ against its floor"
    VERBATIM)
  add_custom_target(zd_${name}_layers DEPENDS ${stamp})
  add_dependencies(zd_${name} zd_${name}_layers)
endfunction()

# zd_game: the whole game, for tests and tools. game (libgame.so): the native library the Java side loads.
function(zd_link_modules)
  set(libs "")
  set(files "")
  foreach(m ${ZD_MODULES})
    list(APPEND libs zd_${m})
    list(APPEND files $<TARGET_FILE:zd_${m}>)
  endforeach()
  add_library(zd_game INTERFACE)
  target_link_libraries(zd_game INTERFACE zd_app zd_deps)
  add_library(game SHARED ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  add_dependencies(game ${libs})
  target_link_libraries(game PRIVATE -Wl,--whole-archive ${files} -Wl,--no-whole-archive zd_deps)
endfunction()
