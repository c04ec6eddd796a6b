// Properties texts, property lists and preference files. A text that reads must write a text that
// reads back to the same set, and a preference file must read exactly as its text does.
#include <cstdio>
#include <fstream>
#include <list>
#include <sstream>
#include <unistd.h>

#include "messages/qvException.h"
#include "qvFuzz.h"
#include "util/qvPreferences.h"
#include "util/qvProperties.h"

namespace
{
// The text form keeps a key only when it is made of key characters, and writes a value's "&#x"
// references unchanged (they are read back decoded) and its NUL bytes as references that read back
// as nothing: only sets without such entries must come back unchanged.
bool survivesTextForm(const qvProperties& inProperties)
{
	std::vector<std::string> theKeys;
	inProperties.keys(theKeys);
	for (const auto& theKey : theKeys)
	{
		if (theKey.empty())
			return false;
		for (const char theChar : theKey)
			if (!qvStringUtils::isAlphaNum(static_cast<un8>(theChar)) && theChar != '-' && theChar != '.' &&
			    theChar != ':' && theChar != '_')
				return false;
		const std::string& theValue = inProperties.getString(theKey);
		if (theValue.find("&#x") != std::string::npos || theValue.find('\0') != std::string::npos)
			return false;
	}
	return true;
}

void checkProperties(const std::string& inText, un8 inFlags)
{
	qvProperties theProperties;
	const bool theRead = theProperties.read(inText);
	std::vector<std::string> theKeys;
	theProperties.keys(theKeys);
	for (const auto& theKey : theKeys)
	{
		int theInt;
		un32 theUn32;
		bool theBool;
		std::vector<std::string> theParts;
		(void)theProperties.getInt32(theKey, theInt);
		(void)theProperties.getUn32Def(theKey, 5, 1, 10);
		(void)theProperties.getUn32(theKey, theUn32);
		(void)theProperties.getBool(theKey, theBool);
		(void)theProperties.getYesNoDef(theKey, true);
		(void)theProperties.getStringVector(theKey, theParts, ',');
		qvProperties theSub;
		(void)theProperties.getSubProperties(theKey, theSub, (inFlags & 1) != 0);
	}
	if (!theRead || !survivesTextForm(theProperties))
		return;
	for (const bool theNewlines : {false, true})
	{
		std::string theWritten;
		QV_FUZZ_CHECK(theProperties.write(theWritten, theNewlines), inText);
		qvProperties theAgain;
		QV_FUZZ_CHECK(theAgain.read(theWritten) && theAgain == theProperties, inText + "\n-> " + theWritten);
	}
}

void checkTabText(const std::string& inText, char inSeparator)
{
	qvProperties theProperties;
	theProperties.assign(inText, true, inSeparator);
	const qvProperties theTab(inText);
	std::string theWritten;
	if (theProperties.write(theWritten, false) && survivesTextForm(theProperties))
	{
		qvProperties theAgain;
		QV_FUZZ_CHECK(theAgain.read(theWritten) && theAgain == theProperties, theWritten);
	}
}

void checkList(const std::string& inText)
{
	std::istringstream theStream(inText);
	std::list<qvProperties> theList;
	if (!readPropertiesList(theStream, theList))
		return;
	for (const auto& theSet : theList)
		if (!survivesTextForm(theSet))
			return;
	std::ostringstream theOut;
	QV_FUZZ_CHECK(writePropertiesList(theOut, theList, true), inText);
	std::istringstream theBack(theOut.str());
	std::list<qvProperties> theAgain;
	QV_FUZZ_CHECK(readPropertiesList(theBack, theAgain) && theAgain == theList, inText + "\n-> " + theOut.str());
}

// One preference file per process, rewritten for every input.
const std::string& preferenceFile()
{
	static const std::string sPath = [] {
		const char* theDir = std::getenv("TMPDIR");
		return std::string(theDir != nullptr && *theDir != '\0' ? theDir : "/tmp") + "/qvfuzz-preferences-" +
		       std::to_string(::getpid()) + ".cfg";
	}();
	static const bool sCleanUp = [] {
		std::atexit([] { std::remove(sPath.c_str()); });
		return true;
	}();
	(void)sCleanUp;
	return sPath;
}

void checkPreferences(const std::string& inText)
{
	{
		std::ofstream theFile(preferenceFile(), std::ios::binary | std::ios::trunc);
		theFile << inText;
	}
	qvPreferences thePreferences(false, false);
	thePreferences.setFileName(preferenceFile());
	qvProperties theExpected;
	const bool theTextReads = theExpected.read(inText);
	const bool theFileReads = thePreferences.read();
	QV_FUZZ_CHECK(theFileReads == theTextReads, inText);
	if (!theFileReads)
		return;
	qvProperties theRead;
	(void)thePreferences.getProperties(theRead);
	QV_FUZZ_CHECK(theRead == theExpected, inText);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
	qvFuzzSetUp();
	qvFuzzData theData(inData, inSize);
	const un8 theWhich = theData.takeUn8();
	const un8 theParameter = theData.takeUn8();
	const std::string theText = theData.takeRest();
	try
	{
		switch (theWhich % 4)
		{
		case 0:
			checkProperties(theText, theParameter);
			break;
		case 1:
			checkTabText(theText, static_cast<char>(theParameter));
			break;
		case 2:
			checkList(theText);
			break;
		default:
			checkPreferences(theText);
			break;
		}
	}
	catch (const qvException&)
	{
	}
	return 0;
}
