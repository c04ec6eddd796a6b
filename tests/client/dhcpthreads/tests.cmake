# The DHCP and IPAM worker threads, the dialog bases and the XML command window against the real
# stand-in central server (a child process), with the session suite's harness.
target_link_libraries(${name} PRIVATE qvclient)
add_dependencies(${name} qvstandin)
target_sources(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/client/session/xwSession_fixture.cpp)
target_compile_definitions(${name} PRIVATE QV_STANDIN_BINARY="$<TARGET_FILE:qvstandin>"
                           QV_SESSION_FIXTURE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/client/dhcpthreads/fixtures")
