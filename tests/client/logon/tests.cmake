# End-to-end tests of the client's requests against the real stand-in central server, which runs
# as a child process.
target_link_libraries(${name} PRIVATE qvclient)
add_dependencies(${name} qvstandin)
target_compile_definitions(${name} PRIVATE QV_STANDIN_BINARY="$<TARGET_FILE:qvstandin>"
                           QV_LOGON_FIXTURE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/client/logon/fixtures")
