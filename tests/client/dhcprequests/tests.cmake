# The DHCP requests: byte fixtures of their payloads and replies, and end to end against the real
# stand-in central server, which runs as a child process.
target_link_libraries(${name} PRIVATE qvclient)
add_dependencies(${name} qvstandin)
target_compile_definitions(${name} PRIVATE QV_STANDIN_BINARY="$<TARGET_FILE:qvstandin>"
                           QV_DHCP_FIXTURE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/client/dhcprequests/fixtures")
