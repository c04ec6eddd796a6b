// Splitting texts into containers and joining containers into texts.
#include <cctype>

#include "parser/qvStreamLexer.h"
#include "util/qvStringUtils.h"

namespace
{
// Cuts spaces and tabs at both ends of a piece of a number list.
std::string cutBlanks(const std::string& inPiece)
{
	const size_t theFirst = inPiece.find_first_not_of(" \t");
	// A piece made of blanks only has to leave here, because substr throws when it starts at npos.
	if (theFirst == std::string::npos)
		return std::string();
	// For " 12\t" the first position is 1 and the last is 2, so two characters are kept.
	const size_t theLast = inPiece.find_last_not_of(" \t");
	return inPiece.substr(theFirst, theLast - theFirst + 1);
}

// Blanks are cut first because strToUn64 refuses a leading space and trailing text. An empty piece
// fails, and outValue is written only on success.
bool pieceToUn32(const std::string& inPiece, un32& outValue)
{
	const std::string thePiece = cutBlanks(inPiece);
	un64 theValue = 0;
	if (thePiece.empty() || !qvStringUtils::strToUn64(thePiece.c_str(), theValue, 10) || theValue > 0xFFFFFFFFu)
		return false;
	outValue = static_cast<un32>(theValue);
	return true;
}

// Parses in 64 bits so that a value just outside int32, such as 2147483648, is seen as too large
// rather than wrapped.
bool pieceToInt32(const std::string& inPiece, int32& outValue)
{
	const std::string thePiece = cutBlanks(inPiece);
	int64 theValue = 0;
	if (thePiece.empty() || !qvStringUtils::strToInt64(thePiece.c_str(), theValue) || theValue < INT32_MIN ||
	    theValue > INT32_MAX)
		return false;
	outValue = static_cast<int32>(theValue);
	return true;
}

// The separator goes in front of every element but the first, so empty elements still show: "a",
// "" and "b" give "a,,b". inFormat turns one element into text.
template <typename Container, typename Format>
std::string join(const Container& inContainer, const std::string& inSeparator, Format inFormat)
{
	std::string theResult;
	bool theFirst = true;
	for (const auto& theElement : inContainer)
	{
		if (!theFirst)
			theResult += inSeparator;
		theFirst = false;
		theResult += inFormat(theElement);
	}
	return theResult;
}

// The formatter for elements that are strings already; handing back the reference spares a copy,
// and join appends it at once.
const std::string& asIs(const std::string& inText)
{
	return inText;
}
}

// ---- Splitting ----

size_t qvStringUtils::strToStrVector(const std::string& inText, std::vector<std::string>& outVector,
                                     char inSeparator, bool inEscaped, un32 inMaxSplits)
{
	// inText must not be an element of outVector, as it would be destroyed here before it is read.
	outVector.clear();
	// With no splits allowed the text comes back as one piece, even when empty. With any other
	// limit an empty text gives no pieces at all.
	if (inMaxSplits == 0)
	{
		outVector.push_back(inText);
		return outVector.size();
	}
	if (inText.empty())
		return 0;
	size_t theStart = 0;
	un32 theSplits = 0;
	for (;;)
	{
		size_t theSeparator = inText.find(inSeparator, theStart);
		// A separator right after a backslash is passed over and the search goes on behind it. The
		// backslash stays in the piece: a\,b,c gives a\,b and c.
		while (inEscaped && theSeparator != std::string::npos && theSeparator > 0 &&
		       inText[theSeparator - 1] == '\\')
			theSeparator = inText.find(inSeparator, theSeparator + 1);
		if (theSeparator == std::string::npos)
		{
			outVector.push_back(inText.substr(theStart));
			break;
		}
		outVector.push_back(inText.substr(theStart, theSeparator - theStart));
		++theSplits;
		// 0xFFFFFFFF means no limit. Once the limit is reached the rest is stored uncut: "a,b,c"
		// with one split gives "a" and "b,c".
		if (inMaxSplits != 0xFFFFFFFF && theSplits == inMaxSplits)
		{
			outVector.push_back(inText.substr(theSeparator + 1));
			break;
		}
		// A separator at the very end still counts as a cut, so "a," gives "a" and an empty piece.
		if (theSeparator + 1 == inText.size())
		{
			outVector.emplace_back();
			break;
		}
		theStart = theSeparator + 1;
	}
	return outVector.size();
}

