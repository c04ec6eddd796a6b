# The DHCP requests: byte fixtures of their payloads and replies, and end to end against the real
# stand-in central server, which runs as a child process.
target_link_libraries(${name} PRIVATE qvclient)
