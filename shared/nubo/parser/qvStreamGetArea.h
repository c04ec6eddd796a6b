// The get area of any stream buffer, read in place: the characters it holds can be searched and copied
// in blocks instead of a call per character. Taking the members through a class of its own is what the
// language allows for protected members; the buffer's position moves exactly as the characters are
// taken, so the stream's position stays that of the last character read.
#pragma once

#include <cstddef>
#include <streambuf>

struct qvStreamGetArea : std::streambuf
{
	static char* next(std::streambuf& inBuffer) { return (inBuffer.*&qvStreamGetArea::gptr)(); }
	static char* end(std::streambuf& inBuffer) { return (inBuffer.*&qvStreamGetArea::egptr)(); }
	// inCount is at most end - next.
	static void advance(std::streambuf& inBuffer, size_t inCount)
	{
		(inBuffer.*&qvStreamGetArea::gbump)(static_cast<int>(inCount));
	}
};
