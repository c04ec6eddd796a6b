// The writer of a message body: big-endian integers, NUL-terminated texts, length-prefixed blobs
// and the fixed layouts of the shared value types, into a buffer the writer does not own.
#pragma once

#include <cstdint>
#include <string>

#include "qvTypes.h"

class qvIPv6;
class qvGUID;
class qvDate;
class qvTime;
class qvDateTime;
class qvProperties;
class qvMessage;
class qvErrorMessage;
class qvResourceRecord;

class qvNetWriter
{
public:
	// A writer over a caller-owned buffer of the given capacity.
	qvNetWriter(void* inBuffer, un32 inCapacity);
	qvNetWriter(const qvNetWriter&) = delete;
	qvNetWriter& operator=(const qvNetWriter&) = delete;
	virtual ~qvNetWriter() = default;

	// Takes over the bytes written by the other writer and its state flag.
	virtual void copyFrom(const qvNetWriter& inOther);
	// Appends raw bytes; every other put goes through here.
	virtual void putData(const void* inData, un32 inLength);

	void putChar(char inValue);
	void putBool(bool inValue);
	void putInt8(std::int8_t inValue);
	void putUn8(un8 inValue);
	void putInt16(std::int16_t inValue);
	void putUn16(un16 inValue);
	void putInt32(int32 inValue);
	void putUn32(un32 inValue);
	void putInt64(int64 inValue);
	void putUn64(un64 inValue);
	// A blob: u32 length, then the bytes.
	void putData(const std::string& inBlob);
	// The text up to its first NUL, then one NUL.
	void putString(const std::string& inText);
	void putStrPtr(const char* inText);
	// At most inMax bytes including the NUL.
	void putStrPtrMax(const char* inText, un32 inMax);

	// The 16 bytes in network order (IPv4 as an IPv4-mapped address).
	void putIPv6(const qvIPv6& inAddress);
	// u32, u16, u16, then the remaining 8 bytes.
	void putGUID(const qvGUID& inGUID);
	// Day u8, month u8, year u16.
	void putDate(const qvDate& inDate);
	// Hour u8, minute u8, second u8, milliseconds u16.
	void putTime(const qvTime& inTime);
	// Seconds since 1970-01-01 as u32.
	void putDateTime(const qvDateTime& inDateTime);
	// u32 count, then each key and value in the properties' order.
	void putProperties(const qvProperties& inProperties);
	// 00 00 FF FF, the template, u32 count, then per parameter its letter byte and value.
	void putMessage(const qvMessage& inMessage);
	// A code field of 00 00 FF FF (the code travels in the object header), then the message.
	void putErrorMessage(const qvErrorMessage& inMessage);
	// Name, TTL, type u16, data, comment, aging u32, enabled u8, record id u32 (the id last; the
	// record's own operator<< puts the id first).
	void putResourceRecord(const qvResourceRecord& inRecord);
	// At least the bytes putResourceRecord writes for the record.
	static un64 resourceRecordRoom(const qvResourceRecord& inRecord);

	// Back to the start of the buffer, state good.
	void clear();
	// Re-points the writer at a caller-owned buffer and resets it.
	void setBuffer(void* inBuffer, un32 inCapacity);
	// Moves the write position back by up to inCount bytes, never before the start.
	void unPut(un32 inCount);
	// Makes room for inCount bytes and moves past them without writing them.
	un32 advance(un32 inCount);

	const un8* getBuffer() const { return itsBuffer; }
	un32 count() const { return static_cast<un32>(itsCurPos - itsBuffer); }
	un32 capacity() const { return itsBufferSize; }
	bool good() const { return itsGood; }

protected:
	qvNetWriter();
	// Makes sure inRequired bytes fit; a fixed writer throws std::out_of_range when they do not.
	virtual void resizeIfNeeded(un64 inRequired);

	un8* itsBuffer = nullptr;
	un8* itsCurPos = nullptr;
	un32 itsBufferSize = 0;
	bool itsGood = true;
};
