/*
 * Turns text into an entity-encoded form of printable ASCII, apart from a TAB kept on request, and
 * back again. Both directions make one pass from left to right and append to the caller's string,
 * so existing content stays; the overloads that return a string start from an empty one. Encoding
 * works byte by byte, not by character, and decoding rebuilds the same single bytes, so a
 * multi-byte character travels as several references.
 */
#include "util/qvEntityCoder.h"

namespace
{
const char kHexDigits[] = "0123456789ABCDEF";

bool isHexDigit(char inChar)
{
	return (inChar >= '0' && inChar <= '9') || (inChar >= 'a' && inChar <= 'f') || (inChar >= 'A' && inChar <= 'F');
}

bool isDecDigit(char inChar)
{
	return inChar >= '0' && inChar <= '9';
}

unsigned hexValue(char inChar)
{
	if (inChar >= '0' && inChar <= '9')
		return static_cast<unsigned>(inChar - '0');
	if (inChar >= 'a' && inChar <= 'f')
		return static_cast<unsigned>(inChar - 'a' + 10);
	return static_cast<unsigned>(inChar - 'A' + 10);
}

// Always writes two upper-case digits, high nibble first: byte 0xE9 becomes "&#xE9;".
void appendReference(std::string& ioText, unsigned char inByte)
{
	ioText += "&#x";
	ioText += kHexDigits[inByte >> 4];
	ioText += kHexDigits[inByte & 0x0F];
	ioText += ';';
}

// Length of a hexadecimal character reference "&#x<hex digits>;" starting at inPos, or 0.
size_t hexReferenceLength(const std::string& inText, size_t inPos)
{
	if (inText.compare(inPos, 3, "&#x") != 0)
		return 0;
	size_t theEnd = inPos + 3;
	while (theEnd < inText.size() && isHexDigit(inText[theEnd]))
		++theEnd;
	// At least one digit and the closing ';' are required, so "&#x;" and a reference cut off by
	// the end of the text both give 0.
	if (theEnd == inPos + 3 || theEnd >= inText.size() || inText[theEnd] != ';')
		return 0;
	return theEnd + 1 - inPos;
}
}

void qvEntityCoder::encode(const std::string& inText, std::string& outText, bool inQuestionMarks, bool inKeepTab)
{
	// outText must not be the same string as inText, since the loop reads inText while outText
	// grows.
	outText.reserve(outText.size() + inText.size());
	for (size_t thePos = 0; thePos < inText.size(); ++thePos)
	{
		// Unsigned, so that bytes from 0x80 up reach the 0x7F test below instead of comparing as
		// negative values.
		const unsigned char theByte = static_cast<unsigned char>(inText[thePos]);
		switch (theByte)
		{
		case '&':
		{
			// A character reference that is already encoded is kept as it is. Only a complete
			// hexadecimal reference qualifies, so that no byte that needs encoding is passed raw.
			const size_t theLength = hexReferenceLength(inText, thePos);
			if (theLength)
			{
				outText.append(inText, thePos, theLength);
				// One less than the length, because the loop's own increment steps over the final
				// ';'.
				thePos += theLength - 1;
			}
			else
				outText += "&amp;";
			continue;
		}
		case '<':
			outText += "&lt;";
			continue;
		case '>':
			outText += "&gt;";
			continue;
		case '"':
			outText += "&quot;";
			continue;
		case '\'':
			outText += "&apos;";
			continue;
		case '\\':
			outText += "&#x5C;";
			continue;
		default:
			break;
		}
		if (theByte < 0x20)
		{
			// TAB is exempt from the question mark, so inKeepTab decides its form even when both
			// flags are set.
			if (inQuestionMarks && theByte != '\t' && theByte != '\n' && theByte != '\r')
				outText += '?';
			else if (theByte == '\t' && inKeepTab)
				outText += '\t';
			else
				appendReference(outText, theByte);
		}
		else if (theByte >= 0x7F)
			appendReference(outText, theByte);
		else
			outText += static_cast<char>(theByte);
	}
}

std::string qvEntityCoder::encode(const std::string& inText, bool inQuestionMarks, bool inKeepTab)
{
	std::string theResult;
	encode(inText, theResult, inQuestionMarks, inKeepTab);
	return theResult;
}

void qvEntityCoder::decode(const std::string& inText, std::string& outText)
{
	static const struct
	{
		const char* itsName;
		size_t itsLength;
		char itsChar;
	} kNamed[] = {{"&amp;", 5, '&'}, {"&lt;", 4, '<'}, {"&gt;", 4, '>'}, {"&quot;", 6, '"'}, {"&apos;", 6, '\''}};

	outText.reserve(outText.size() + inText.size());
	size_t thePos = 0;
	while (thePos < inText.size())
	{
		const char theChar = inText[thePos];
		if (theChar != '&')
		{
			outText += theChar;
			++thePos;
			continue;
		}
		if (inText.compare(thePos, 2, "&#") == 0)
		{
			// The reference ends at the first ';' of the rest of the text; everything between the
			// '#' (or "#x") and it must be digits of the base.
			const bool theHex = thePos + 2 < inText.size() && inText[thePos + 2] == 'x';
			const size_t theStart = thePos + (theHex ? 3 : 2);
			const size_t theEnd = inText.find(';', theStart);
			bool theValid = theEnd != std::string::npos && theEnd > theStart;
			unsigned theValue = 0;
			// Masking at each digit keeps the low eight bits and prevents overflow however long
			// the number is: "&#300;" runs through 3 and 30 to 300, which becomes 44.
			for (size_t theDigit = theStart; theValid && theDigit < theEnd; ++theDigit)
			{
				const char theDigitChar = inText[theDigit];
				if (theHex ? !isHexDigit(theDigitChar) : !isDecDigit(theDigitChar))
					theValid = false;
				else
					theValue = (theValue * (theHex ? 16 : 10) +
					            (theHex ? hexValue(theDigitChar) : static_cast<unsigned>(theDigitChar - '0'))) &
					           0xFF;
			}
			if (theValid)
			{
				// A value whose low byte is zero, such as "&#0;" or "&#256;", is consumed without
				// output.
				if (theValue != 0)
					outText += static_cast<char>(theValue);
				thePos = theEnd + 1;
				continue;
			}
		}
		else
		{
			bool theFound = false;
			for (const auto& theEntity : kNamed)
			{
				if (inText.compare(thePos, theEntity.itsLength, theEntity.itsName) == 0)
				{
					outText += theEntity.itsChar;
					// Moving past the whole entity means its result is not decoded again:
					// "&amp;lt;" gives "&lt;", not "<".
					thePos += theEntity.itsLength;
					theFound = true;
					break;
				}
			}
			if (theFound)
				continue;
		}
		// No valid reference starts here, so only the '&' is copied and scanning resumes right
		// behind it.
		outText += '&';
		++thePos;
	}
}

std::string qvEntityCoder::decode(const std::string& inText)
{
	std::string theResult;
	decode(inText, theResult);
	return theResult;
}
