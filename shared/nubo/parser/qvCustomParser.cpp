/*
 * Passes reading, position and error calls on to a lexer reached through one checked accessor, and
 * keeps the last two token kinds beside it. Setting a new input goes to the lexer first and then
 * through the virtual initialize, which drops the nested parser. The keyword search and the path
 * conversions are independent of the lexer. The path functions exist as static forms, and the
 * member forms supply the stored root and working directories.
 */
#include "parser/qvCustomParser.h"

#include "debug/qvInfoLog.h"
#include "messages/qvException.h"
#include "messages/qvStandardTexts.h"
#include "util/qvStream.h"
#include "util/qvStringUtils.h"

namespace
{
inline int upperChar(char inChar)
{
	// Going through unsigned char keeps bytes above 127 positive, so the sort order does not
	// depend on the signedness of char.
	const int theChar = static_cast<unsigned char>(inChar);
	return (theChar >= 'a' && theChar <= 'z') ? theChar - 'a' + 'A' : theChar;
}

std::string withoutTrailingSeparator(const std::string& inDirectory)
{
	std::string theDirectory = inDirectory;
	// All trailing slashes go, so "/" becomes empty, which the path functions below treat as no
	// directory.
	while (!theDirectory.empty() && theDirectory.back() == '/')
		theDirectory.pop_back();
	return theDirectory;
}

// True when the path is the directory or lies below it: a prefix that ends inside a name does not count.
bool isInDirectory(const std::string& inPath, const std::string& inDirectory, bool inCaseSensitive)
{
	// The prefix test comes first, so the index is read only when the path is longer than the
	// directory. With directory "/etc/a", "/etc/a/b" passes and "/etc/ab" does not.
	return qvStringUtils::startsWith(inPath, inDirectory, inCaseSensitive) &&
	       (inPath.size() == inDirectory.size() || inPath[inDirectory.size()] == '/');
}
}

// A pure virtual destructor still needs a body, because every derived destructor calls it.
qvCustomParser::~qvCustomParser() = default;

qvCustomStreamLexer& qvCustomParser::lexer() const
{
	qvAssert(itsLexerPtr != nullptr);
	// The check is repeated as a throw so that a null lexer is not dereferenced when execution
	// continues after the assertion.
	if (itsLexerPtr == nullptr)
		throw qvException(qvStandardTexts::makeInternalErrorAt(__FILE__, __LINE__));
	return *itsLexerPtr;
}

std::string qvCustomParser::currentFilename() const
{
	return lexer().itsFileName;
}

un32 qvCustomParser::currentLine() const
{
	return lexer().itsLineNumber;
}

un32 qvCustomParser::currentPos() const
{
	const qvCustomStreamLexer& theLexer = lexer();
	return static_cast<un32>(theLexer.itsCurrentPos - theLexer.bufferStart());
}

bool qvCustomParser::setInputFile(const std::string& inPath)
{
	const bool theOpened = lexer().setInputFile(inPath);
	// Runs even when the open failed, so a nested parser from the earlier input is dropped either
	// way.
	initialize();
	return theOpened;
}

void qvCustomParser::setInputStream(std::istream& inStream, const std::string& inFileName)
{
	lexer().setStream(&inStream, inFileName, false);
	initialize();
}

void qvCustomParser::initialize()
{
	itsIncludeParser.reset();
}

int qvCustomParser::nextToken()
{
	qvCustomStreamLexer& theLexer = lexer();
	// Saved before the lexer runs: if it throws, the current token is unchanged and the previous
	// one equals it.
	itsPreviousToken = itsCurrentToken;
	itsCurrentToken = theLexer.nextToken();
	return itsCurrentToken;
}

const char* qvCustomParser::tokenAsString()
{
	return lexer().tokenAsString();
}

std::streamoff qvCustomParser::streamPos() const
{
	return lexer().streamPos();
}

std::streamoff qvCustomParser::streamSize() const
{
	return lexer().streamSize();
}

