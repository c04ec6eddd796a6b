// Script lines of qvcmd: the command-line text split into commands as the loop splits it, each line
// read as the loop reads it (at most one buffer), its first word taken off, and the rest through the
// argument parser, the one-word readers, getNextWord and the converters of single arguments.
// Only qvException may leave them (2049, 1793 for getNextWord); every reader must move on through
// its input, and what the parser accepts must satisfy the counts and the item names it checked.
// Each distinct line of an input is read once, each distinct word converted once: a repeat reads
// the same way.
#include <istream>
#include <limits>
#include <set>
#include <sstream>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "messages/qvException.h"
#include "qvFlavour.h"
#include "qvFuzz.h"
#include "skins/xwApplicationSkin.h"
#include "util/qvStringUtils.h"
#include "xwCmdlineParser.h"

namespace
{
struct cmdlineArgumentForm
{
	un32 required;
	un32 maximum;
	const char* names;
	std::set<std::string> allowed;
};

const cmdlineArgumentForm kCmdlineArgumentForms[] = {
    {1, 1, "name|comment,sc", {"name", "comment", "sc"}},
    {0, 3, "|sc", {"sc"}},
    {2, 4, "|c,sc", {"c", "sc"}},
    {0, 0xFFFFFFFF, "", {}},
    {1, 2, "zone,view|ttl", {"zone", "view", "ttl"}},
};

template <class Call>
void expectArgumentErrorsOnly(Call inCall, un16 inCode, const std::string& inLine)
{
	try
	{
		inCall();
	}
	catch (const qvException& inError)
	{
		QV_FUZZ_CHECK(inError.code() == inCode, inLine + " -> " + inError.what());
	}
	catch (const std::exception& inError)
	{
		qvFuzzFailed(__FILE__, __LINE__, "only qvException", inLine + " -> " + inError.what());
	}
}

// The words one input has given the converters already: a word converts the same way on every
// line, and an error thrown costs more than the rest of the run. The subnet reader also takes the
// choice of IPv4 only, so its words are kept with what each choice gave: a range refused without
// that choice is refused with it, and one taken with it is taken without it, the same way.
struct convertedWords
{
	enum : un8
	{
		kTriedAny = 1,
		kTriedIPv4Only = 2,
		kRefusedAny = 4,
		kTakenIPv4Only = 8
	};
	std::unordered_set<std::string> itsWords;
	std::unordered_map<std::string, un8> itsSubnetWords;

	bool subnetToTry(const std::string& inWord, bool inIPv4Only)
	{
		const un8 theSeen = itsSubnetWords[inWord];
		const auto theHas = [theSeen](un8 inBits) { return (theSeen & inBits) == inBits; };
		if (inIPv4Only)
			return !theHas(kTriedIPv4Only) && !theHas(kTriedAny | kRefusedAny);
		return !theHas(kTriedAny) && !theHas(kTriedIPv4Only | kTakenIPv4Only);
	}

