# The IP range window: rows over entries fed in code, and the window opened through the command
# line's window factory against the real qvstandin with the session suite's harness.
target_sources(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/client/session/xwSession_fixture.cpp)
target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/client/session)
target_link_libraries(${name} PRIVATE qvcmdline)
add_dependencies(${name} qvstandin)
target_compile_definitions(${name} PRIVATE QV_STANDIN_BINARY="$<TARGET_FILE:qvstandin>"
                           QV_SESSION_FIXTURE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/client/session/fixtures"
                           QV_IPAMWIN_FIXTURE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/standin/fixtures")
# The DHCP scope window's rule tables fill the configuration cache as the list suites do.
target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/client/ipamlists)
