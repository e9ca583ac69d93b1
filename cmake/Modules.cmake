# zd_module(name): a static library zd_<name> from every .cpp in <name>/.
# Modules call each other freely (the application object makes the sockets, the
# sockets reach the scenes), so they are linked as one group through zd_game.
set(ZD_MODULES "" CACHE INTERNAL "")

function(zd_module name)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${name}/*.cpp)
  if(NOT srcs)
    set(srcs ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(zd_${name} STATIC ${srcs})
  target_include_directories(zd_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(zd_${name} PUBLIC zd_deps)
  set(ZD_MODULES ${ZD_MODULES} ${name} CACHE INTERNAL "")
endfunction()

# zd_game: every module, for tests and tools. game (libgame.so): the native library the Java side loads.
function(zd_link_modules)
  set(libs "")
  set(files "")
  foreach(m ${ZD_MODULES})
    list(APPEND libs zd_${m})
    list(APPEND files $<TARGET_FILE:zd_${m}>)
  endforeach()
  list(JOIN libs "," joined)
  add_library(zd_game INTERFACE)
  target_link_libraries(zd_game INTERFACE "$<LINK_GROUP:RESCAN,${joined}>" zd_deps)
  add_library(game SHARED ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  add_dependencies(game ${libs})
  target_link_libraries(game PRIVATE -Wl,--whole-archive ${files} -Wl,--no-whole-archive zd_deps)
endfunction()
