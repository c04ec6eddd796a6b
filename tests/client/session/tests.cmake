# The client's session against the real stand-in central server (a child process): login and
# re-login, the request and command threads, the disconnect and the configuration reload.
target_link_libraries(${name} PRIVATE qvclient)
add_dependencies(${name} qvstandin)
target_compile_definitions(${name} PRIVATE QV_STANDIN_BINARY="$<TARGET_FILE:qvstandin>"
                           QV_SESSION_FIXTURE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/client/session/fixtures")
