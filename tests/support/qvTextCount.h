// Test helper: how often a text holds a part (overlapping finds counted), for the tests that count
// log lines or reports.
#pragma once

#include <cstddef>
#include <string_view>

namespace qvtest
{
inline size_t occurrences(std::string_view inText, std::string_view inPart)
{
	size_t theCount = 0;
	for (size_t theAt = inText.find(inPart); theAt != std::string_view::npos; theAt = inText.find(inPart, theAt + 1))
		++theCount;
	return theCount;
}
} // namespace qvtest
