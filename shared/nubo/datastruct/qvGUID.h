// A 16-byte globally unique identifier with its fixed text and wire forms; the empty GUID (all bytes
// zero) means "none".
#pragma once

#include <string>

#include "qvTypes.h"

class qvNetWriter;
class qvNetReader;

class qvGUID
{
public:
	enum initArg : un32
	{
		init_empty = 0,
		init_generate = 1
	};

	qvGUID() = default;
	// A non-zero argument generates a new GUID, zero gives the empty one.
	explicit qvGUID(initArg inInit);
	// Reads the text form, with or without braces; a text that does not parse gives the empty GUID.
	explicit qvGUID(const std::string& inText);

	// "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" in lower-case hexadecimal (38 characters), or the 36
	// characters between the braces.
	std::string asString(bool inWithBraces = true) const;

	bool operator==(const qvGUID& inOther) const;
	bool operator!=(const qvGUID& inOther) const { return !(*this == inOther); }
	bool isEmpty() const;
	void clear();

	// Fills the GUID from a generator seeded from the process-wide seed; not a cryptographic value.
	static void generateGUID(qvGUID& outGUID);

	// The parts, in wire order: read and written directly by the value encoding.
	un32 itsData1 = 0;
	un16 itsData2 = 0;
	un16 itsData3 = 0;
	un8 itsData4[8] = {0, 0, 0, 0, 0, 0, 0, 0};
};

// Wire form: data 1 as u32, data 2 and 3 as u16 (big-endian), then the 8 bytes of data 4 as they are.
qvNetWriter& operator<<(qvNetWriter& ioWriter, const qvGUID& inGUID);
qvNetReader& operator>>(qvNetReader& ioReader, qvGUID& outGUID);
