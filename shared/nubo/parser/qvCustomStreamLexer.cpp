/*
 * Cuts a text stream into tokens, one line at a time. getNextLine copies a line into a growable
 * buffer, nextToken passes over white space and picks out comments, single characters or words,
 * and the check and scan methods test the result and throw through lexerError. Token text stays in
 * the buffer, where itsTokenStart and itsTokenLength mark it, so loading a new line gives it up.
 * tokenAsString puts a NUL over the character behind the token, and unTerminateToken has to put
 * that character back before scanning goes on. Quoted words and block comments may run over
 * several lines, which are joined in the buffer by line feeds.
 */
#include "parser/qvCustomStreamLexer.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <new>

#include "debug/qvInfoLog.h"
#include "messages/qvException.h"
#include "parser/qvStreamGetArea.h"
#include "util/qvScopedFlag.h"

namespace
{
const char kUnexpectedToken[] = "Error in file \"$f\" line $l. Unexpected token \"$t\".";
const char kExpectedGot[] = "Error in file \"$f\" line $l. Expected \"$e\" got \"$t\" .";
const char kExpectedInteger[] = "Error in file \"$f\" line $l. Expected integer value.";
const char kIncorrectFormat[] = "Error in file \"$f\" line $l. Incorrect format.";
const char kUnterminatedComments[] = "Error in file \"$f\" line $l. Unterminated comments.";

constexpr un16 kErrorUnterminatedComment = 1794;
constexpr un16 kErrorUnexpectedToken = 1795;
constexpr un16 kErrorExpectedInteger = 1810;
constexpr un16 kErrorIncorrectFormat = 1812;

// Compares the range directly, so a negative char is allowed, which std::isdigit does not take.
inline bool isDecimal(char inChar)
{
	return inChar >= '0' && inChar <= '9';
}

inline int foldUpper(char inChar)
{
	return (inChar >= 'a' && inChar <= 'z') ? inChar - 'a' + 'A' : static_cast<unsigned char>(inChar);
}
}

qvCustomStreamLexer::qvCustomStreamLexer()
{
	// The table has no initializer of its own. A character whose flags stay 0 is an ordinary word
	// character.
	std::memset(itsCharFlags, 0, sizeof(itsCharFlags));
	itsCharFlags[static_cast<un8>(' ')] = kCharWhiteSpace;
	itsCharFlags[static_cast<un8>('\t')] = kCharWhiteSpace;
	// The buffer has to exist before initialize, which writes a NUL to its first byte.
	resizeBuffer();
	initialize();
}

qvCustomStreamLexer::~qvCustomStreamLexer()
{
	if (itsOwnsStream)
		delete itsStream;
}

// ---- Input ----

void qvCustomStreamLexer::setStream(std::istream* inStream, const std::string& inFileName, bool inOwns)
{
	// Setting the same stream again must not delete it, since it stays in use.
	if (itsOwnsStream && itsStream != inStream)
		delete itsStream;
	itsStream = inStream;
	itsFileName = inFileName;
	itsOwnsStream = inOwns;
	initialize();
}

void qvCustomStreamLexer::setStream(std::istream* inStream, bool inOwns)
{
	// Goes through the virtual three-argument form, so an override of that one also sees this
	// call.
	setStream(inStream, std::string(), inOwns);
}

bool qvCustomStreamLexer::setInputFile(const std::string& inPath)
{
	auto* theFile = new std::ifstream(inPath, std::ios::in | std::ios::binary);
	const bool theOpened = theFile->is_open();
	setStream(theFile, inPath, true);
	return theOpened;
}

