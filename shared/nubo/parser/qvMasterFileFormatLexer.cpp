/*
 * Adds parenthesis groups to the tokens of the base lexer. nextToken runs the base scan in a loop,
 * swallows "(" and ")" and tracks the nesting depth. An open group turns end-of-line tokens off,
 * so a record over several lines arrives as one run of tokens, and its comments are queued or
 * dropped instead of returned. setStream resets the group state before it passes the new input on.
 */
#include "parser/qvMasterFileFormatLexer.h"

namespace
{
const char* const kUnexpectedToken = "Error in file \"$f\" line $l. Unexpected token \"$t\".";
const char* const kExpectedGot = "Error in file \"$f\" line $l. Expected \"$e\" got \"$t\" .";
}

qvMasterFileFormatLexer::qvMasterFileFormatLexer()
{
	itsCharFlags[static_cast<unsigned char>(';')] |= kCharComment;
	itsCharFlags[static_cast<unsigned char>('(')] |= kCharSpecial;
	itsCharFlags[static_cast<unsigned char>(')')] |= kCharSpecial;
	itsReturnComments = true;
}

void qvMasterFileFormatLexer::setStream(std::istream* inStream, const std::string& inFileName, bool inOwns)
{
	resetGroups();
	qvStreamLexer::setStream(inStream, inFileName, inOwns);
}

void qvMasterFileFormatLexer::resetGroups()
{
	itsInGroup = false;
	itsGroupDepth = 0;
	itsGroupComments.clear();
	itsGroupOwnerText.clear();
}

int qvMasterFileFormatLexer::nextToken()
{
	for (;;)
	{
		// The word before a "(" names the group's owner; only a word of the same line counts.
		const bool thePreviousIsWord = itsToken == kTokenWord;
		// Kept as an offset, since the base scan may move the buffer.
		const size_t thePreviousStart = thePreviousIsWord ? static_cast<size_t>(itsTokenStart - itsBuffer.get()) : 0;
		const size_t thePreviousLength = thePreviousIsWord ? itsTokenLength : 0;
		const un32 thePreviousLine = itsTokenLine;

		const int theToken = qvStreamLexer::nextToken();
		switch (theToken)
		{
		case '(':
			// The outermost pair switches the mode: in "( a ( b ) c )" the depth runs 1, 2, 1, 0.
			if (itsGroupDepth == 0)
			{
				itsReturnEOL = false;
				itsInGroup = true;
				if (thePreviousIsWord && thePreviousLine == itsTokenLine)
					itsGroupOwnerText.assign(itsBuffer.get() + thePreviousStart, thePreviousLength);
				else
					itsGroupOwnerText.clear();
			}
			++itsGroupDepth;
			continue;
		case ')':
			if (itsGroupDepth == 0)
				lexerError(1795, kUnexpectedToken, std::string());
			if (--itsGroupDepth == 0)
			{
				itsReturnEOL = true;
				itsInGroup = false;
			}
			continue;
		case kTokenComment:
			if (!itsInGroup)
				return theToken;
			// The token text leaves out the marker, so it is put back in front.
			if (itsGroupDepth == 1 && !itsNoCommentCollection)
				itsGroupComments.push_back(itsCommentMarker + std::string(itsTokenStart, itsTokenLength));
			continue;
		case kTokenEOF:
			if (itsInGroup)
				lexerError(1795, kExpectedGot, std::string(")"));
			return theToken;
		default:
			return theToken;
		}
	}
}

bool qvMasterFileFormatLexer::advanceCurrentPosition(un32 inOffset)
{
	// The new position may lie on the character under the token's NUL.
	unTerminateToken();
	char* const thePos = itsTokenStart + inOffset;
	if (thePos > itsLineEnd)
		return false;
	itsCurrentPos = thePos;
	return true;
}

un32 qvMasterFileFormatLexer::tokenColumn() const
{
	const char* theLineStart = itsTokenStart;
	// The buffer may hold several joined lines: behind a quoted word that ends in y" on its second
	// line, a z after one space has column 3.
	while (theLineStart > itsBuffer.get() && theLineStart[-1] != '\n')
		--theLineStart;
	return static_cast<un32>(itsTokenStart - theLineStart);
}

void qvMasterFileFormatLexer::setCommentChar(unsigned char inChar, bool inOn)
{
	if (inOn)
		itsCharFlags[inChar] |= kCharComment;
	else
		itsCharFlags[inChar] &= static_cast<unsigned char>(~kCharComment);
}
