// The reader of a message body, the counterpart of qvNetWriter. Every read checks that its bytes lie
// inside the buffer; an overrun clears good() and throws std::out_of_range.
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

class qvNetReader
{
public:
	qvNetReader(const void* inBuffer, un32 inSize);
	virtual ~qvNetReader() = default;

	// Re-points the reader and makes it good again.
	void SetBuffer(const void* inBuffer, un32 inSize);

	bool good() const { return itsGood; }
	un32 count() const { return static_cast<un32>(itsCurPos - itsBuffer); }
	un32 size() const { return itsSize; }
	un32 remaining() const { return itsSize - count(); }
	// The bytes at the read position (remaining() of them), for a caller that takes them in place;
	// getData(nullptr, n) then moves past them.
	const void* getCurrentPosition() const { return itsCurPos; }

	char getChar();
	bool getBool();
	std::int8_t getInt8();
	un8 getUn8();
	std::int16_t getInt16();
	un16 getUn16();
	int32 getInt32();
	un32 getUn32();
	int64 getInt64();
	un64 getUn64();
	// Raw bytes; a null destination skips them.
	void getData(void* outData, un32 inLength);
	// A blob: u32 length, then the bytes.
	void getData(std::string& outBlob);

	// The NUL-terminated text at the read position (a pointer into the buffer), consumed with its NUL.
	const char* getConstStrPtr();
	// Copies at most inDestSize - 1 characters and a NUL; the whole text is consumed.
	char* getStrPtr(char* outDest, un32 inDestSize);
	// A copy allocated with new[] that the caller frees with delete[]; null when the reader is
	// no longer good.
	char* getNewStrPtr();

	qvIPv6 getIPv6();
	void getGUID(qvGUID& outGUID);
	qvDate getDate();
	qvTime getTime();
	qvDateTime getDateTime();
	// Adds the items read (putString).
	void getProperties(qvProperties& outProperties);
	// The template is set only behind the 00 00 FF FF marker; parameters are added.
	void getMessage(qvMessage& outMessage);
	// The code becomes the low 16 bits of the code field.
	void getErrorMessage(qvErrorMessage& outMessage);
	// The putResourceRecord order, applied through the record's setters.
	void getResourceRecord(qvResourceRecord& outRecord);

	// Moves the read position back by up to inCount bytes, never before the start.
	void unGet(un32 inCount);
	// Length of the C string at inPosition, bounded by the end of the buffer; 0 for null.
	un32 getCurPosStrLen(const char* inPosition) const;

private:
	// Throws the overrun with the given text unless inLength bytes remain.
	void need(un32 inLength, const char* inWhere);
	const char* takeString(const char* inWhere, un32& outLength);
	template <typename T>
	T getBigEndian();

	const un8* itsBuffer = nullptr;
	const un8* itsCurPos = nullptr;
	un32 itsSize = 0;
	bool itsGood = true;
};