// Resets the scan state but keeps the buffer, the character table and the options. The stream is
// not rewound: reading goes on where it stands, with lines counted from 1 again.
void qvCustomStreamLexer::initialize()
{
	itsLineNumber = 0;
	itsTokenLine = 0;
	itsEOFReached = false;
	itsBufferHoldsNul = false;
	char* const theStart = itsBuffer.get();
	theStart[0] = '\0';
	itsCurrentPos = theStart;
	itsLineEnd = theStart;
	itsTokenStart = theStart;
	itsToken = kTokenNul;
	itsTokenLength = 0;
	itsSavedChar = 0;
	itsTokenTerminated = false;
	itsQuotesStripped = false;
	itsCommentMarker.clear();
	itsLineStartPos = 0;
	itsLineEndPos = 0;
	itsWhiteSpaceStart = nullptr;
	itsLineTerminator.clear();
}

// ---- Line buffer ----

void qvCustomStreamLexer::resizeBuffer()
{
	// Capacities run 1024, 10240, 102400, 1024000, 10240000; from there growth is by half, so the
	// next is 15360000. The size is computed in 64 bits so that the limit check sees it before it
	// is narrowed to 32.
	un64 theNewSize;
	if (itsBufferSize == 0)
		theNewSize = 1024;
	else if (itsBufferSize <= 10239999)
		theNewSize = static_cast<un64>(itsBufferSize) * 10;
	else
		theNewSize = static_cast<un64>(itsBufferSize) * 3 / 2;
	if (theNewSize > 0xFFFFFFFFu - 2)
		throw std::bad_alloc();
	std::unique_ptr<char[]> theNew(new char[theNewSize + 2]);
	char* const theOld = itsBuffer.get();
	char* const theNewStart = theNew.get();
	if (theOld != nullptr)
	{
		// Text is carried over up to itsLineEnd, so a caller that holds a newer end in a local
		// must store it in the member first.
		const size_t theUsed = static_cast<size_t>(itsLineEnd - theOld);
		std::memcpy(theNewStart, theOld, theUsed + 1);
		// Pointers into the old block are rebased by their offset before it is freed. A new member
		// that points into the buffer must be moved here too.
		auto theMove = [theOld, theNewStart](char*& ioPointer) {
			if (ioPointer != nullptr)
				ioPointer = theNewStart + (ioPointer - theOld);
		};
		theMove(itsCurrentPos);
		theMove(itsLineEnd);
		theMove(itsTokenStart);
		theMove(itsWhiteSpaceStart);
	}
	else
	{
		theNewStart[0] = '\0';
		itsCurrentPos = itsLineEnd = itsTokenStart = theNewStart;
	}
	itsBuffer = std::move(theNew);
	itsBufferSize = static_cast<un32>(theNewSize);
}