size_t qvStringUtils::strToStrVector(const std::string& inText, std::vector<std::string>& outVector,
                                     const std::string& inSeparator)
{
	outVector.clear();
	// find reports an empty separator at theStart itself, so the loop below would never move on.
	if (inSeparator.empty())
	{
		// Nothing to cut at: the whole text is the one piece.
		outVector.push_back(inText);
		return outVector.size();
	}
	size_t theStart = 0;
	for (;;)
	{
		const size_t theSeparator = inText.find(inSeparator, theStart);
		if (theSeparator == std::string::npos)
		{
			// Also reached for an empty text, which gives one empty piece here, unlike the
			// overload that takes a character.
			outVector.push_back(inText.substr(theStart));
			break;
		}
		outVector.push_back(inText.substr(theStart, theSeparator - theStart));
		// The search resumes behind the whole separator, so matches do not overlap: "a:::b" cut at
		// "::" gives "a" and ":b".
		theStart = theSeparator + inSeparator.size();
	}
	return outVector.size();
}

// Cuts at every separator and keeps empty pieces, but an empty text gives an empty vector.
std::vector<std::string> qvStringUtils::split(const std::string& inText, char inSeparator)
{
	std::vector<std::string> thePieces;
	strToStrVector(inText, thePieces, inSeparator, false, 0xFFFFFFFF);
	return thePieces;
}

std::vector<std::string> qvStringUtils::split(const std::string& inText)
{
	std::vector<std::string> theWords;
	size_t thePos = 0;
	const size_t theSize = inText.size();
	while (thePos < theSize)
	{
		// isspace is undefined for negative values other than EOF, hence the cast for bytes above
		// 127.
		while (thePos < theSize && std::isspace(static_cast<unsigned char>(inText[thePos])))
			++thePos;
		const size_t theStart = thePos;
		while (thePos < theSize && !std::isspace(static_cast<unsigned char>(inText[thePos])))
			++thePos;
		// Blanks at the end of the text leave theStart at the end with nothing behind it; this
		// test keeps that from becoming an empty word.
		if (thePos > theStart)
			theWords.push_back(inText.substr(theStart, thePos - theStart));
	}
	return theWords;
}

// Appends to ioVector without clearing it, so the returned size includes what was there before.
// Reading stops at the first token that is not a word.
size_t qvStringUtils::strToStrVectorWhitespace(const std::string& inText, std::vector<std::string>& ioVector)
{
	qvStreamLexer theLexer(inText);
	while (theLexer.nextToken() == kTokenWord)
	{
		theLexer.tokenAsString();
		ioVector.emplace_back(theLexer.tokenStart(), theLexer.tokenLength()); // a word may hold a NUL
	}
	return ioVector.size();
}

std::vector<std::string> qvStringUtils::splitStrToVector(const std::string& inText, size_t inPieceLength)
{
	std::vector<std::string> thePieces;
	if (inText.empty() || inPieceLength == 0)
	{
		// A length of 0 cannot cut anything: the text stays whole.
		thePieces.push_back(inText);
		return thePieces;
	}
	// The last piece may be shorter, since substr stops at the end of the text: "abcde" with
	// length 2 gives "ab", "cd" and "e".
	for (size_t thePos = 0; thePos < inText.size(); thePos += inPieceLength)
		thePieces.push_back(inText.substr(thePos, inPieceLength));
	return thePieces;
}

size_t qvStringUtils::strToStrList(const std::string& inText, std::list<std::string>& outList, char inSeparator)
{
	std::vector<std::string> thePieces;
	strToStrVector(inText, thePieces, inSeparator, false, 0xFFFFFFFF);
	outList.assign(thePieces.begin(), thePieces.end());
	return outList.size();
}

