# The IP range, scope, superscope, DHCP server and AD lists of the manager window: rule tables over
# a cache filled in code, and end to end against the real qvstandin with the session suite's
# harness.
target_link_libraries(${name} PRIVATE qvclient)
add_dependencies(${name} qvstandin)
target_sources(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/client/session/xwSession_fixture.cpp)
target_compile_definitions(${name} PRIVATE QV_STANDIN_BINARY="$<TARGET_FILE:qvstandin>"
                           QV_SESSION_FIXTURE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/standin/fixtures")