// Returns false when the stream is missing or no longer good; a last line without a terminator
// still counts as a line. After a failed continuation the line feed is already in the buffer.
bool qvCustomStreamLexer::getNextLine(bool inRestart)
{
	char* const theStart = itsBuffer.get();
	if (inRestart)
	{
		itsCurrentPos = theStart;
		itsTokenStart = theStart;
		itsLineEnd = theStart;
		itsToken = kTokenNul;
		itsTokenLength = 0;
		itsSavedChar = 0;
		itsTokenTerminated = false;
		itsQuotesStripped = false;
		itsBufferHoldsNul = false;
	}
	else
	{
		// Continuation: the next line follows a single line feed, and the current token stays valid.
		unTerminateToken();
		qvAssert(itsCurrentPos == itsLineEnd);
		itsCurrentPos = itsLineEnd;
		// A full buffer may already hold an earlier continuation's line feed beyond the capacity.
		if (static_cast<un32>(itsLineEnd - itsBuffer.get()) >= itsBufferSize)
			resizeBuffer();
		*itsLineEnd++ = '\n'; // the array has room for it and the NUL beyond the capacity
	}
	itsSavedChar = 0;
	*itsLineEnd = '\0';
	if (itsStream == nullptr || !itsStream->good())
		return false;

	// The stream is asked for its offset once; later lines begin where the line before ended.
	itsLineStartPos = itsLineNumber > 0 && itsLineEndPos >= 0 ? itsLineEndPos : std::streamoff(itsStream->tellg());
	// Characters come straight from the stream buffer; the stream's state is kept as get and peek keep it.
	std::streambuf* const theBuffer = itsStream->rdbuf();
	constexpr int kEOF = std::char_traits<char>::eof();
	std::streamoff theConsumed = 0;
	// The line's end and the buffer's limit are kept in locals: a member would be read again after every
	// character stored.
	char* theLineEnd = itsLineEnd;
	char* theLimit = itsBuffer.get() + itsBufferSize;
	for (;;)
	{
		// The characters the stream buffer holds are searched for the line's end and copied at once.
		char* const theFirst = qvStreamGetArea::next(*theBuffer);
		// At most what the buffer's position can be moved by at once.
		const size_t theAvailable =
		    std::min(static_cast<size_t>(qvStreamGetArea::end(*theBuffer) - theFirst), static_cast<size_t>(1) << 30);
		if (theAvailable > 0)
		{
			const char* theBreak = static_cast<const char*>(std::memchr(theFirst, '\n', theAvailable));
			const size_t theScanned = theBreak ? static_cast<size_t>(theBreak - theFirst) : theAvailable;
			// A carriage return counts if it comes before the line feed found: in "ab\r\ncd" the
			// line feed is at 3, the search of the 3 characters before it finds the return at 2,
			// and 2 characters are copied.
			if (const void* const theReturn = std::memchr(theFirst, '\r', theScanned))
				theBreak = static_cast<const char*>(theReturn);
			const size_t theCount = theBreak ? static_cast<size_t>(theBreak - theFirst) : theAvailable;
			// One growth may not be enough for a long run. The unsigned difference relies on
			// theLineEnd not passing theLimit.
			while (static_cast<size_t>(theLimit - theLineEnd) < theCount)
			{
				itsLineEnd = theLineEnd;
				resizeBuffer();
				theLineEnd = itsLineEnd;
				theLimit = itsBuffer.get() + itsBufferSize;
			}
			std::memcpy(theLineEnd, theFirst, theCount);
			if (!itsBufferHoldsNul && std::memchr(theLineEnd, '\0', theCount))
				itsBufferHoldsNul = true;
			theLineEnd += theCount;
			qvStreamGetArea::advance(*theBuffer, theCount);
			theConsumed += static_cast<std::streamoff>(theCount);
			if (!theBreak)
				continue;
		}
		// Takes the terminator found above or, when the get area was empty, makes the stream
		// buffer fetch more and yields one character, which is stored on its own below.
		const int theChar = theBuffer->sbumpc();
		if (theChar == kEOF)
		{
			// Makes the next call return false, while the text read so far is still delivered as
			// the last line.
			itsStream->setstate(std::ios::eofbit | std::ios::failbit);
			break;
		}
		++theConsumed;
		if (theChar == '\r' || theChar == '\n')
		{
			// Either order of the two characters ends one line, but two equal ones end two lines,
			// the second of them empty.
			const int theOther = theChar == '\r' ? '\n' : '\r';
			const int theNext = theBuffer->sgetc();
			// Noting the end here keeps an input that ends in a terminator from yielding one more,
			// empty line.
			if (theNext == kEOF)
				itsStream->setstate(std::ios::eofbit);
			const bool thePair = theNext == theOther;
			if (thePair)
			{
				theBuffer->sbumpc();
				++theConsumed;
			}
			if (itsLineTerminator.empty())
			{
				itsLineTerminator.assign(1, static_cast<char>(theChar));
				if (thePair)
					itsLineTerminator += static_cast<char>(theOther);
			}
			break;
		}
		// A stream buffer without a get area hands out its characters one at a time.
		if (theLineEnd >= theLimit)
		{
			itsLineEnd = theLineEnd;
			resizeBuffer();
			theLineEnd = itsLineEnd;
			theLimit = itsBuffer.get() + itsBufferSize;
		}
		if (theChar == '\0')
			itsBufferHoldsNul = true;
		*theLineEnd++ = static_cast<char>(theChar);
	}
	itsLineEnd = theLineEnd;
	*itsLineEnd = '\0';
	// Terminators count too: a line "ab" closed by "\r\n" that starts at 0 ends at 4. A negative
	// start, where the stream gave no offset, is passed on unchanged.
	itsLineEndPos = itsLineStartPos >= 0 ? itsLineStartPos + theConsumed : itsLineStartPos;
	++itsLineNumber;
	itsWhiteSpaceStart = nullptr;
	return true;
}

