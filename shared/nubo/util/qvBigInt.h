// An arbitrary-precision signed integer: a thin value wrapper over the Crypto++ integer, used for
// arithmetic wider than 64 bits such as stepping an IPv6 address.
#pragma once

#include <cryptopp/integer.h>

#include <cstddef>
#include <iosfwd>
#include <string>

#include "qvTypes.h"

class qvIPv6;

class qvBigInt
{
public:
	qvBigInt() = default;
	// The bytes as an unsigned big-endian number.
	qvBigInt(const un8* inBytes, size_t inLength);
	// The integer library's text syntax (decimal unless a suffix says otherwise).
	explicit qvBigInt(const char* inText);
	qvBigInt(int64 inValue);

	static const qvBigInt& Zero();
	static qvBigInt Power2(size_t inExponent);

	qvBigInt(const qvBigInt& inOther) = default;
	qvBigInt& operator=(const qvBigInt& inOther) = default;
	qvBigInt& operator+=(const qvBigInt& inOther);
	qvBigInt& operator-=(const qvBigInt& inOther);
	qvBigInt& operator*=(const qvBigInt& inOther);
	qvBigInt& operator/=(const qvBigInt& inOther);
	qvBigInt& operator%=(const qvBigInt& inOther);
	qvBigInt& operator<<=(size_t inBits);
	qvBigInt& operator>>=(size_t inBits);
	qvBigInt& operator++();
	qvBigInt& operator--();
	qvBigInt operator+() const;
	qvBigInt operator-() const;
	bool operator!() const;
	// Negative, zero or positive as this value is below, equal to or above the other.
	int comp(const qvBigInt& inOther) const;

	un32 ByteCount() const;
	// Byte inIndex counted from the least significant; 0 beyond the value.
	un8 GetByte(size_t inIndex) const;
	void SetByte(size_t inIndex, un8 inValue);
	long asLong() const;
	bool isConvertableToInt32() const;
	int32 asInt32() const;
	std::string asString() const;

	// address := address + this, and address := address - this, modulo 2^128.
	void increment(qvIPv6& ioAddress) const;
	void decrement(qvIPv6& ioAddress) const;

	const CryptoPP::Integer& integer() const { return itsValue; }

	friend std::ostream& operator<<(std::ostream& ioStream, const qvBigInt& inValue);
	friend std::istream& operator>>(std::istream& ioStream, qvBigInt& outValue);

private:
	explicit qvBigInt(const CryptoPP::Integer& inValue) : itsValue(inValue) {}
	void store(qvIPv6& ioAddress, const CryptoPP::Integer& inValue) const;

	CryptoPP::Integer itsValue;
};
