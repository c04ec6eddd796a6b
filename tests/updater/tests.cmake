# The updater's tests: the daemon's classes with the test build's settings, and the test build of
# the daemon that the end-to-end tests start.
target_link_libraries(${name} PRIVATE qvupdatertest)
if(TARGET qvupdaterd-test)
  add_dependencies(${name} qvupdaterd-test)
  # The daemon's path in a source of its own (yqTestDaemonPath.h).
  file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/yqTestDaemonPath.cpp CONTENT
       "#include \"yqTestDaemonPath.h\"\n\nconst char* yqTestDaemonProgram()\n{\n\treturn \"$<TARGET_FILE:qvupdaterd-test>\";\n}\n")
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/yqTestDaemonPath.cpp PROPERTIES
    GENERATED ON SKIP_UNITY_BUILD_INCLUSION ON)
  target_sources(${name} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/yqTestDaemonPath.cpp)
  target_include_directories(${name} PRIVATE ${d})
endif()