void qvCustomStreamLexer::skipWhiteSpace()
{
	while (!atLineEnd() && isWhiteSpace(*itsCurrentPos))
		++itsCurrentPos;
}

// ---- Scanning ----

int qvCustomStreamLexer::nextToken()
{
	// getNextLine clears itsToken, yet the end-of-input branch must know whether an end-of-line
	// token was just handed out.
	const int theLastToken = itsToken;
	for (;;)
	{
		unTerminateToken();
		itsQuotesStripped = false;
		itsWhiteSpaceStart = itsCurrentPos;
		skipWhiteSpace();
		itsTokenStart = itsCurrentPos;
		itsTokenLength = 0;
		while (atLineEnd())
		{
			if (!getNextLine(true))
			{
				// With end-of-line tokens on, the last line gets one as well: a final "abc" gives
				// the word, then kTokenEOL, then kTokenEOF.
				if (itsEOFReached || !itsReturnEOL || theLastToken == kTokenEOL)
					itsToken = kTokenEOF;
				else
					itsToken = kTokenEOL;
				itsEOFReached = true;
				return itsToken;
			}
			// The following line is already loaded when this token is returned. With the option
			// on, the first call on a new input therefore returns kTokenEOL before the first word.
			if (itsReturnEOL)
			{
				itsToken = kTokenEOL;
				return itsToken;
			}
			skipWhiteSpace();
			itsTokenStart = itsCurrentPos;
		}

		// Recorded before a quoted word or block comment can pull in more lines, so it stays the
		// line on which the token begins.
		itsTokenLine = itsLineNumber;
		const char theChar = *itsCurrentPos;
		const un8 theFlags = itsCharFlags[static_cast<un8>(theChar)];
		// The order of the tests decides: a comment flag wins over a special flag, and C-style
		// comment starts are tried before '/' can be taken as a special character or a word.
		if (theFlags & kCharComment)
		{
			itsCommentMarker.assign(1, theChar);
			itsTokenStart = itsCurrentPos + 1;
			itsTokenLength = static_cast<un32>(itsLineEnd - itsTokenStart);
			itsCurrentPos = itsLineEnd;
			if (itsReturnComments)
				return itsToken = kTokenComment;
			continue;
		}
		if (itsCStyleComments && theChar == '/' && itsCurrentPos + 1 < itsLineEnd)
		{
			if (itsCurrentPos[1] == '/')
			{
				itsCommentMarker = "//";
				itsTokenStart = itsCurrentPos + 2;
				itsTokenLength = static_cast<un32>(itsLineEnd - itsTokenStart);
				itsCurrentPos = itsLineEnd;
				if (itsReturnComments)
					return itsToken = kTokenComment;
				continue;
			}
			if (itsCurrentPos[1] == '*')
			{
				scanBlockComment();
				if (itsReturnComments)
					return itsToken = kTokenComment;
				continue;
			}
		}
		if (theFlags & kCharSpecial)
		{
			itsToken = static_cast<un8>(theChar);
			itsTokenLength = 1;
			++itsCurrentPos;
			return itsToken;
		}
		// Comment starts are not looked for inside a word: with '/' unflagged, "a//b" is one word.
		cutWord();
		return itsToken;
	}
}

