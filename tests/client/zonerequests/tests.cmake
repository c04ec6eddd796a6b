target_link_libraries(${name} PRIVATE qvclient)
# The save requests' tests keep file-local helpers named like the open-zone tests' and compile on their own.
set_source_files_properties(${d}/xwZoneSaveRequests_test.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
