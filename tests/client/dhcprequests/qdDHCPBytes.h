// Byte fixtures of the DHCP request tests: field definitions and values written field by field,
// and the bytes of the central server's records as the library writes them.
#pragma once

#include <string>

#include "datastruct/qvFieldDef.h"
#include "datastruct/qvFieldValue.h"
#include "netobjects/qvDynamicNetWriter.h"
#include "support/qvWireBytes.h"

namespace qdtest
{
// A text definition with the defaults of a new definition but for type, identifier and label.
inline std::string textDefBytes(const std::string& inID, const std::string& inLabel)
{
	return qvtest::WireBytes()
	    .u32(1).text(inID).text(inLabel).text("").u8(0).u8(0).text("")
	    .u64(0).u64(4294967295ULL).u32(0).u32(4294967295u).u8(0).u8(0).text("").u32(0);
}

inline qvFieldDef textDef(const std::string& inID, const std::string& inLabel)
{
	qvFieldDef theDef;
	theDef.setupAsStr(inID, inLabel, "", "", false, false, false, false);
	return theDef;
}

inline std::string valueBytes(const std::string& inID, const std::string& inValue, bool inFlag = false)
{
	return qvtest::WireBytes().text(inID).text(inValue).flag(inFlag);
}

// A record as the library's writer puts it.
template <typename T>
std::string recordBytes(const T& inRecord)
{
	qvDynamicNetWriter theWriter(64);
	theWriter << inRecord;
	return std::string(reinterpret_cast<const char*>(theWriter.getBuffer()), theWriter.count());
}
}