void qvCustomStreamLexer::scanBlockComment()
{
	itsCommentMarker = "/*";
	itsCurrentPos += 2;
	itsTokenStart = itsCurrentPos;
	for (;;)
	{
		while (itsCurrentPos + 1 < itsLineEnd)
		{
			if (itsCurrentPos[0] == '*' && itsCurrentPos[1] == '/')
			{
				itsTokenLength = static_cast<un32>(itsCurrentPos - itsTokenStart);
				itsCurrentPos += 2;
				return;
			}
			++itsCurrentPos;
		}
		itsCurrentPos = itsLineEnd;
		itsTokenLength = static_cast<un32>(itsLineEnd - itsTokenStart);
		if (!getNextLine(false))
		{
			itsToken = kTokenComment;
			lexerError(kErrorUnterminatedComment, kUnterminatedComments, "*/");
		}
	}
}

// Cuts a word up to the first flagged character outside quotes. Quotes stay in the text until
// terminateToken strips them. With decimal escapes on, the scan of a\065b passes 6 characters and
// leaves the token "aAb" of length 3.
void qvCustomStreamLexer::cutWord()
{
	// The word is compacted in place as escapes are resolved: the output never overtakes the scan.
	size_t theOut = 0;
	bool theInQuotes = false;
	itsToken = kTokenWord;
	// The plain characters at the word's start stay where they are: they are passed over at once.
	if (itsCurrentPos == itsTokenStart)
	{
		while (!atLineEnd())
		{
			const char theChar = *itsCurrentPos;
			if (itsCharFlags[static_cast<un8>(theChar)] != 0 || static_cast<un8>(theChar) == itsQuoteChar ||
			    theChar == '\\')
				break;
			++itsCurrentPos;
		}
		theOut = static_cast<size_t>(itsCurrentPos - itsTokenStart);
	}
	for (;;)
	{
		if (atLineEnd())
		{
			if (!theInQuotes)
				break;
			// The length is brought up to date so that an error shows the word as far as it was
			// read. theOut is an offset, so it stays right when getNextLine moves the buffer.
			itsTokenLength = static_cast<un32>(theOut);
			if (!getNextLine(false))
				lexerError(kErrorUnexpectedToken, kExpectedGot, std::string(1, static_cast<char>(itsQuoteChar)));
			continue;
		}
		const char theChar = *itsCurrentPos;
		if (itsCharFlags[static_cast<un8>(theChar)] != 0 && !theInQuotes)
			break;
		if (static_cast<un8>(theChar) == itsQuoteChar)
		{
			theInQuotes = !theInQuotes;
			itsTokenStart[theOut++] = theChar;
			++itsCurrentPos;
			continue;
		}
		if (theChar == '\\')
		{
			if (itsCurrentPos + 1 >= itsLineEnd)
			{
				itsTokenLength = static_cast<un32>(theOut);
				lexerError(kErrorIncorrectFormat, kIncorrectFormat, tokenToString(kTokenNul));
			}
			// Without decimal escapes the text is kept as written, backslash included, but the
			// character behind it is still passed over untested.
			if (!itsDecimalEscapes)
				itsTokenStart[theOut++] = '\\';
			// All three digits must be on this line. In \12x the '1' is taken as an escaped
			// character and "2x" is scanned normally.
			if (itsCurrentPos + 3 < itsLineEnd && isDecimal(itsCurrentPos[1]) && isDecimal(itsCurrentPos[2]) &&
			    isDecimal(itsCurrentPos[3]))
			{
				if (itsDecimalEscapes)
				{
					const int theValue = (itsCurrentPos[1] - '0') * 100 + (itsCurrentPos[2] - '0') * 10 +
					                     (itsCurrentPos[3] - '0');
					// Values above 255 wrap: \300 gives 300 % 256 = 44, a comma. \000, \256, \512
					// and \768 give a NUL.
					itsTokenStart[theOut++] = static_cast<char>(theValue % 256);
					if (theValue % 256 == 0)
						itsBufferHoldsNul = true;
				}
				else
				{
					itsTokenStart[theOut++] = itsCurrentPos[1];
					itsTokenStart[theOut++] = itsCurrentPos[2];
					itsTokenStart[theOut++] = itsCurrentPos[3];
				}
				itsCurrentPos += 4;
			}
			else
			{
				// Copied without a test, so an escaped quote does not end the quoting and an
				// escaped space does not end the word.
				itsTokenStart[theOut++] = itsCurrentPos[1];
				itsCurrentPos += 2;
			}
			continue;
		}
		itsTokenStart[theOut++] = theChar;
		++itsCurrentPos;
	}
	itsTokenLength = static_cast<un32>(theOut);
}

