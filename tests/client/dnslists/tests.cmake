# The DNS server and view lists, the zone list's command rules and the manager window's closing,
# selection memory and export, over a cache the real qvstandin loaded, with the session suite's
# helpers.
target_sources(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/client/session/xwSession_fixture.cpp)
target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/client/session)
target_link_libraries(${name} PRIVATE qvclient)
add_dependencies(${name} qvstandin)
target_compile_definitions(${name} PRIVATE QV_STANDIN_BINARY="$<TARGET_FILE:qvstandin>"
                           QV_SESSION_FIXTURE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/client/session/fixtures"
                           QV_DNSLISTS_FIXTURE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/standin/fixtures")
