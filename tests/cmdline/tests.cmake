# The command line's tests: its classes from the library qvcmdline, the real qvcmd (and the
# stand-in central server it logs on to) as child processes.
target_link_libraries(${name} PRIVATE qvcmdline)
add_dependencies(${name} qvcmd qvstandin)
target_compile_definitions(${name} PRIVATE QV_QVCMD_BINARY="$<TARGET_FILE:qvcmd>"
                           QV_STANDIN_BINARY="$<TARGET_FILE:qvstandin>"
                           QV_CMDLINE_TEST_DIR="${d}"
                           QV_STANDIN_FIXTURE_DIR="${CMAKE_SOURCE_DIR}/standin/fixtures"
                           QV_CMDLINE_FIXTURE_DIR="${CMAKE_SOURCE_DIR}/tests/standin/fixtures")