const char* qvCustomStreamLexer::tokenAsString()
{
	if (itsToken == kTokenNul || itsToken == kTokenEOL || itsToken == kTokenEOF)
		return tokenToString(itsToken);
	terminateToken();
	return itsTokenStart;
}

const char* qvCustomStreamLexer::tokenToString(int inToken)
{
	thread_local std::string tText;
	switch (inToken)
	{
		case kTokenNul:
			tText = "<nul>";
			break;
		case kTokenEOL:
			tText = "<eol>";
			break;
		case kTokenEOF:
			tText = "<eof>";
			break;
		case kTokenComment:
			tText = "<comment>";
			break;
		default:
			if (inToken > 0 && inToken < 256 && std::isprint(inToken))
				tText.assign(1, static_cast<char>(inToken));
			else
				tText = std::to_string(inToken);
			break;
	}
	return tText.c_str();
}

// Makes the token a C string in place. A second call must do nothing, since it would save the NUL
// and lose the real character.
void qvCustomStreamLexer::terminateToken()
{
	if (itsTokenTerminated || itsTokenStart == nullptr)
		return;
	// A quoted abc has length 5; stripping moves the start by 1 and leaves length 3, and the NUL
	// lands on the closing quote. itsQuotesStripped then tells tokenIsQuoted what the text no
	// longer shows.
	if (itsStripQuotes && !itsQuotesStripped && itsTokenLength >= 2 &&
	    static_cast<un8>(itsTokenStart[0]) == itsQuoteChar &&
	    static_cast<un8>(itsTokenStart[itsTokenLength - 1]) == itsQuoteChar)
	{
		++itsTokenStart;
		itsTokenLength -= 2;
		itsQuotesStripped = true;
	}
	char* const theEnd = itsTokenStart + itsTokenLength;
	itsSavedChar = static_cast<un8>(*theEnd);
	*theEnd = '\0';
	itsTokenTerminated = true;
}

// Restores the covered character but not stripped quotes. Without it, a "(" directly behind a word
// read by tokenAsString would be scanned as a NUL.
void qvCustomStreamLexer::unTerminateToken()
{
	if (!itsTokenTerminated)
		return;
	itsTokenStart[itsTokenLength] = static_cast<char>(itsSavedChar);
	itsSavedChar = 0;
	itsTokenTerminated = false;
}

bool qvCustomStreamLexer::tokenIsQuoted() const
{
	if (itsQuotesStripped)
		return true;
	return itsTokenLength >= 2 && static_cast<un8>(itsTokenStart[0]) == itsQuoteChar &&
	       static_cast<un8>(itsTokenStart[itsTokenLength - 1]) == itsQuoteChar;
}

// Digits alone count, without a sign. An empty token passes, which is why checkInteger tests the
// length as well.
bool qvCustomStreamLexer::tokenIsInteger() const
{
	for (un32 i = 0; i < itsTokenLength; ++i)
		if (!isDecimal(itsTokenStart[i]))
			return false;
	return true;
}

