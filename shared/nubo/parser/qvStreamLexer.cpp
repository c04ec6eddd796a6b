/*
 * Turns each kind of input into an istream for setStream: the caller's stream goes in with false,
 * while a text is wrapped in a new qvCharStream passed with true. The constructors just forward to
 * the setInputStream overloads.
 */
#include "parser/qvStreamLexer.h"

#include <cstring>
#include <streambuf>

namespace
{
// A read-only stream over characters that belong to someone else (nothing is copied).
class qvCharStream : public std::istream
{
public:
	// The istream base is built before itsBuffer exists, so it starts without a buffer; init then
	// attaches the buffer and clears the error state that a null buffer causes.
	qvCharStream(const char* inText, size_t inLength) : std::istream(nullptr), itsBuffer(inText, inLength)
	{
		init(&itsBuffer);
	}

private:
	class Buffer : public std::streambuf
	{
	public:
		Buffer(const char* inText, size_t inLength)
		{
			// setg demands a non-const pointer; nothing in this class writes through it.
			char* const theStart = const_cast<char*>(inText);
			setg(theStart, theStart, theStart + inLength);
		}

	protected:
		// The inherited version always fails, so tellg and seekg depend on this one. In 10
		// characters, -3 from the end gives 7; 10 itself is allowed, while 11 or -1 is refused and
		// the position stays.
		pos_type seekoff(off_type inOffset, std::ios_base::seekdir inDirection, std::ios_base::openmode inMode) override
		{
			if (!(inMode & std::ios_base::in))
				return pos_type(off_type(-1));
			off_type theBase = 0;
			if (inDirection == std::ios_base::cur)
				theBase = gptr() - eback();
			else if (inDirection == std::ios_base::end)
				theBase = egptr() - eback();
			const off_type theTarget = theBase + inOffset;
			if (theTarget < 0 || theTarget > egptr() - eback())
				return pos_type(off_type(-1));
			setg(eback(), eback() + theTarget, egptr());
			return pos_type(theTarget);
		}
		pos_type seekpos(pos_type inPosition, std::ios_base::openmode inMode) override
		{
			return seekoff(off_type(inPosition), std::ios_base::beg, inMode);
		}
	};

	Buffer itsBuffer;
};
}

qvStreamLexer::qvStreamLexer(std::istream& inStream)
{
	setInputStream(inStream);
}

qvStreamLexer::qvStreamLexer(const std::string& inText)
{
	setInputStream(inText);
}

qvStreamLexer::qvStreamLexer(const char* inText)
{
	setInputStream(inText);
}

void qvStreamLexer::setInputStream(std::istream& inStream)
{
	setStream(&inStream, false);
}

void qvStreamLexer::setInputStream(const std::string& inText)
{
	setStream(new qvCharStream(inText.data(), inText.size()), true);
}

void qvStreamLexer::setInputStream(const char* inText)
{
	// strlen must not get a null pointer, so null reads as an empty text.
	const char* const theText = inText != nullptr ? inText : "";
	setStream(new qvCharStream(theText, std::strlen(theText)), true);
}
