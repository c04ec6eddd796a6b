// Reads date and time texts character by character, the way a text stream would: blanks skipped
// before numbers, unsigned decimal numbers, single characters and words. Used by the calendar parsers.
#pragma once

#include <cstddef>
#include <string>

#include "qvTypes.h"

class qvCalendarScanner
{
public:
	explicit qvCalendarScanner(const char* inText) : itsPos(inText ? inText : "") {}

	static bool isBlank(char inChar) { return inChar == ' ' || inChar == '\t'; }
	static bool isDigit(char inChar) { return inChar >= '0' && inChar <= '9'; }

	void skipBlanks()
	{
		while (isBlank(*itsPos))
			++itsPos;
	}
	char peek() const { return *itsPos; }
	bool atEnd() const { return *itsPos == '\0'; }
	// Takes one character; false at the end of the text.
	bool get(char& outChar)
	{
		if (atEnd())
			return false;
		outChar = *itsPos++;
		return true;
	}
	// Skips blanks, then reads at least one decimal digit; false when there is none or the
	// number does not fit inMax.
	bool readUnsigned(un32& outValue, un32 inMax = 0xFFFFFFFFu)
	{
		skipBlanks();
		if (!isDigit(*itsPos))
			return false;
		un64 theValue = 0;
		while (isDigit(*itsPos))
		{
			theValue = theValue * 10 + static_cast<un64>(*itsPos - '0');
			if (theValue > inMax)
				return false;
			++itsPos;
		}
		outValue = static_cast<un32>(theValue);
		return true;
	}
	// Skips blanks, then reads the characters up to the next blank or the end (possibly none).
	std::string readWord()
	{
		skipBlanks();
		const char* theStart = itsPos;
		while (*itsPos && !isBlank(*itsPos))
			++itsPos;
		return std::string(theStart, static_cast<size_t>(itsPos - theStart));
	}
	// Skips blanks and answers whether the text ends there.
	bool onlyBlanksLeft()
	{
		skipBlanks();
		return atEnd();
	}

private:
	const char* itsPos;
};