	void subnetTried(const std::string& inWord, bool inIPv4Only, bool inTaken)
	{
		un8& theSeen = itsSubnetWords[inWord];
		if (inIPv4Only)
			theSeen |= kTriedIPv4Only | (inTaken ? kTakenIPv4Only : 0);
		else
			theSeen |= kTriedAny | (inTaken ? 0 : kRefusedAny);
	}
};

void parseArguments(const std::string& inRest, const std::string& inLine, size_t inPick, convertedWords& ioConverted)
{
	const cmdlineArgumentForm& theForm =
	    kCmdlineArgumentForms[inPick % (sizeof kCmdlineArgumentForms / sizeof kCmdlineArgumentForms[0])];
	xwCmdlineParser::argVector theArgs;
	xwCmdlineParser::itemMap theItems;
	bool theAccepted = false;
	expectArgumentErrorsOnly(
	    [&] {
		    xwCmdlineParser::parse(inRest, theForm.required, theForm.maximum,
		                           theForm.names, theArgs, theItems);
		    theAccepted = true;
	    },
	    xwCmdlineParser::kArgumentError, inLine);
	if (theAccepted)
	{
		QV_FUZZ_CHECK(theArgs.size() >= theForm.required && theArgs.size() <= theForm.maximum,
		              inLine);
		for (const std::string& theArg : theArgs)
			QV_FUZZ_CHECK(!theArg.empty(), inLine);
		for (const auto& theItem : theItems)
			QV_FUZZ_CHECK(theForm.allowed.count(theItem.first) == 1 &&
			                  theItem.first == qvStringUtils::lowercase(theItem.first),
			              inLine + " item " + theItem.first);
	}

	// The converters, on every word the line holds. A line the form accepted without items holds
	// the words the form read: a second reading would give the same. One it accepted with items
	// holds an item, which the reading of words (no item names) refuses. The form without item
	// names or counts is that reading itself, so what it refused holds no words either.
	const bool theWordsForm =
	    theForm.required == 0 && theForm.maximum == 0xFFFFFFFF && *theForm.names == '\0';
	xwCmdlineParser::argVector theWords;
	if (theAccepted && theItems.empty())
		theWords = theArgs;
	else if (!theAccepted && !theWordsForm)
		try
		{
			xwCmdlineParser::parse(inRest, 0, 0xFFFFFFFF, theWords);
		}
		catch (const qvException&)
		{
			theWords.clear();
		}
	for (const std::string& theWord : theWords)
	{
		const bool theIPv4Only = (inPick & 1) != 0;
		if (ioConverted.subnetToTry(theWord, theIPv4Only))
		{
			bool theTaken = false;
			expectArgumentErrorsOnly(
			    [&] {
				    qvIPv6 theFirst;
				    un16 theLength = 0;
				    xwCmdlineParser::argAsSubnet(theWord, theFirst, theLength, theIPv4Only);
				    QV_FUZZ_CHECK(theLength <= 129, theWord);
				    theTaken = true;
			    },
			    xwCmdlineParser::kArgumentError, inLine);
			ioConverted.subnetTried(theWord, theIPv4Only, theTaken);
		}
		if (!ioConverted.itsWords.insert(theWord).second)
			continue;
		expectArgumentErrorsOnly(
		    [&] {
			    const std::string theServer = xwCmdlineParser::argAsServerNameOrIP(theWord);
			    // Unchanged, or the word with one '.' put in.
			    QV_FUZZ_CHECK(theServer == theWord || (theServer.size() == theWord.size() + 1 &&
			                                           theServer.find('.') != std::string::npos),
			                  theWord + " -> " + theServer);
		    },
		    xwCmdlineParser::kArgumentError, inLine);
		expectArgumentErrorsOnly([&] { xwCmdlineParser::argAsIP(theWord); }, xwCmdlineParser::kArgumentError, inLine);
		expectArgumentErrorsOnly([&] { xwCmdlineParser::argAsDate(theWord, qvDate::format_auto); },
		                         xwCmdlineParser::kArgumentError, inLine);
	}
	xwCmdlineParser::extractOption("-d", theWords);
}

// A stream over a new text, its state cleared: one stream serves every reader of an input, since
// making a stream costs more than most lines take to read.
std::istringstream& over(std::istringstream& ioStream, const std::string& inText)
{
	ioStream.str(inText);
	ioStream.clear();
	return ioStream;
}

void readOneWordReaders(const std::string& inRest, const std::string& inLine, std::istringstream& ioStream)
{
	// getNextWord moves on with every call until the line is used up.
	std::istringstream& theWords = over(ioStream, inRest);
	for (size_t theCalls = 0;; ++theCalls)
	{
		QV_FUZZ_CHECK(theCalls <= inRest.size() + 1, inLine);
		const std::streampos theBefore = theWords.tellg();
		std::string theWord;
		bool theOpenQuote = false;
		try
		{
			theWord = xwApplicationSkin::getNextWord(theWords);
		}
		catch (const qvException& inError)
		{
			QV_FUZZ_CHECK(inError.code() == 1793, inLine);
			theOpenQuote = true;
		}
		if (theOpenQuote || theWords.peek() == std::char_traits<char>::eof())
			break;
		QV_FUZZ_CHECK(theWords.tellg() > theBefore || !theWord.empty(), inLine);
	}

	std::istringstream& theItems = over(ioStream, inRest);
	for (size_t theCalls = 0; theItems.peek() != std::char_traits<char>::eof(); ++theCalls)
	{
		QV_FUZZ_CHECK(theCalls <= inRest.size() + 1, inLine);
		std::string theName;
		std::string theValue;
		if (!xwCmdlineParser::parseItem(theItems, theName))
			break;
		if (!xwCmdlineParser::parseItemValue(theItems, theName, theValue) &&
		    theItems.peek() == '=' && theName.empty())
			theItems.get();
	}

	std::istringstream& theVector = over(ioStream, inRest);
	std::string theName;
	std::string theValue;
	if (xwCmdlineParser::parseSaveCommentOrItemVector(theVector, theName, theValue))
		QV_FUZZ_CHECK(theName == qvStringUtils::lowercase(theName), inLine);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
	qvFuzzSetUp();
	static const bool sClient = (qvSetLibraryFlavour(qvLibraryFlavour::client), true);
	(void)sClient;

	const std::string theCommands(reinterpret_cast<const char*>(inData), inSize);
	const std::string theLines = xwApplicationSkin::splitCommands(theCommands);
	QV_FUZZ_CHECK(theLines.size() == theCommands.size(), theCommands);
	bool theQuoted = false;
	for (size_t i = 0; i < theLines.size(); ++i)
	{
		if (theLines[i] == '"')
			theQuoted = !theQuoted;
		QV_FUZZ_CHECK(theQuoted || theLines[i] == ';' ? theLines[i] == theCommands[i]
		                                              : theLines[i] == theCommands[i] || theCommands[i] == ';',
		              theCommands);
		QV_FUZZ_CHECK(theQuoted || theLines[i] != ';', theCommands);
	}

	// The lines as the loop reads them: one buffer each; an over-long line is not run, its rest up
	// to the line end is skipped and the source goes on. As in the loop, the buffer is not cleared
	// between lines: getline ends what it stores with a 0.
	std::istringstream theSource(theLines);
	char theBuffer[xwApplicationSkin::kLineBufferSize];
	convertedWords theConverted;
	// A line met before in the input reads as it read then: only new lines go through the readers.
	std::unordered_set<std::string> theReadLines;
	std::istringstream theStream;
	for (size_t theLineNumber = 0; theLineNumber <= theLines.size(); ++theLineNumber)
	{
		theSource.getline(theBuffer, xwApplicationSkin::kLineBufferSize);
		if (theSource.fail() && !theSource.eof())
		{
			theSource.clear();
			theSource.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
			if (!theSource.good())
				break;
			continue;
		}
		const std::string theLine = theBuffer;
		QV_FUZZ_CHECK(theLine.size() < xwApplicationSkin::kLineBufferSize, theCommands);
		if (!theReadLines.insert(theLine).second)
		{
			if (!theSource.good())
				break;
			continue;
		}
		size_t theStart = 0;
		while (theStart < theLine.size() && (theLine[theStart] == ' ' || theLine[theStart] == '\t'))
			++theStart;
		size_t theEnd = theStart;
		while (theEnd < theLine.size() && theLine[theEnd] != ' ' && theLine[theEnd] != '\t')
			++theEnd;
		const std::string theWord = theLine.substr(theStart, theEnd - theStart);
		const std::string theRest = theLine.substr(theEnd);
		parseArguments(theRest, theLine, theWord.size(), theConverted);
		readOneWordReaders(theRest, theLine, theStream);
		if (!theSource.good())
			break;
	}
	return 0;
}
