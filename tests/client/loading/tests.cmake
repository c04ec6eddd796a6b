# The configuration-loading and update requests: reply readers over bytes written by hand, and
# the reload's requests end to end against the real stand-in central server (a child process).
target_link_libraries(${name} PRIVATE qvclient)
add_dependencies(${name} qvstandin)
target_compile_definitions(${name} PRIVATE QV_STANDIN_BINARY="$<TARGET_FILE:qvstandin>"
                           QV_LOADING_FIXTURE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/client/loading/fixtures"
                           QV_DEMO_FIXTURE="${CMAKE_SOURCE_DIR}/standin/fixtures/demo.json")