// Returns the number of distinct pieces, not of pieces found: "b,a,b" gives 2.
size_t qvStringUtils::strToStrSet(const std::string& inText, std::set<std::string>& outSet, char inSeparator)
{
	std::vector<std::string> thePieces;
	strToStrVector(inText, thePieces, inSeparator, false, 0xFFFFFFFF);
	outSet.clear();
	outSet.insert(thePieces.begin(), thePieces.end());
	return outSet.size();
}

// Stops at the first bad piece and leaves the numbers before it in outVector: "1,x,3" returns
// false with 1 stored. An empty text is a valid empty list, while "1," fails on its empty last
// piece.
bool qvStringUtils::strToUn32Vector(const std::string& inText, std::vector<un32>& outVector, char inSeparator)
{
	outVector.clear();
	for (const std::string& thePiece : split(inText, inSeparator))
	{
		un32 theValue = 0;
		if (!pieceToUn32(thePiece, theValue))
			return false;
		outVector.push_back(theValue);
	}
	return true;
}

// Same contract as strToUn32Vector, with a sign allowed: "-1, 2" gives -1 and 2.
bool qvStringUtils::strToInt32Vector(const std::string& inText, std::vector<int32>& outVector, char inSeparator)
{
	outVector.clear();
	for (const std::string& thePiece : split(inText, inSeparator))
	{
		int32 theValue = 0;
		if (!pieceToInt32(thePiece, theValue))
			return false;
		outVector.push_back(theValue);
	}
	return true;
}

// Repeated numbers are no error and are stored once. After false the set holds the numbers read
// before the bad piece.
bool qvStringUtils::strToUn32Set(const std::string& inText, std::set<un32>& outSet, char inSeparator)
{
	outSet.clear();
	for (const std::string& thePiece : split(inText, inSeparator))
	{
		un32 theValue = 0;
		if (!pieceToUn32(thePiece, theValue))
			return false;
		outSet.insert(theValue);
	}
	return true;
}

// inIndex counts separators from 0 and picks the one to cut at: "a=b=c" with index 1 gives "a=b"
// and "c".
bool qvStringUtils::splitStr(const std::string& inText, std::string& outBefore, std::string& outAfter,
                             char inSeparator, bool inBothRequired, un32 inIndex)
{
	un32 theCount = 0;
	for (size_t thePos = 0; thePos < inText.size(); ++thePos)
	{
		if (inText[thePos] != inSeparator)
			continue;
		if (theCount == inIndex)
		{
			// outBefore must not be the same object as inText, since this assignment would cut off
			// the part read next. Both outputs are set even when inBothRequired then turns the
			// result to false.
			outBefore = inText.substr(0, thePos);
			outAfter = inText.substr(thePos + 1);
			return !inBothRequired || (!outBefore.empty() && !outAfter.empty());
		}
		++theCount;
	}
	// The text holds exactly inIndex separators, one too few for a cut, and passes whole as the
	// first part. With fewer separators the result is false and the outputs stay untouched.
	if (theCount == inIndex && !inBothRequired)
	{
		outBefore = inText;
		outAfter.clear();
		return true;
	}
	return false;
}

// Columns count from 0, so index 1 of "a,b,c" is "b". A missing column and an empty one both give
// an empty text.
std::string qvStringUtils::column(const std::string& inText, un32 inIndex, char inSeparator)
{
	size_t theStart = 0;
	for (un32 i = 0; i < inIndex; ++i)
	{
		const size_t theSeparator = inText.find(inSeparator, theStart);
		if (theSeparator == std::string::npos)
			return std::string();
		theStart = theSeparator + 1;
	}
	const size_t theEnd = inText.find(inSeparator, theStart);
	return inText.substr(theStart, theEnd == std::string::npos ? std::string::npos : theEnd - theStart);
}