// Works on a copy, since the token need not end in a NUL and strtol could read on into the text
// behind it. A value too large for long gives LONG_MAX.
long qvCustomStreamLexer::tokenAsInteger() const
{
	const std::string theText(itsTokenStart, itsTokenLength);
	return std::strtol(theText.c_str(), nullptr, 10);
}

bool qvCustomStreamLexer::matchKeyword(const char* inKeyword) const
{
	if (itsToken != kTokenWord || inKeyword == nullptr || std::strlen(inKeyword) != itsTokenLength)
		return false;
	for (un32 i = 0; i < itsTokenLength; ++i)
		if (foldUpper(itsTokenStart[i]) != foldUpper(inKeyword[i]))
			return false;
	return true;
}

int qvCustomStreamLexer::peekNextChar() const
{
	// A terminated token may have put its NUL at the scan position; the saved character stands there.
	if (itsTokenTerminated && itsTokenStart + itsTokenLength == itsCurrentPos)
		return itsSavedChar;
	return atLineEnd() ? 0 : static_cast<un8>(*itsCurrentPos);
}

// Takes one raw character as the token, whatever its flags. At the line's end it returns 0 and
// loads no further line.
int qvCustomStreamLexer::eatNextChar()
{
	unTerminateToken();
	itsQuotesStripped = false;
	itsTokenStart = itsCurrentPos;
	if (atLineEnd())
	{
		itsToken = kTokenNul;
		itsTokenLength = 0;
		return 0;
	}
	const int theChar = static_cast<un8>(*itsCurrentPos++);
	itsToken = theChar;
	itsTokenLength = 1;
	return theChar;
}

void qvCustomStreamLexer::eatWhiteSpaces()
{
	// The NUL of a terminated token may cover the first white space, as in "abc def", and would
	// stop the skip at once.
	unTerminateToken();
	itsWhiteSpaceStart = itsCurrentPos;
	skipWhiteSpace();
}

bool qvCustomStreamLexer::onlyWhiteSpacesLeftInCurrentLine() const
{
	const char* thePos = itsCurrentPos;
	// When the token ends the line, its NUL covers the line's own NUL; the saved character is then
	// no text and is not tested.
	if (itsTokenTerminated && itsTokenStart + itsTokenLength == itsCurrentPos && thePos < itsLineEnd)
	{
		if (!isWhiteSpace(static_cast<char>(itsSavedChar)))
			return false;
		++thePos;
	}
	for (; thePos < itsLineEnd; ++thePos)
		if (!isWhiteSpace(*thePos))
			return false;
	return true;
}

// Goes token by token, so a quoted word or block comment over several lines is passed over whole.
// Nothing is read if the current token is already an end-of-line or end-of-input marker.
void qvCustomStreamLexer::skipLine()
{
	const qvScopedFlag theForced(itsReturnEOL); // end-of-line tokens on, also when an error propagates
	while (itsToken != kTokenEOL && itsToken != kTokenEOF)
		nextToken();
}

void qvCustomStreamLexer::skipLine(std::string& outRest)
{
	unTerminateToken();
	// The rest begins at the current token, not behind it, and must be copied before nextToken
	// overwrites the buffer.
	if (itsTokenStart != nullptr && itsTokenStart < itsLineEnd)
		outRest.assign(itsTokenStart, itsLineEnd);
	else
		outRest.clear();
	itsCurrentPos = itsLineEnd;
	const qvScopedFlag theForced(itsReturnEOL); // end-of-line tokens on, also when an error propagates
	nextToken();
}

// Gives the stream's own position, which lies behind the loaded line and not at the token. The
// state is cleared meanwhile because tellg returns -1 on a failed stream, as it may be after the
// last line.
std::streamoff qvCustomStreamLexer::streamPos() const
{
	if (itsStream == nullptr)
		return 0;
	const std::ios::iostate theState = itsStream->rdstate();
	itsStream->clear();
	const std::streamoff thePos = itsStream->tellg();
	itsStream->clear(theState);
	return thePos < 0 ? 0 : thePos;
}

