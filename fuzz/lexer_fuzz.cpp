// The stream lexer and the line and item readers over hostile text: the first bytes choose the
// lexer's options and a few special characters, the rest is the text. Syntax errors are qvExceptions;
// anything else, and a run that does not end, is a fault.
#include <sstream>

#include "messages/qvException.h"
#include "parser/qvCustomParser.h"
#include "parser/qvParserUtils.h"
#include "parser/qvStreamLexer.h"
#include "qvFuzz.h"

namespace
{
const qvParserLookupTable kKeywords[] = {{"$GENERATE", 1}, {"$INCLUDE", 2}, {"$ORIGIN", 3}, {"$TTL", 4},
                                         {"IN", 5},        {"SOA", 6}};

// Takes eight option bytes: options, mode, then three pairs of a character and its flag. Nothing
// is caught here, so a qvException from any call leaves the loop and ends the whole run in the
// caller's handler.
void runLexer(qvFuzzData& ioData, const std::string& inText)
{
	const un8 theOptions = ioData.takeUn8();
	const un8 theMode = ioData.takeUn8();
	qvStreamLexer theLexer;
	theLexer.itsReturnEOL = (theOptions & 1) != 0;
	theLexer.itsReturnComments = (theOptions & 2) != 0;
	theLexer.itsCStyleComments = (theOptions & 4) != 0;
	theLexer.itsDecimalEscapes = (theOptions & 8) != 0;
	theLexer.itsStripQuotes = (theOptions & 16) != 0;
	if ((theOptions & 32) != 0)
		theLexer.itsQuoteChar = '\'';
	for (int i = 0; i < 3; ++i)
	{
		const un8 theChar = ioData.takeUn8();
		// The remainder 0, 1 or 2 becomes the single flag 1, 2 or 4; a byte of 5 gives 5 % 3 = 2
		// and so flag 4.
		theLexer.addCharFlags(theChar, static_cast<un8>(1u << (ioData.takeUn8() % 3)));
	}
	std::istringstream theStream(inText);
	// Both ways of feeding the lexer see the same text. The stream is declared outside the branch
	// because the loop below still reads from it.
	if ((theOptions & 64) != 0)
		theLexer.setInputStream(theStream);
	else
		theLexer.setInputStream(inText);

	// Every call either consumes input or ends it, so the count is bounded by the text length.
	const size_t theLimit = inText.size() * 2 + 16;
	// A text of 10 bytes allows 36 rounds, an empty one 16. Leaving by the count instead of the
	// return means that no end token came, which fails below.
	for (size_t theCalls = 0; theCalls < theLimit; ++theCalls)
	{
		int theToken;
		// Remainders 0 and 5 both take the default branch.
		switch (theMode % 6)
		{
		case 1:
			// In rounds 2, 5, 8 and so on the rest of a line is skipped first, so that skipping
			// and token reading alternate on one lexer state.
			if (theCalls % 3 == 2)
			{
				std::string theRest;
				theLexer.skipLine(theRest);
			}
			theToken = theLexer.nextToken();
			break;
		case 2:
			theLexer.eatWhiteSpaces();
			(void)theLexer.onlyWhiteSpacesLeftInCurrentLine();
			(void)theLexer.eatNextChar();
			theToken = theLexer.nextToken();
			break;
		case 3:
			theToken = theLexer.nextToken();
			if (theToken == kTokenWord)
			{
				(void)theLexer.tokenIsQuoted();
				if (theLexer.tokenIsInteger())
					(void)theLexer.tokenAsInteger();
				(void)qvCustomParser::lookupToken(theLexer.tokenAsString(), kKeywords,
				                                  sizeof(kKeywords) / sizeof(kKeywords[0]));
			}
			break;
		case 4:
			theToken = theLexer.nextToken();
			if (theToken != kTokenEOF)
				theLexer.checkWord();
			break;
		default:
			theToken = theLexer.nextToken();
			(void)theLexer.tokenToString(theToken);
			break;
		}
		(void)theLexer.tokenAsString();
		(void)theLexer.streamPos();
		if (theToken == kTokenEOF)
			return;
	}
	QV_FUZZ_CHECK(false, "the lexer did not reach the end of its input");
}

// Called outside the try block, so even a qvException from these readers leaves the target as a
// fault.
void runReaders(const std::string& inText)
{
	std::istringstream theLines(inText);
	std::string theLine;
	// At most one call more than the text has bytes, so an empty text still gets one call.
	for (size_t i = 0; i <= inText.size() && qvParserUtils::getLine(theLines, theLine, 64); ++i)
		QV_FUZZ_CHECK(theLine.size() <= 64, "line longer than the limit");
	std::istringstream theItems(inText);
	std::string theItem;
	for (size_t i = 0; i <= inText.size() && qvParserUtils::getNextItem(theItems, theItem); ++i)
	{
	}
	std::istringstream theProperties(inText);
	un32 theValue;
	std::string theWord;
	(void)qvParserUtils::getProperty(theProperties, "Size", '=', theValue, true);
	// A fresh stream, as the first lookup has moved the other one's position.
	std::istringstream theProperties2(inText);
	(void)qvParserUtils::getProperty(theProperties2, "Name", ':', theWord);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
	qvFuzzSetUp();
	qvFuzzData theData(inData, inSize);
	const un8 theWhich = theData.takeUn8();
	// A second view over bytes 1 to 9, so that the options cannot eat into the text, which starts
	// at byte 10. An input of 30 bytes gives 9 option bytes and 20 of text; one of 5 gives 4 and
	// an empty text; an empty input leaves the pointer where it is.
	qvFuzzData theOptions(inData + (inSize > 0 ? 1 : 0), inSize > 10 ? 9 : (inSize > 0 ? inSize - 1 : 0));
	const size_t theSkip = inSize > 10 ? 10 : inSize;
	const std::string theText(reinterpret_cast<const char*>(inData) + theSkip, inSize - theSkip);
	if ((theWhich & 1) == 0)
	{
		try
		{
			runLexer(theOptions, theText);
		}
		catch (const qvException&)
		{
		}
	}
	else
		runReaders(theText);
	return 0;
}
