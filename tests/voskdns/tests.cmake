# The zone records' tests keep file-local helpers named like the central-server records' tests and
# compile on their own.
set_source_files_properties(${d}/zxNetTypes_test.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
