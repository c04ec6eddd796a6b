target_link_libraries(${name} PRIVATE qvclient)
# The churn check is built with the standard library's debug mode, which its source switches on
# before any include: it stays a translation unit of its own.
set_source_files_properties(${d}/xwZoneChurn_test.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
