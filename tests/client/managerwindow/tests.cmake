# The manager window over a cache built in code, and end to end over the cache a login to the real
# qvstandin filled, with the session suite's helpers.
target_sources(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/client/session/xwSession_fixture.cpp)
target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/client/session)
target_link_libraries(${name} PRIVATE qvclient)
add_dependencies(${name} qvstandin)
target_compile_definitions(${name} PRIVATE QV_STANDIN_BINARY="$<TARGET_FILE:qvstandin>"
                           QV_SESSION_FIXTURE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/client/session/fixtures"
                           QV_DEMO_FIXTURE="${CMAKE_SOURCE_DIR}/standin/fixtures/demo.json"
                           QV_MANAGERWINDOW_FIXTURE="${CMAKE_CURRENT_SOURCE_DIR}/standin/fixtures/managerwindow.json")
