// The one-pass reading of plain record lines: the words of the line are found in the lexer's buffer in
// place and go through the same steps as the tokens of the token-by-token reading. A line with anything
// that reading treats in a way of its own is left to it untouched.
#include <cstring>
#include <string_view>

#include "datastruct/qvResourceRecord.h"
#include "parser/qvMasterFileParser.h"
#include "util/qvStringParser.h"
#include "util/qvStringUtils.h"

namespace
{
// At most this many words in a line read in one pass.
constexpr int kMaxQuickWords = 24;

inline bool isDecimal(char inChar)
{
	return inChar >= '0' && inChar <= '9';
}

constexpr int kNoClass = 0;
constexpr int kClassIN = 1;
constexpr int kOtherClass = 2;

// The class a two-letter word names, ASCII letter case ignored, as the class table of the reading has them.
inline int classOfWord(char inFirst, char inSecond)
{
	const int theFirst = qvStringUtils::toUpper(static_cast<unsigned char>(inFirst));
	const int theSecond = qvStringUtils::toUpper(static_cast<unsigned char>(inSecond));
	if (theFirst == 'I' && theSecond == 'N')
		return kClassIN;
	if ((theFirst == 'C' && (theSecond == 'H' || theSecond == 'S')) || (theFirst == 'H' && theSecond == 'S'))
		return kOtherClass;
	return kNoClass;
}

// Passes over an escape, kept as written: the backslash with the character or the three digits after it.
// False for a backslash that ends the line.
inline bool skipEscape(const char*& ioPos, const char* inEnd)
{
	if (ioPos + 1 >= inEnd)
		return false;
	if (ioPos + 3 < inEnd && isDecimal(ioPos[1]) && isDecimal(ioPos[2]) && isDecimal(ioPos[3]))
		ioPos += 4;
	else
		ioPos += 2;
	return true;
}

// The types whose data the one-pass reading takes: their data words are joined and qualified alike,
// and no check of their own runs on the record.
inline bool isQuickType(qvResRecType inType)
{
	switch (inType)
	{
	case kARecord:
	case kAAAARecord:
	case kNSRecord:
	case kCNAMERecord:
	case kMXRecord:
	case kTXTRecord:
	case kPTRRecord:
	case kSRVRecord:
		return true;
	default:
		return false;
	}
}
}

namespace
{
// The classes last made on this thread, with the flags and quote they were made from: every parser
// starts without classes, and a zone file makes one for each comment it tries as a record, nearly
// always under the same flags.
struct QuickClassCache
{
	un8 itsFlags[256];
	int itsQuote;
	un8 itsClasses[256];
	bool itsUsable;
};
thread_local QuickClassCache gQuickClassCache = {{}, -2, {}, false};
}

void qvMasterFileParser::makeQuickClasses()
{
	const qvMasterFileFormatLexer& theLexer = itsLexer;
	std::memcpy(itsQuickFlags, theLexer.itsCharFlags, sizeof(itsQuickFlags));
	itsQuickQuote = theLexer.itsQuoteChar;
	QuickClassCache& theCache = gQuickClassCache;
	if (theCache.itsQuote == itsQuickQuote && std::memcmp(theCache.itsFlags, itsQuickFlags, sizeof(itsQuickFlags)) == 0)
	{
		std::memcpy(itsQuickClasses, theCache.itsClasses, sizeof(itsQuickClasses));
		itsQuickUsable = theCache.itsUsable;
		return;
	}
	// As the lexer tells them apart: blanks are passed over before anything else, then a comment
	// starts, any other flag ends a word or makes a token of its own; an unflagged quote opens and
	// closes a quoted part, an unflagged backslash escapes.
	for (int c = 0; c < 256; ++c)
	{
		const un8 theFlags = itsQuickFlags[c];
		un8 theClass = kQuickPlain;
		if (c == 0)
			theClass = kQuickEnd;
		else if (theFlags & kCharWhiteSpace)
			theClass = kQuickSpace;
		else if (theFlags & kCharComment)
			theClass = kQuickComment;
		else if (theFlags != 0)
			theClass = kQuickOther;
		else if (c == itsQuickQuote)
			theClass = kQuickQuote;
		else if (c == '\\')
			theClass = kQuickBackslash;
		itsQuickClasses[c] = theClass;
	}
	// A backslash that is the quote, or a quote that is a NUL, is left to the token-by-token reading.
	itsQuickUsable = itsQuickQuote != '\\' && itsQuickQuote != 0;
	std::memcpy(theCache.itsFlags, itsQuickFlags, sizeof(itsQuickFlags));
	theCache.itsQuote = itsQuickQuote;
	std::memcpy(theCache.itsClasses, itsQuickClasses, sizeof(itsQuickClasses));
	theCache.itsUsable = itsQuickUsable;
}

