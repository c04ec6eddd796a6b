# The cloud and appliance lists, folders and saved filters, placement, object properties and
# navigation of the manager window, against the real stand-in central server (a child process)
# loaded with the cloud-list fixture, with the session suite's harness.
target_link_libraries(${name} PRIVATE qvclient)
add_dependencies(${name} qvstandin)
target_sources(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/client/session/xwSession_fixture.cpp)
target_compile_definitions(${name} PRIVATE QV_STANDIN_BINARY="$<TARGET_FILE:qvstandin>"
                           QV_SESSION_FIXTURE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/standin/fixtures")