std::string qvStringUtils::clipFromFront(const std::string& inText, char inChar)
{
	const size_t thePos = inText.find(inChar);
	if (thePos == std::string::npos)
		return std::string();
	// When the first inChar is also the last character of a longer text, the result is inChar
	// itself: with '/', "abc/" gives "/", while "a/b" gives "b" and "/" alone gives an empty text.
	if (thePos + 1 == inText.size() && thePos != 0)
		return std::string(1, inChar);
	return inText.substr(thePos + 1);
}

// ---- Joining ----

std::string qvStringUtils::strVectorToStr(const std::vector<std::string>& inVector, char inSeparator)
{
	// Separators inside an element are not escaped, so splitting the result again can give more
	// pieces than went in.
	return join(inVector, std::string(1, inSeparator), asIs);
}

std::string qvStringUtils::strVectorToStr(const std::vector<std::string>& inVector, const std::string& inSeparator)
{
	return join(inVector, inSeparator, asIs);
}

std::string qvStringUtils::strListToStr(const std::list<std::string>& inList, char inSeparator)
{
	return join(inList, std::string(1, inSeparator), asIs);
}

std::string qvStringUtils::strSetToStr(const std::set<std::string>& inSet, char inSeparator)
{
	// The set decides the order, so the text comes out sorted whatever the order of insertion.
	return join(inSet, std::string(1, inSeparator), asIs);
}

std::string qvStringUtils::strSetToStr(const std::set<std::string>& inSet, const std::string& inSeparator)
{
	return join(inSet, inSeparator, asIs);
}

std::string qvStringUtils::int32VectorToStr(const std::vector<int32>& inVector, char inSeparator)
{
	return join(inVector, std::string(1, inSeparator), int32ToStr);
}

std::string qvStringUtils::un32VectorToStr(const std::vector<un32>& inVector, char inSeparator)
{
	return join(inVector, std::string(1, inSeparator), un32ToStr);
}

// Numbers appear in ascending numeric order, so 9 comes before 10.
std::string qvStringUtils::un32SetToStr(const std::set<un32>& inSet, char inSeparator)
{
	return join(inSet, std::string(1, inSeparator), un32ToStr);
}

std::string qvStringUtils::idSetToString(const std::set<un32>& inIds, const std::map<un32, std::string>& inNames)
{
	std::string theResult;
	bool theFirst = true;
	for (const un32 theId : inIds)
	{
		const auto theName = inNames.find(theId);
		// Ids without a name are left out along with their comma: ids 1, 2 and 3 with names "a"
		// for 1 and "c" for 3 give "a,c".
		if (theName == inNames.end())
			continue;
		if (!theFirst)
			theResult += ',';
		// Set only once a name is about to be added, so a skipped first id leaves no leading
		// comma.
		theFirst = false;
		theResult += theName->second;
	}
	return theResult;
}

// ---- Vector maintenance ----

bool qvStringUtils::removeDuplicates(std::vector<std::string>& ioVector, bool inCaseSensitive)
{
	// Keeps the first of equal texts and the order of the rest; without case, "A", "b", "a" become
	// "A", "b". Each element is compared with those already kept, so the cost grows with the
	// square of the size.
	std::vector<std::string> theKept;
	theKept.reserve(ioVector.size());
	for (std::string& theElement : ioVector)
		if (findInVector(theElement, theKept.cbegin(), theKept.cend(), inCaseSensitive) == theKept.cend())
			theKept.push_back(std::move(theElement));
	// Moving elements out empties strings but does not change the size of ioVector, so the two
	// sizes still tell whether something was dropped.
	const bool theRemoved = theKept.size() != ioVector.size();
	ioVector.swap(theKept);
	return theRemoved;
}

// Erasing shortens the vector; otherwise matches become empty texts and the other elements keep
// their positions. inText must not refer to an element of ioVector, as it would change during the
// work.
void qvStringUtils::clearStrings(std::vector<std::string>& ioVector, const std::string& inText, bool inErase)
{
	if (inErase)
	{
		std::erase(ioVector, inText);
		return;
	}
	for (std::string& theElement : ioVector)
		if (theElement == inText)
			theElement.clear();
}
