/*
 * Writes and reads the counted lists and maps that DHCP requests share. Each writer puts a u32
 * count before the elements; the matching reader gets the count from vuzReadListCount, to which it
 * passes the smallest size of an element, and loops that many times. The layout has no field
 * markers, so a writer and its reader must change together. The operators return the stream so
 * that calls can be chained.
 */
#include "netrequests/qdNetRequest.h"

#include "voskdns/vuzNetTypes.h"

namespace
{
// A value map entry at its smallest: the key and a count of 0.
constexpr un32 kMinValueMapEntryBytes = 8;
// Key and value, four bytes each.
constexpr un32 kNumberPairBytes = 8;
constexpr un8 kServerByte = 4;
}

qvNetWriter& operator<<(qvNetWriter& ioWriter, const std::vector<un32>& inValues)
{
	vuzWriteList(ioWriter, inValues);
	return ioWriter;
}

qvNetWriter& operator<<(qvNetWriter& ioWriter, const qvFieldDefList& inDefs)
{
	ioWriter.putUn32(static_cast<un32>(inDefs.size()));
	for (const qvFieldDef& theDef : inDefs)
		ioWriter << theDef;
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, qvFieldDefList& ioDefs)
{
	const un32 theCount = vuzReadListCount(ioReader, vuzMinWireSize<qvFieldDef>());
	for (un32 i = 0; i < theCount; ++i)
	{
		// Appends a default definition and fills it in place, so entries already in ioDefs stay in
		// front.
		ioDefs.emplace_back();
		ioReader >> ioDefs.back();
	}
	return ioReader;
}

qvNetWriter& operator<<(qvNetWriter& ioWriter, const qdFieldValueMap& inMap)
{
	ioWriter.putUn32(static_cast<un32>(inMap.size()));
	for (const auto& [theKey, theValues] : inMap)
	{
		// A map with key 7 and two values goes out as 1, 7, 2 and then the two values.
		ioWriter.putUn32(theKey);
		ioWriter.putUn32(static_cast<un32>(theValues.size()));
		for (const qvFieldValue& theValue : theValues)
			ioWriter << theValue;
	}
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, qdFieldValueMap& ioMap)
{
	const un32 theEntries = vuzReadListCount(ioReader, kMinValueMapEntryBytes);
	for (un32 i = 0; i < theEntries; ++i)
	{
		const un32 theKey = ioReader.getUn32();
		// A count of 0 is valid here and gives the key an empty list.
		const un32 theCount = vuzReadListCount(ioReader, vuzMinWireSize<qvFieldValue>());
		qvFieldValueList theValues;
		for (un32 j = 0; j < theCount; ++j)
		{
			theValues.emplace_back();
			ioReader >> theValues.back();
		}
		// The values are read even when the key exists already; emplace then leaves the map alone,
		// and the reader still stands at the next entry.
		ioMap.emplace(theKey, std::move(theValues));
	}
	return ioReader;
}

qvNetWriter& operator<<(qvNetWriter& ioWriter, const qdNumberMap& inMap)
{
	ioWriter.putUn32(static_cast<un32>(inMap.size()));
	for (const auto& [theKey, theValue] : inMap)
	{
		ioWriter.putUn32(theKey);
		ioWriter.putUn32(theValue);
	}
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, qdNumberMap& ioMap)
{
	const un32 theCount = vuzReadListCount(ioReader, kNumberPairBytes);
	for (un32 i = 0; i < theCount; ++i)
	{
		const un32 theKey = ioReader.getUn32();
		const un32 theValue = ioReader.getUn32();
		// If the pairs (3, 10) and (3, 20) arrive for a new key 3, the map keeps 10.
		ioMap.emplace(theKey, theValue);
	}
	return ioReader;
}

// For three servers this writes the u32 3 and then the bytes 4, 4, 4, seven bytes in all.
void qdWriteServerBytes(qvNetWriter& ioWriter, size_t inServerCount)
{
	ioWriter.putUn32(static_cast<un32>(inServerCount));
	for (size_t i = 0; i < inServerCount; ++i)
		ioWriter.putUn8(kServerByte);
}
