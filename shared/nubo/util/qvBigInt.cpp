/*
 * Forwards arithmetic, comparison and text conversion to the Crypto++ integer; the compound
 * operators change the value in place and return it. For IPv6 addresses, increment and decrement
 * read the 16 bytes as a number, and store reduces the result to 128 bits and writes it back.
 */
#include "util/qvBigInt.h"

#include <cryptopp/misc.h>

#include <istream>
#include <ostream>

#include "debug/qvInfoLog.h"
#include "util/qvIPv6.h"

qvBigInt::qvBigInt(const un8* inBytes, size_t inLength) : itsValue(inBytes, inLength, CryptoPP::Integer::UNSIGNED)
{
}

qvBigInt::qvBigInt(const char* inText) : itsValue(inText)
{
}

// The constructor below casts to signed long; with a 32-bit long it would lose the upper half of
// the value.
static_assert(sizeof(signed long) == sizeof(int64), "the integer library takes a 64-bit long");

qvBigInt::qvBigInt(int64 inValue) : itsValue(static_cast<signed long>(inValue))
{
}

const qvBigInt& qvBigInt::Zero()
{
	static const qvBigInt kBigIntZero;
	return kBigIntZero;
}

qvBigInt qvBigInt::Power2(size_t inExponent)
{
	return qvBigInt(CryptoPP::Integer::Power2(inExponent));
}

qvBigInt& qvBigInt::operator+=(const qvBigInt& inOther)
{
	itsValue += inOther.itsValue;
	return *this;
}

qvBigInt& qvBigInt::operator-=(const qvBigInt& inOther)
{
	itsValue -= inOther.itsValue;
	return *this;
}

qvBigInt& qvBigInt::operator*=(const qvBigInt& inOther)
{
	itsValue *= inOther.itsValue;
	return *this;
}

qvBigInt& qvBigInt::operator/=(const qvBigInt& inOther)
{
	// A zero divisor raises the library's DivideByZero exception, here and in the remainder.
	itsValue /= inOther.itsValue;
	return *this;
}

qvBigInt& qvBigInt::operator%=(const qvBigInt& inOther)
{
	itsValue %= inOther.itsValue;
	return *this;
}

qvBigInt& qvBigInt::operator<<=(size_t inBits)
{
	itsValue <<= inBits;
	return *this;
}

qvBigInt& qvBigInt::operator>>=(size_t inBits)
{
	itsValue >>= inBits;
	return *this;
}

qvBigInt& qvBigInt::operator++()
{
	++itsValue;
	return *this;
}

qvBigInt& qvBigInt::operator--()
{
	--itsValue;
	return *this;
}

qvBigInt qvBigInt::operator+() const
{
	return *this;
}

qvBigInt qvBigInt::operator-() const
{
	return qvBigInt(-itsValue);
}

bool qvBigInt::operator!() const
{
	return !itsValue;
}

int qvBigInt::comp(const qvBigInt& inOther) const
{
	return itsValue.Compare(inOther.itsValue);
}

un32 qvBigInt::ByteCount() const
{
	return static_cast<un32>(itsValue.ByteCount());
}

un8 qvBigInt::GetByte(size_t inIndex) const
{
	return itsValue.GetByte(inIndex);
}

void qvBigInt::SetByte(size_t inIndex, un8 inValue)
{
	itsValue.SetByte(inIndex, inValue);
}

long qvBigInt::asLong() const
{
	return itsValue.ConvertToLong();
}

bool qvBigInt::isConvertableToInt32() const
{
	static const CryptoPP::Integer kMin(static_cast<long>(-2147483648LL));
	static const CryptoPP::Integer kMax(static_cast<long>(2147483647LL));
	// Compared as big integers before any conversion, so a value of any length is judged
	// correctly: 2147483647 passes and 2147483648 does not.
	return itsValue >= kMin && itsValue <= kMax;
}

int32 qvBigInt::asInt32() const
{
	qvAssert(isConvertableToInt32());
	return static_cast<int32>(itsValue.ConvertToLong());
}

std::string qvBigInt::asString() const
{
	// Base 10 whatever the stream settings, while operator<< leaves the format to the library and
	// the stream's base flags.
	return CryptoPP::IntToString(itsValue, 10);
}

void qvBigInt::store(qvIPv6& ioAddress, const CryptoPP::Integer& inValue) const
{
	static const CryptoPP::Integer kModulus = CryptoPP::Integer::Power2(128);
	// Brings the result into 0 to 2^128 - 1, adding the modulus to a negative remainder.
	// Decrementing the all-zero address by 1 thus gives sixteen bytes of 0xFF.
	CryptoPP::Integer theValue = inValue % kModulus;
	if (theValue.IsNegative())
		theValue += kModulus;
	un8 theBytes[16];
	// GetByte counts from the least significant byte but the address starts with the most
	// significant, hence the reversed index. Short values fill the front with zeros.
	for (size_t i = 0; i < 16; ++i)
		theBytes[15 - i] = theValue.GetByte(i);
	ioAddress = qvIPv6(theBytes);
}

void qvBigInt::increment(qvIPv6& ioAddress) const
{
	// UNSIGNED keeps an address with its top bit set, such as ff02::1, from being read as
	// negative.
	const CryptoPP::Integer theAddress(ioAddress.getAddress(), 16, CryptoPP::Integer::UNSIGNED);
	store(ioAddress, theAddress + itsValue);
}

void qvBigInt::decrement(qvIPv6& ioAddress) const
{
	const CryptoPP::Integer theAddress(ioAddress.getAddress(), 16, CryptoPP::Integer::UNSIGNED);
	store(ioAddress, theAddress - itsValue);
}

std::ostream& operator<<(std::ostream& ioStream, const qvBigInt& inValue)
{
	return ioStream << inValue.itsValue;
}

std::istream& operator>>(std::istream& ioStream, qvBigInt& outValue)
{
	return ioStream >> outValue.itsValue;
}
