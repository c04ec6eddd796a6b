# The address-management, server-registration and organisation requests end to end against the
# real stand-in central server, which runs as a child process.
target_link_libraries(${name} PRIVATE qvclient)
add_dependencies(${name} qvstandin)
target_compile_definitions(${name} PRIVATE QV_STANDIN_BINARY="$<TARGET_FILE:qvstandin>"
                           QV_IPAM_E2E_FIXTURE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/client/ipame2e/fixtures"
                           QV_DEMO_FIXTURE="${CMAKE_SOURCE_DIR}/standin/fixtures/demo.json")
