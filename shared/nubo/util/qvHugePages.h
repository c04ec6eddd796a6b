// A hint for large blocks of memory that are filled once from start to end: the system may back
// them with large pages, so that their first touch costs one fault per large page instead of one
// per small page.
#pragma once

#include <cstddef>

// Advises the whole pages inside the block; blocks below a few large pages are left alone. Only a
// hint: the block behaves the same whether the system follows it or not.
void qvAdviseHugePages(void* inStart, size_t inLength);
