// The entity encoding and decoding of text values, shared by the properties text form, the XML
// stream writers and the XML utilities.
#pragma once

#include <string>

class qvEntityCoder
{
public:
	// Appends the encoded text to outText. With inQuestionMarks every control byte other than TAB,
	// LF and CR becomes '?'; with inKeepTab a TAB is copied as it is instead of being encoded.
	static void encode(const std::string& inText, std::string& outText, bool inQuestionMarks, bool inKeepTab);
	static std::string encode(const std::string& inText, bool inQuestionMarks, bool inKeepTab);

	// Decodes the numeric references and the five named entities; anything else is copied.
	static std::string decode(const std::string& inText);
	static void decode(const std::string& inText, std::string& outText);
};
