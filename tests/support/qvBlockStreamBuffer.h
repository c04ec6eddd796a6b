// Test helper: a stream buffer that hands its text out a few characters at a time, so that a reader's
// runs of characters end at the end of the buffer wherever a case puts them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <streambuf>
#include <string>

namespace qvtest
{
class BlockStreamBuffer : public std::streambuf
{
public:
	BlockStreamBuffer(const std::string& inText, size_t inBlock) : itsText(inText), itsBlock(inBlock) {}

protected:
	int_type underflow() override
	{
		if (itsNext >= itsText.size())
			return traits_type::eof();
		const size_t theCount = std::min(itsBlock, itsText.size() - itsNext);
		char* const theStart = &itsText[itsNext];
		setg(theStart, theStart, theStart + theCount);
		itsNext += theCount;
		return traits_type::to_int_type(*theStart);
	}

private:
	std::string itsText;
	size_t itsBlock;
	size_t itsNext = 0;
};
} // namespace qvtest