void qvCustomParser::parserError(un16 inCode, const char* inTemplate, const std::string& inExpected)
{
	// This function is declared noreturn, so lexerError must leave by throwing.
	lexer().lexerError(inCode, inTemplate, inExpected);
}

void qvCustomParser::parserError(un16 inCode, const char* inTemplate, int inExpectedToken)
{
	lexer().lexerError(inCode, inTemplate, inExpectedToken);
}

// ---- Keyword tables ----

int qvCustomParser::strUpperCompare(const char* inA, const char* inB)
{
	for (;; ++inA, ++inB)
	{
		const int theA = upperChar(*inA);
		const int theB = upperChar(*inB);
		// Equal characters that are zero mean both texts ended, giving 0. A shorter text sorts
		// first: "ab" against "ABC" gives 0 - 'C', which is negative.
		if (theA != theB || theA == 0)
			return theA - theB;
	}
}

const qvParserLookupTable* qvCustomParser::lookupToken(const char* inKey, const qvParserLookupTable* inTable,
                                                       int inCount)
{
	if (inKey == nullptr || inTable == nullptr)
		return nullptr;
	int theLow = 0;
	// A count of zero makes this -1, so the loop is skipped and the result is null.
	int theHigh = inCount - 1;
	while (theLow <= theHigh)
	{
		const int theMiddle = theLow + (theHigh - theLow) / 2;
		const int theOrder = strUpperCompare(inKey, inTable[theMiddle].itsName);
		if (theOrder == 0)
			return &inTable[theMiddle];
		if (theOrder < 0)
			theHigh = theMiddle - 1;
		else
			theLow = theMiddle + 1;
	}
	return nullptr;
}

// ---- Directories ----

void qvCustomParser::setRootDirectory(const std::string& inDirectory)
{
	itsRootDirectory = withoutTrailingSeparator(inDirectory);
}

void qvCustomParser::setWorkingDirectory(const std::string& inDirectory)
{
	itsWorkingDirectory = withoutTrailingSeparator(inDirectory);
}

std::string qvCustomParser::getAbsoluteFilePath(const std::string& inPath, const std::string& inRoot,
                                                const std::string& inWorking)
{
	std::string theResult = inPath;
	if (!qvStream::fileNameQualified(theResult))
		theResult = qvStream::addPath(inWorking, theResult);
	const std::string theRoot = withoutTrailingSeparator(inRoot);
	// The path is tested for being absolute again, since joining to an empty working directory may
	// leave it relative. A path already inside the root is kept, so the root is not added twice.
	if (!theRoot.empty() && qvStream::fileNameQualified(theResult) && !isInDirectory(theResult, theRoot, false))
		theResult = qvStream::addRootDirectory(inRoot, theResult);
	return theResult;
}

std::string qvCustomParser::getAbsoluteFilePath(const std::string& inPath) const
{
	return getAbsoluteFilePath(inPath, itsRootDirectory, itsWorkingDirectory);
}

std::string qvCustomParser::getRelativeFilePath(const std::string& inPath, const std::string& inRoot,
                                                const std::string& inWorking)
{
	std::string theResult = inPath;
	const std::string theRoot = withoutTrailingSeparator(inRoot);
	// With root "/jail" and working directory "/etc", "/jail/etc/a.db" becomes "/etc/a.db" here
	// and "a.db" below. The working directory is therefore matched as seen from the root, and with
	// case respected, unlike the root.
	if (!theRoot.empty() && isInDirectory(theResult, theRoot, false))
		theResult.erase(0, theRoot.size()); // the '/' after the root stays
	const std::string theWorking = withoutTrailingSeparator(inWorking);
	if (!theWorking.empty() && isInDirectory(theResult, theWorking, true))
	{
		// What is left starts with the separating slash, which is removed too; a path equal to the
		// working directory becomes empty.
		theResult.erase(0, theWorking.size());
		if (!theResult.empty())
			theResult.erase(0, 1);
	}
	return theResult;
}

std::string qvCustomParser::getRelativeFilePath(const std::string& inPath) const
{
	return getRelativeFilePath(inPath, itsRootDirectory, itsWorkingDirectory);
}
