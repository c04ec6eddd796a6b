# The IP range, scope, superscope, DHCP server and AD lists of the manager window: rule tables over
# a cache filled in code, and end to end against the real qvstandin.
target_link_libraries(${name} PRIVATE qvclient)