bool qvMasterFileParser::readQuickLine(RecordFields& outFields)
{
	qvMasterFileFormatLexer& theLexer = itsLexer;
	// Only a line just read by the lexer and not yet looked at, under the lexer's usual settings: words
	// as written (no escape is resolved, no quote stripped), no other comment form, end-of-line tokens.
	char* const theLine = theLexer.itsBuffer.get();
	if (!itsQuickLines || itsCurrentToken != kTokenEOL || theLexer.itsToken != kTokenEOL || theLexer.itsInGroup ||
	    theLexer.itsCurrentPos != theLine || theLexer.itsBufferHoldsNul || theLexer.itsDecimalEscapes ||
	    theLexer.itsStripQuotes || theLexer.itsCStyleComments || !theLexer.itsReturnEOL ||
	    !theLexer.itsReturnComments || theLexer.itsLineNumber == 0)
		return false;
	theLexer.unTerminateToken();
	const char* const theEnd = theLexer.itsLineEnd;
	const int theQuote = theLexer.itsQuoteChar;
	if (theQuote != itsQuickQuote || std::memcmp(itsQuickFlags, theLexer.itsCharFlags, sizeof(itsQuickFlags)) != 0)
		makeQuickClasses();
	if (!itsQuickUsable)
		return false;
	const un8* const theClasses = itsQuickClasses;

	// The words and the comment that ends the line, cut as the lexer cuts them (the arrays are filled as
	// far as the count says). The NUL after the line's end ends the scan: no other is in the line.
	const char* theWordStarts[kMaxQuickWords];
	un32 theWordLengths[kMaxQuickWords];
	int theCount = 0;
	const char* theComment = nullptr;
	const char* thePos = theLine;
	for (;;)
	{
		un8 theClass;
		while ((theClass = theClasses[static_cast<un8>(*thePos)]) == kQuickSpace)
			++thePos;
		if (theClass == kQuickEnd)
		{
			if (thePos != theEnd)
				return false;
			break;
		}
		if (theClass == kQuickComment)
		{
			theComment = thePos;
			break;
		}
		if (theClass == kQuickOther || theCount == kMaxQuickWords)
			return false;
		const char* const theStart = thePos;
		for (;;)
		{
			while ((theClass = theClasses[static_cast<un8>(*thePos)]) == kQuickPlain)
				++thePos;
			if (theClass == kQuickQuote)
			{
				// Everything up to the closing quote belongs to the word; one open at the line's end goes
				// on in the next line.
				++thePos;
				for (;;)
				{
					if (thePos >= theEnd)
						return false;
					if (static_cast<un8>(*thePos) == theQuote)
					{
						++thePos;
						break;
					}
					if (*thePos == '\\')
					{
						if (!skipEscape(thePos, theEnd))
							return false;
						continue;
					}
					++thePos;
				}
				continue;
			}
			if (theClass == kQuickBackslash)
			{
				if (!skipEscape(thePos, theEnd))
					return false;
				continue;
			}
			break;
		}
		if (thePos == theStart)
			return false;
		theWordStarts[theCount] = theStart;
		theWordLengths[theCount++] = static_cast<un32>(thePos - theStart);
	}
	if (theCount == 0 || theWordStarts[0][0] == '$')
		return false;
	auto theWords = [&theWordStarts, &theWordLengths](int inIndex) {
		return std::string_view(theWordStarts[inIndex], theWordLengths[inIndex]);
	};

	// The owner, the TTL and class before the type, and the type, as the token-by-token reading takes
	// them; whatever it would refuse, or read in a way of its own, is left to it.
	outFields.clear();
	int theWord = 0;
	const bool theHasOwner = static_cast<un32>(theWordStarts[0] - theLine) == itsOwnerColumn;
	if (theHasOwner)
	{
		setOwnerName(outFields.itsName, theWords(0), true);
		++theWord;
	}
	bool theHasTTL = false;
	bool theHasClass = false;
	for (;; ++theWord)
	{
		if (theWord >= theCount)
			return false;
		const std::string_view theText = theWords(theWord);
		if (theText.size() >= 2 && theText.front() == '[' && theText.back() == ']')
			return false;
		if (theText.front() >= '0' && theText.front() <= '9')
		{
			if (theHasTTL || !qvStringParser::isTTL(theText.data(), theText.size()))
				return false;
			outFields.itsTTL.assign(theText);
			theHasTTL = true;
			continue;
		}
		if (theText.size() == 2)
		{
			const int theClass = classOfWord(theText[0], theText[1]);
			if (theClass == kClassIN && !theHasClass)
			{
				theHasClass = true;
				continue;
			}
			if (theClass != kNoClass)
				return false;
		}
		break;
	}
	const std::string_view theTypeWord = theWords(theWord++);
	const qvResRecType theType = recordTypeOfWord(theTypeWord.data(), theTypeWord.size());
	if (!isQuickType(theType))
		return false;
	outFields.itsType = theType;
	if (!theHasOwner)
		outFields.itsName = itsLastOwner;
	if (!theHasTTL && itsTTLChanged)
		outFields.itsTTL = itsCurrentTTL;

	const int theFormat = qvResourceRecord::getRecordFormat(theType);
	size_t theLastSuffix = 0;
	int theIndex = 0;
	for (; theWord < theCount; ++theWord, ++theIndex)
		appendDataWord(outFields.itsData, theType, theFormat, theIndex, theWords(theWord), theLastSuffix);
	finishData(outFields.itsData, theType, theFormat, theIndex, theLastSuffix);
	if (theComment)
		outFields.itsComment.assign(theComment + 1, theEnd);

	// The state the last word or the comment leaves, then the end of the line read as usual (it reads
	// the next line).
	if (theHasOwner)
		itsLastOwner = outFields.itsName;
	theLexer.itsTokenLine = theLexer.itsLineNumber;
	theLexer.itsCurrentPos = theLexer.itsLineEnd;
	theLexer.itsTokenStart = theLexer.itsLineEnd;
	theLexer.itsTokenLength = 0;
	if (theComment)
		theLexer.itsCommentMarker.assign(1, *theComment);
	theLexer.itsToken = theComment ? kTokenComment : kTokenWord;
	itsCurrentToken = theLexer.itsToken;
	++itsQuickLinesRead;
	nextToken();
	return true;
}
