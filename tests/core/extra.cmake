# The core tests read the sample data set that the build generates.
if(TARGET zd_data)
  add_dependencies(core_tests zd_data)
endif()

# The bridge test in a real JVM: test Java classes with the app's class paths, and a
# probe library that runs the game's bridge calls from inside Java.
find_package(Java COMPONENTS Development)
if(JNI_FOUND AND Java_FOUND AND TARGET game)
  set(zd_java_dir ${CMAKE_CURRENT_SOURCE_DIR}/core/java)
  set(zd_java_classes ${CMAKE_CURRENT_BINARY_DIR}/core_java_classes)
  file(GLOB_RECURSE zd_java_srcs CONFIGURE_DEPENDS ${zd_java_dir}/*.java)
  add_custom_command(
    OUTPUT ${zd_java_classes}/stamp
    COMMAND ${Java_JAVAC_EXECUTABLE} -d ${zd_java_classes} ${zd_java_srcs}
    COMMAND ${CMAKE_COMMAND} -E touch ${zd_java_classes}/stamp
    DEPENDS ${zd_java_srcs}
    COMMENT "Compiling the test Java classes"
    VERBATIM)
  add_custom_target(zd_java_test_classes DEPENDS ${zd_java_classes}/stamp)

  add_library(zd_jniprobe SHARED ${zd_java_dir}/JniProbe.cpp)
  target_include_directories(zd_jniprobe PRIVATE ${PROJECT_SOURCE_DIR} ${JNI_INCLUDE_DIRS})
  target_compile_definitions(zd_jniprobe PRIVATE ZD_HAVE_JNI=1)
  target_link_libraries(zd_jniprobe PRIVATE game)

  add_dependencies(core_tests zd_java_test_classes zd_jniprobe game)
  target_compile_definitions(core_tests PRIVATE
    ZD_JAVA_EXE="${Java_JAVA_EXECUTABLE}" ZD_JAVA_CLASSES="${zd_java_classes}"
    ZD_LIBGAME="$<TARGET_FILE:game>" ZD_JNIPROBE="$<TARGET_FILE:zd_jniprobe>")
endif()
