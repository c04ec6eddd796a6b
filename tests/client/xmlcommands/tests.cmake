# XML commands and the pushed message: the client's classes, and end to end against the real
# qvstandin.
target_link_libraries(${name} PRIVATE qvclient)
add_dependencies(${name} qvstandin)
target_compile_definitions(${name} PRIVATE QV_STANDIN_BINARY="$<TARGET_FILE:qvstandin>"
                           QV_XMLCOMMANDS_FIXTURE_DIR="${d}/fixtures"
                           QV_STANDIN_FIXTURE_DIR="${CMAKE_SOURCE_DIR}/standin/fixtures")
