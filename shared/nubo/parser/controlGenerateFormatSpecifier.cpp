/*
 * Expands a template in one left-to-right pass that edits the string in place. A plain dollar
 * becomes the decimal value, while a braced field is first parsed into offset, width and base and
 * then printed. Scanning resumes behind each inserted text, so output is not expanded again. A
 * malformed field ends the pass at once.
 */
#include "parser/controlGenerateFormatSpecifier.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "debug/qvInfoLog.h"
#include "util/qvStringUtils.h"

namespace
{
bool parseBase(const std::string& inText, controlGenerateFormatSpecifier::controlGenerateBase& outBase)
{
	// Exactly one letter is accepted, in either case; an empty text or "dd" fails here, before the
	// first character is read.
	if (inText.size() != 1)
		return false;
	switch (qvStringUtils::toLower(static_cast<unsigned char>(inText[0])))
	{
	case 'd':
		outBase = controlGenerateFormatSpecifier::base_decimal;
		return true;
	case 'o':
		outBase = controlGenerateFormatSpecifier::base_octal;
		return true;
	case 'x':
		outBase = controlGenerateFormatSpecifier::base_hexadecimal;
		return true;
	case 'n':
		outBase = controlGenerateFormatSpecifier::base_nibble;
		return true;
	default:
		return false;
	}
}

// Reads "offset[,width[,base]]"; false for any other form.
bool parseSpecification(const std::string& inText, int32& outOffset, un16& outWidth,
                        controlGenerateFormatSpecifier::controlGenerateBase& outBase)
{
	const std::vector<std::string> theParts = qvStringUtils::split(inText, ',');
	if (theParts.empty() || theParts.size() > 3)
		return false;
	// Defaults for the parts left out: "${5}" with value 10 gives "15", decimal and unpadded.
	outWidth = 0;
	outBase = controlGenerateFormatSpecifier::base_decimal;
	if (!qvStringUtils::strToInt32(qvStringUtils::strip(theParts[0]).c_str(), outOffset))
		return false;
	if (theParts.size() > 1 && !qvStringUtils::strToUn16(qvStringUtils::strip(theParts[1]).c_str(), outWidth))
		return false;
	if (theParts.size() > 2 && !parseBase(qvStringUtils::strip(theParts[2]), outBase))
		return false;
	return true;
}
}

std::string controlGenerateFormatSpecifier::getFieldOutput(int32 inOffset, un16 inWidth, controlGenerateBase inBase,
                                                           int64 inValue)
{
	// Formed in 64 bits: value 4294967295 plus offset 1 gives 4294967296 instead of wrapping to 0.
	const int64 theSum = inValue + inOffset;
	// Octal and hexadecimal write a negative sum as its 32-bit two's complement, as "%o" and "%x" do.
	const un64 theUnsigned = theSum < 0 ? static_cast<un32>(theSum) : static_cast<un64>(theSum);
	switch (inBase)
	{
	case base_decimal:
		// The width includes a minus sign: -5 at width 4 gives "-005". A longer number is not cut.
		return fmt::format("{:0{}d}", theSum, inWidth);
	case base_octal:
		return fmt::format("{:0{}o}", theUnsigned, inWidth);
	case base_hexadecimal:
		return fmt::format("{:0{}x}", theUnsigned, inWidth);
	default:
		qvAssert(inBase != base_nibble);
		return std::string();
	}
}

bool controlGenerateFormatSpecifier::processField(std::string& ioTemplate, int64 inValue)
{
	size_t thePos = 0;
	while ((thePos = ioTemplate.find('$', thePos)) != std::string::npos)
	{
		// A dollar that ends the template gets the null character here, so it matches neither case
		// below and becomes the counter.
		const char theNext = thePos + 1 < ioTemplate.size() ? ioTemplate[thePos + 1] : '\0';
		if (theNext == '$')
		{
			ioTemplate.erase(thePos, 1);
			// Stepping over the remaining dollar keeps it literal.
			++thePos;
			continue;
		}
		if (theNext == '{')
		{
			const size_t theClose = ioTemplate.find('}', thePos + 2);
			// Refuses a field without a closing brace and the empty "${}".
			if (theClose == std::string::npos || theClose == thePos + 2)
				return false;
			int32 theOffset = 0;
			un16 theWidth = 0;
			controlGenerateBase theBase = base_decimal;
			if (!parseSpecification(ioTemplate.substr(thePos + 2, theClose - thePos - 2), theOffset, theWidth, theBase))
				return false;
			std::string theOutput;
			if (theBase == base_nibble)
			{
				const std::string theHex = getFieldOutput(theOffset, theWidth, base_hexadecimal, inValue);
				for (auto theIt = theHex.rbegin(); theIt != theHex.rend(); ++theIt)
				{
					if (!theOutput.empty())
						theOutput += '.';
					theOutput += *theIt;
				}
			}
			else
				theOutput = getFieldOutput(theOffset, theWidth, theBase, inValue);
			ioTemplate.replace(thePos, theClose + 1 - thePos, theOutput);
			thePos += theOutput.size();
			continue;
		}
		const std::string theDecimal = fmt::format("{}", inValue);
		ioTemplate.replace(thePos, 1, theDecimal);
		thePos += theDecimal.size();
	}
	return true;
}
