# The updater's tests: the daemon's classes with the test build's settings, and the test build of
# the daemon that the end-to-end tests start.
target_link_libraries(${name} PRIVATE qvupdatertest)
if(TARGET qvupdaterd-test)
  add_dependencies(${name} qvupdaterd-test)
  target_compile_definitions(${name} PRIVATE QV_TEST_UPDATER_DAEMON="$<TARGET_FILE:qvupdaterd-test>")
endif()