std::streamoff qvCustomStreamLexer::streamSize() const
{
	if (itsStream == nullptr)
		return 0;
	const std::ios::iostate theState = itsStream->rdstate();
	itsStream->clear();
	const std::streampos thePos = itsStream->tellg();
	itsStream->seekg(0, std::ios::end);
	const std::streamoff theSize = itsStream->tellg();
	// A failed seek to the end would otherwise keep the seek back from working.
	itsStream->clear();
	if (thePos >= 0)
		itsStream->seekg(thePos);
	itsStream->clear(theState);
	return theSize < 0 ? 0 : theSize;
}

// ---- Checks ----

void qvCustomStreamLexer::checkToken(int inToken, un16 inCode, const char* inTemplate)
{
	if (itsToken != inToken)
		lexerError(inCode, inTemplate, inToken);
}

void qvCustomStreamLexer::scanToken(int inToken, un16 inCode, const char* inTemplate)
{
	nextToken();
	checkToken(inToken, inCode, inTemplate);
}

void qvCustomStreamLexer::check2Tokens(int inToken1, int inToken2, un16 inCode, const char* inTemplate)
{
	// No single token is expected, so the parameter e becomes "<nul>".
	if (itsToken != inToken1 && itsToken != inToken2)
		lexerError(inCode, inTemplate, kTokenNul);
}

void qvCustomStreamLexer::scan2Tokens(int inToken1, int inToken2, un16 inCode, const char* inTemplate)
{
	nextToken();
	check2Tokens(inToken1, inToken2, inCode, inTemplate);
}

void qvCustomStreamLexer::checkWord()
{
	if (itsToken != kTokenWord)
		lexerError(kErrorUnexpectedToken, kUnexpectedToken, kTokenNul);
}

void qvCustomStreamLexer::scanWord()
{
	nextToken();
	checkWord();
}

void qvCustomStreamLexer::checkInteger()
{
	if (itsToken != kTokenWord || itsTokenLength == 0 || !tokenIsInteger())
		lexerError(kErrorExpectedInteger, kExpectedInteger, kTokenNul);
}

void qvCustomStreamLexer::scanInteger()
{
	nextToken();
	checkInteger();
}

void qvCustomStreamLexer::checkKeyword(const char* inKeyword)
{
	if (!matchKeyword(inKeyword))
		lexerError(kErrorUnexpectedToken, kExpectedGot, std::string(inKeyword != nullptr ? inKeyword : ""));
}

void qvCustomStreamLexer::scanKeyword(const char* inKeyword)
{
	nextToken();
	checkKeyword(inKeyword);
}

// ---- Errors ----

std::string qvCustomStreamLexer::tokenTextForMessage() const
{
	if (itsToken == kTokenComment)
		return "<comment>";
	if (itsToken == kTokenNul || itsToken == kTokenEOL || itsToken == kTokenEOF)
		return const_cast<qvCustomStreamLexer*>(this)->tokenToString(itsToken);
	std::string theText(itsTokenStart, itsTokenLength);
	for (char& theChar : theText)
		if (!std::isprint(static_cast<unsigned char>(theChar)))
			theChar = '.';
	return theText;
}

void qvCustomStreamLexer::lexerError(un16 inCode, const char* inTemplate, const std::string& inExpected)
{
	qvErrorMessage theMessage(inCode, inTemplate);
	theMessage.addParam('f', itsFileName);
	theMessage.addParam('l', itsLineNumber);
	theMessage.addParam('t', tokenTextForMessage());
	theMessage.addParam('e', inExpected);
	throw qvException(theMessage);
}

void qvCustomStreamLexer::lexerError(un16 inCode, const char* inTemplate, int inExpectedToken)
{
	// The copy is needed: tokenTextForMessage may call tokenToString again, which reuses the same
	// thread-local text.
	lexerError(inCode, inTemplate, std::string(tokenToString(inExpectedToken)));
}
