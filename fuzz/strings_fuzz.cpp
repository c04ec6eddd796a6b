// The string utilities that read outside text: strict numbers and booleans, splitting, quoting and
// unescaping, hexadecimal texts, in-place replacing and DNS name forms. The first byte picks the
// operation; a number that parses must come back unchanged through its text form.
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "messages/qvException.h"
#include "qvFuzz.h"
#include "util/qvStringUtils.h"

namespace
{
// The parsers get c_str(), so they see the text only up to its first NUL; the throwing strToUn8
// further down is the exception and gets the whole string. Results cast to void are not judged:
// those calls run only so that a crash or an unexpected exception shows.
void checkNumbers(const std::string& inText)
{
	const char* const theText = inText.c_str();
	int64 theInt64 = 0;
	// Values are compared, not texts, so an accepted spelling need not be the one the formatter
	// writes back.
	if (qvStringUtils::strToInt64(theText, theInt64))
	{
		int64 theAgain = 0;
		QV_FUZZ_CHECK(qvStringUtils::strToInt64(qvStringUtils::int64ToStr(theInt64).c_str(), theAgain) &&
		                  theAgain == theInt64,
		              inText);
	}
	int32 theInt32 = 0;
	if (qvStringUtils::strToInt32(theText, theInt32))
	{
		int32 theAgain = 0;
		QV_FUZZ_CHECK(qvStringUtils::strToInt32(qvStringUtils::int32ToStr(theInt32).c_str(), theAgain) &&
		                  theAgain == theInt32,
		              inText);
		// The longest int32 text, -2147483648, takes 11 characters and a NUL, which fits in 16.
		char theBuffer[16];
		const int theLength = qvStringUtils::int32ToBuf(theInt32, theBuffer);
		// The sign is tested first, because a negative length cast to size_t would become a huge
		// string length.
		QV_FUZZ_CHECK(theLength > 0 && std::string(theBuffer, static_cast<size_t>(theLength)) ==
		                                   qvStringUtils::int32ToStr(theInt32),
		              inText);
	}
	for (const int theBase : {0, 8, 10, 16, 36})
	{
		un64 theUn64 = 0;
		(void)qvStringUtils::strToUn64(theText, theUn64, theBase);
	}
	un32 theUn32 = 0;
	if (qvStringUtils::strToUn32(theText, theUn32))
	{
		un32 theAgain = 0;
		QV_FUZZ_CHECK(qvStringUtils::strToUn32(qvStringUtils::un32ToStr(theUn32).c_str(), theAgain) &&
		                  theAgain == theUn32,
		              inText);
		// Both formatters share this buffer: 4294967295 needs ten decimal digits, and any un32 at
		// most eight hexadecimal ones.
		char theBuffer[16];
		(void)qvStringUtils::un32ToBuf(theUn32, theBuffer);
		(void)qvStringUtils::un32ToHexBuf(theUn32, theBuffer);
	}
	un16 theUn16 = 0;
	(void)qvStringUtils::strToUn16(theText, theUn16);
	un8 theUn8 = 0;
	(void)qvStringUtils::strToUn8(theText, theUn8);
	double theDouble = 0;
	(void)qvStringUtils::strToDouble(theText, theDouble);
	bool theBool = false;
	(void)qvStringUtils::strToBool(theText, theBool);
	(void)qvStringUtils::strToUn64Def(theText, 7);
	(void)qvStringUtils::strToInt32Def(theText, 7);
	(void)qvStringUtils::strToDoubleDef(theText, 7);
	(void)qvStringUtils::strToBoolDef(theText, true);
	// The throwing forms: a refused text is std::invalid_argument, nothing else.
	try
	{
		(void)qvStringUtils::strToInt32(theText);
	}
	catch (const std::invalid_argument&)
	{
	}
	// Each throwing call has its own try block, so that one refusal does not skip the calls after
	// it.
	try
	{
		(void)qvStringUtils::strToDouble(theText);
	}
	catch (const std::invalid_argument&)
	{
	}
	try
	{
		(void)qvStringUtils::strToUn8(inText);
	}
	catch (const std::invalid_argument&)
	{
	}
	(void)qvStringUtils::isDigits(theText);
	(void)qvStringUtils::isHexDigits(theText);
}

// One count byte steers several arguments. With inCount 5 the flag is true and the limit 2, the
// string separator is 3 characters long, the pieces have length 6, column 5 is asked for and the
// flag of removeDuplicates is false. The 1 + in the separator and piece lengths keeps both from
// being zero.
void checkSplitting(const std::string& inText, char inSeparator, un8 inCount)
{
	std::vector<std::string> theVector;
	(void)qvStringUtils::strToStrVector(inText, theVector, inSeparator, (inCount & 1) != 0, inCount >> 1);
	std::vector<std::string> theVector2;
	(void)qvStringUtils::strToStrVector(inText, theVector2, std::string(1 + inCount % 3, inSeparator));
	const auto theParts = qvStringUtils::split(inText, inSeparator);
	(void)qvStringUtils::strVectorToStr(theParts, inSeparator);
	(void)qvStringUtils::split(inText);
	std::vector<std::string> theWords;
	// Only qvException counts as a refusal here; any other type leaves the function and ends the
	// run.
	try
	{
		(void)qvStringUtils::strToStrVectorWhitespace(inText, theWords);
	}
	catch (const qvException&)
	{
	}
	(void)qvStringUtils::splitStrToVector(inText, 1 + inCount % 7);
	std::list<std::string> theList;
	(void)qvStringUtils::strToStrList(inText, theList, inSeparator);
	std::set<std::string> theSet;
	(void)qvStringUtils::strToStrSet(inText, theSet, inSeparator);
	std::vector<un32> theNumbers;
	// The numbers are formatted only after a successful parse, so nothing here depends on what a
	// failed one leaves in the vector.
	if (qvStringUtils::strToUn32Vector(inText, theNumbers, inSeparator))
		(void)qvStringUtils::un32VectorToStr(theNumbers, inSeparator);
	std::vector<int32> theSigned;
	if (qvStringUtils::strToInt32Vector(inText, theSigned, inSeparator))
		(void)qvStringUtils::int32VectorToStr(theSigned, inSeparator);
	std::set<un32> theNumberSet;
	(void)qvStringUtils::strToUn32Set(inText, theNumberSet, inSeparator);
	std::string theBefore, theAfter;
	(void)qvStringUtils::splitStr(inText, theBefore, theAfter, inSeparator, (inCount & 1) != 0, inCount >> 1);
	(void)qvStringUtils::column(inText, inCount, inSeparator);
	(void)qvStringUtils::clipFromFront(inText, inSeparator);
	std::vector<std::string> theCopy = theParts;
	(void)qvStringUtils::removeDuplicates(theCopy, (inCount & 2) != 0);
}

// inOther serves in turn as character set, pattern and replacement, and its size as the truncation
// length, so one input reaches many combinations.
void checkQuoting(const std::string& inText, const std::string& inOther)
{
	(void)qvStringUtils::isQuotedString(inText);
	(void)qvStringUtils::unQuoteString(inText);
	const std::string theQuoted = qvStringUtils::quoteString(inText);
	// This must hold for every text, including an empty one and one that already contains quotes.
	QV_FUZZ_CHECK(qvStringUtils::isQuotedString(theQuoted), inText);
	(void)qvStringUtils::unBraceString(inText);
	(void)qvStringUtils::unescapeQuote(inText);
	(void)qvStringUtils::unescapeQuote(qvStringUtils::escapeQuote(inText));
	(void)qvStringUtils::addSlashes(inText, inOther);
	(void)qvStringUtils::unescapeOctals(inText);
	(void)qvStringUtils::makePrintable(inText.c_str());
	(void)qvStringUtils::truncate(inText, static_cast<un32>(inOther.size()), "...");
	(void)qvStringUtils::stringCompareAsNumbers(inText.c_str(), inOther.c_str());
	(void)qvStringUtils::strpos(inText, inOther, 0, false);
	for (int theOperator = 0; theOperator <= 4; ++theOperator)
		(void)qvStringUtils::matchString(inText, inOther,
		                                 static_cast<qvStringUtils::matchOperator>(theOperator));
	// The flag follows the operator's parity: 1 and 3 run with true, 0, 2 and 4 with false, so no
	// operator is tried with both.
	for (int theOperator = 0; theOperator <= 4; ++theOperator)
		(void)qvStringUtils::replaceMatchedString(inText, inOther, "<>",
		                                          static_cast<qvStringUtils::matchOperator>(theOperator),
		                                          (theOperator & 1) != 0);
	(void)qvStringUtils::findInBlock(inText.data(), inText.size(), inOther.data(), inOther.size(),
	                                 inOther.size() % 5, (inText.size() & 1) != 0);
	std::string theText = inText;
	(void)qvStringUtils::strip(theText);
	(void)qvStringUtils::trim(theText, ' ');
	// The replacement starts with the very character being replaced, so the inserted text contains
	// the parameter again.
	if (!inOther.empty())
		(void)qvStringUtils::replaceParam(theText, inOther[0], inOther);
}

void checkReplacing(const std::string& inText, const std::string& inFrom, const std::string& inTo, un8 inRoom)
{
	(void)qvStringUtils::replaceString(inText, inFrom, inTo, (inRoom & 1) != 0);
	// The buffer forms on exactly the capacity they are told, so that a write past it is seen.
	const std::string theText = inText.substr(0, std::strlen(inText.c_str()));
	// Text, NUL and 0 to 31 spare bytes: 5 characters with inRoom 35 give 5 + 1 + 3 = 9. The low
	// bits of inRoom also set the flags, so room and flags vary together.
	const size_t theCapacity = theText.size() + 1 + inRoom % 32;
	std::unique_ptr<char[]> theBuffer(new char[theCapacity]);
	std::memcpy(theBuffer.get(), theText.c_str(), theText.size() + 1);
	// An empty pattern is kept from the buffer form only; the string form above and the block form
	// below do receive it.
	if (!inFrom.empty())
	{
		(void)qvStringUtils::replaceString(theBuffer.get(), inFrom.c_str(), inTo.c_str(), (inRoom & 1) != 0,
		                                   theCapacity);
		// The search is bounded by the capacity, since strlen would run past the allocation if the
		// NUL were lost.
		QV_FUZZ_CHECK(std::memchr(theBuffer.get(), 0, theCapacity) != nullptr, "no NUL inside the capacity");
	}
	// A fresh copy, because the call above may have changed theBuffer.
	std::unique_ptr<char[]> theBlock(new char[theCapacity]);
	std::memcpy(theBlock.get(), theText.c_str(), theText.size() + 1);
	// The block form works by lengths and is told one byte less than was allocated, 8 of 9 in the
	// example above.
	const size_t theLength = qvStringUtils::replaceInBlock(theBlock.get(), theText.size(), theCapacity - 1,
	                                                       inFrom.data(), inFrom.size(), inTo.data(), inTo.size(),
	                                                       (inRoom & 2) != 0);
	QV_FUZZ_CHECK(theLength <= theCapacity - 1, "block longer than its room");
}

void checkEncodings(const std::string& inText, un8 inFormat)
{
	// Two digits make one byte, and the extra one covers an odd digit: 5 characters give room for
	// 3.
	std::unique_ptr<un8[]> theBytes(new un8[inText.size() / 2 + 1]);
	un32 theCount = 0;
	(void)qvStringUtils::hexStrToBuf(theBytes.get(), theCount, inText, (inFormat & 1) != 0);
	std::string theAscii;
	if (qvStringUtils::hexStringToAscii(inText, theAscii))
		(void)qvStringUtils::asciiStringToHex(theAscii, true);
	std::string theHex;
	qvStringUtils::bufToHexStr(theHex, reinterpret_cast<const un8*>(inText.data()), static_cast<un32>(inText.size()),
	                           ":", true);
	un32 theBack = 0;
	std::unique_ptr<un8[]> theBackBytes(new un8[inText.size() + 1]);
	// Bytes 41 42 become a text such as 41:42, lose the colons and must decode to the same two
	// bytes. The count is compared before memcmp, which would otherwise read past inText if too
	// many bytes came back. Empty input must succeed too, with a count of 0.
	QV_FUZZ_CHECK(qvStringUtils::hexStrToBuf(theBackBytes.get(), theBack, qvStringUtils::replaceString(theHex, ":", "", true),
	                                         false) &&
	                  theBack == inText.size() && std::memcmp(theBackBytes.get(), inText.data(), theBack) == 0,
	              "hexadecimal text does not give the bytes back");
	try
	{
		(void)qvStringUtils::strToWstr(inText);
	}
	catch (const std::invalid_argument&)
	{
	}
	(void)qvStringUtils::convertLineEndingsConst(inText, inFormat % 4, (inFormat & 4) != 0);
	(void)qvStringUtils::qualifyName(inText, "example.com.");
	(void)qvStringUtils::unQualifyName(inText);
	(void)qvStringUtils::getParentDomainName(inText);
	(void)qvStringUtils::isLegalURLPartString(inText);
}
}

// The order of the take calls is the input format; changing it gives saved inputs another meaning.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
	qvFuzzSetUp();
	qvFuzzData theData(inData, inSize);
	const un8 theWhich = theData.takeUn8();
	const un8 theParameter = theData.takeUn8();
	// The divisor must match the number of cases: a first byte of 7 selects 2, the quoting checks,
	// and remainder 4 falls to default.
	switch (theWhich % 5)
	{
	case 0:
		checkNumbers(theData.takeRest());
		break;
	case 1:
	{
		// Taken in its own statement because C++ does not fix the order in which arguments are
		// evaluated; the cases below do the same with takeText before takeRest.
		const un8 theCount = theData.takeUn8();
		checkSplitting(theData.takeRest(), static_cast<char>(theParameter), theCount);
		break;
	}
	case 2:
	{
		const std::string theText = theData.takeText();
		checkQuoting(theText, theData.takeRest());
		break;
	}
	case 3:
	{
		const std::string theText = theData.takeText();
		const std::string theFrom = theData.takeText();
		checkReplacing(theText, theFrom, theData.takeRest(), theParameter);
		break;
	}
	default:
		checkEncodings(theData.takeRest(), theParameter);
		break;
	}
	return 0;
}
