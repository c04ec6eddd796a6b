/*
 * Generates, parses, prints, compares and transfers GUIDs held as one 32-bit part, two 16-bit
 * parts and eight bytes. Text and wire form both run through the parts in that order. A
 * default-constructed object is all zero; isEmpty compares with it, clear assigns it, and a text
 * that fails to parse leaves it.
 */
#include "datastruct/qvGUID.h"

#include <cstdio>
#include <cstring>

#include "debug/qvInfoLog.h"
#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetWriter.h"
#include "util/qvRandom.h"

qvGUID::qvGUID(initArg inInit)
{
	if (inInit != init_empty)
		generateGUID(*this);
}

qvGUID::qvGUID(const std::string& inText)
{
	// Strips any number of braces at either end without requiring pairs; a text of nothing but
	// braces ends up empty and fails below.
	const size_t theStart = inText.find_first_not_of('{');
	std::string theText = theStart == std::string::npos ? std::string() : inText.substr(theStart);
	while (!theText.empty() && theText.back() == '}')
		theText.pop_back();
	// Parsing into locals keeps the members zero when a text fails halfway.
	unsigned int theData1 = 0;
	unsigned short theData2 = 0;
	unsigned short theData3 = 0;
	unsigned char theData4[8] = {};
	// The field widths cut digit runs that have no separator: "a1b2" is read as the bytes a1 and
	// b2.
	const int theItems = std::sscanf(theText.c_str(), "%8x-%4hx-%4hx-%2hhx%2hhx-%2hhx%2hhx%2hhx%2hhx%2hhx%2hhx",
	                                 &theData1, &theData2, &theData3, &theData4[0], &theData4[1], &theData4[2],
	                                 &theData4[3], &theData4[4], &theData4[5], &theData4[6], &theData4[7]);
	if (theItems != 11)
	{
		// An empty text also lands here and raises the assertion, so use the default constructor
		// for "none".
		qvAssert(false);
		return;
	}
	itsData1 = theData1;
	itsData2 = theData2;
	itsData3 = theData3;
	std::memcpy(itsData4, theData4, sizeof itsData4);
}

std::string qvGUID::asString(bool inWithBraces) const
{
	// Room for the 38 characters with braces and the terminating null.
	char theBuffer[40];
	std::snprintf(theBuffer, sizeof theBuffer,
	              "{%08x-%04hx-%04hx-%02hhx%02hhx-%02hhx%02hhx%02hhx%02hhx%02hhx%02hhx}",
	              static_cast<unsigned int>(itsData1), static_cast<unsigned short>(itsData2),
	              static_cast<unsigned short>(itsData3), itsData4[0], itsData4[1], itsData4[2], itsData4[3],
	              itsData4[4], itsData4[5], itsData4[6], itsData4[7]);
	if (inWithBraces)
		return theBuffer;
	// Starts behind the opening brace and stops before the closing one.
	return std::string(theBuffer + 1, 36);
}

bool qvGUID::operator==(const qvGUID& inOther) const
{
	return itsData1 == inOther.itsData1 && itsData2 == inOther.itsData2 && itsData3 == inOther.itsData3 &&
	       std::memcmp(itsData4, inOther.itsData4, sizeof itsData4) == 0;
}

bool qvGUID::isEmpty() const
{
	return *this == qvGUID();
}

void qvGUID::clear()
{
	*this = qvGUID();
}

void qvGUID::generateGUID(qvGUID& outGUID)
{
	// All 16 bytes come from the generator, the casts keeping the low bits of each draw; no
	// version or variant bits are set.
	qvRandom theRandom;
	outGUID.itsData1 = theRandom.randUn32();
	outGUID.itsData2 = static_cast<un16>(theRandom.randUn32());
	outGUID.itsData3 = static_cast<un16>(theRandom.randUn32());
	for (un8& theByte : outGUID.itsData4)
		theByte = static_cast<un8>(theRandom.randUn32());
}

qvNetWriter& operator<<(qvNetWriter& ioWriter, const qvGUID& inGUID)
{
	ioWriter.putUn32(inGUID.itsData1);
	ioWriter.putUn16(inGUID.itsData2);
	ioWriter.putUn16(inGUID.itsData3);
	ioWriter.putData(inGUID.itsData4, sizeof inGUID.itsData4);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, qvGUID& outGUID)
{
	// outGUID is assigned only after the last read, so it never holds a mix of old and new parts.
	qvGUID theGUID;
	theGUID.itsData1 = ioReader.getUn32();
	theGUID.itsData2 = ioReader.getUn16();
	theGUID.itsData3 = ioReader.getUn16();
	ioReader.getData(theGUID.itsData4, sizeof theGUID.itsData4);
	outGUID = theGUID;
	return ioReader;
}
