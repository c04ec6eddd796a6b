# The stand-in's tests: its loader and answered types from its library, the real qvstandin as a
# child process for everything else.
target_link_libraries(${name} PRIVATE qvstandinlib)
add_dependencies(${name} qvstandin)
target_compile_definitions(${name} PRIVATE QV_STANDIN_BINARY="$<TARGET_FILE:qvstandin>"
                           QV_STANDIN_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}/standin"
                           QV_STANDIN_FIXTURE_DIR="${CMAKE_SOURCE_DIR}/standin/fixtures")
# The zone-family suites keep file-local helpers named like the log-on suites' and compile on their own.
set_source_files_properties(${d}/sxDNSGolden_test.cpp ${d}/sxDNSChanges_test.cpp ${d}/sxDNSFixture_test.cpp
                            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
set_source_files_properties(${d}/sxXMLCommands_test.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
