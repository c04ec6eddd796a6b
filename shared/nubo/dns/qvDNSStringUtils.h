// Static functions on DNS name texts: legality tests, labels, super-domains, name comparison,
// the length-prefixed label form, the SOA mailbox form, durations in words and SOA serials.
// The C-buffer forms take the size of the caller's buffer and never write past it.
#pragma once

#include <cstddef>
#include <string>

#include "qvTypes.h"

class qvDNSStringUtils
{
public:
	qvDNSStringUtils() = delete;

	// "." is legal only with inAllowRoot; otherwise the strict name automaton decides.
	static bool isLegalDomainName(const char* inText, bool inAllowRoot);
	// Not empty, and every character printable ASCII other than the blank (33 to 126).
	static bool isLegalLaxDomainName(const char* inText);
	// Drops every character outside 33..126 and every '(' and ')'; "name" when nothing is left.
	static std::string makeLegalLaxDomainName(const std::string& inText);
	// No dot-separated label longer than 63 characters.
	static bool isLegalLabelLength(const char* inText);

	// 0 for the empty text, 1 for ".", else 1 + the number of separators (a final '.' counts as
	// the root label).
	static un32 countLabels(const char* inText, char inSeparator = '.');
	// The label after the inIndex-th separator (0 = first), cut to fit the buffer; empty when the
	// text has fewer labels. A buffer of size 0 is left alone.
	static char* getIndLabel(const char* inText, un32 inIndex, char* outBuffer, size_t inBufferSize,
	                         char inSeparator = '.');
	// The last inCount labels, a final '.' counting as the root label.
	static char* getSuperDomain(const char* inName, un32 inCount, char* outBuffer, size_t inBufferSize);
	static std::string& getSuperDomain(const std::string& inName, un32 inCount, std::string& outName);
	// Whole labels shared at the ends, compared without case; a final '.' on both is one more.
	static un32 countCommonLabels(const char* inA, const char* inB);
	// Equal without case, or, with a non-empty origin, one a relative name that the other extends
	// by exactly ".origin".
	static bool equalNames(const char* inA, const char* inB, const char* inOrigin);
	static bool areEqualHostnames(const std::string& inA, const std::string& inB);
	static bool isReverseZoneName(const std::string& inText);

	// The length-prefixed label form (the root label is the string's terminating zero).
	// Throws std::invalid_argument for a label longer than 255 characters.
	static std::string toDNSString(const std::string& inText);
	// The same in place for a name in a buffer of inBufferSize bytes; a name without its final '.'
	// needs one byte more than its terminated text. False, with the buffer unchanged, when the name
	// does not fit, is not terminated within the buffer, or has a label longer than 255 characters.
	static bool CToDNSStr(char* ioText, size_t inBufferSize);
	// Length-prefixed labels back to dotted text ending in '.', in place. False, with the buffer
	// unchanged, when the labels run past the buffer.
	static bool DNSToCStr(char* ioBuffer, size_t inBufferSize);

	static bool isLegalEmailPrefix(const std::string& inText);
	// A mailbox user@domain, or (when allowed or required) the hostmaster form user.domain with
	// inner dots of the user written as backslash-dot.
	static bool isLegalEmailAddress(const std::string& inText, bool inAllowHostmasterFormat,
	                                bool inRequireHostmasterFormat);
	static std::string emailToHostmasterFormat(const std::string& inText);

	// A duration in words ("1 day, 1 hour, 1 minute, 1 second"), cut to fit the buffer.
	static char* qvUn32ToTimeStr(un32 inSeconds, char* outBuffer, size_t inBufferSize);

	// The next SOA serial, keeping the date forms YYYYMMDD, YYYYMMDDn and YYYYMMDDnn against today's
	// local date; the second form takes today as the number YYYYMMDD.
	static un32 getNextSerial(un32 inCurrent);
	static un32 getNextSerial(un32 inCurrent, un32 inToday);
};
