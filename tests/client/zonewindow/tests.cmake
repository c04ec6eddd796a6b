# The zone window driven in-process against the real stand-in central server (a child process),
# with a recording skin and the scripted dialog manager; the session suite's helpers are shared.
target_sources(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/client/session/xwSession_fixture.cpp)
target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/client/session)
target_link_libraries(${name} PRIVATE qvclient)
add_dependencies(${name} qvstandin)
target_compile_definitions(${name} PRIVATE QV_STANDIN_BINARY="$<TARGET_FILE:qvstandin>"
                           QV_SESSION_FIXTURE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/client/session/fixtures"
                           QV_ZONEWINDOW_FIXTURE="${CMAKE_CURRENT_SOURCE_DIR}/standin/fixtures/zonewindow.json")
