// Test helper: message bytes written out field by field (big-endian integers, NUL-terminated texts),
// for fixtures that follow a wire layout independently of the library's writer.
#pragma once

#include <cstdint>
#include <string>

namespace qvtest
{
class WireBytes
{
public:
	WireBytes& u8(std::uint8_t inValue)
	{
		itsBytes.push_back(static_cast<char>(inValue));
		return *this;
	}
	WireBytes& u16(std::uint16_t inValue) { return u8(inValue >> 8).u8(inValue & 0xFF); }
	WireBytes& u32(std::uint32_t inValue) { return u16(inValue >> 16).u16(inValue & 0xFFFF); }
	WireBytes& u64(std::uint64_t inValue) { return u32(static_cast<std::uint32_t>(inValue >> 32)).u32(inValue & 0xFFFFFFFF); }
	WireBytes& flag(bool inValue) { return u8(inValue ? 1 : 0); }
	WireBytes& text(const std::string& inText)
	{
		itsBytes += inText;
		return u8(0);
	}
	// An IPv4 address as its IPv4-mapped IPv6 form.
	WireBytes& ipv4(std::uint8_t inA, std::uint8_t inB, std::uint8_t inC, std::uint8_t inD)
	{
		for (int i = 0; i < 10; ++i)
			u8(0);
		return u8(0xFF).u8(0xFF).u8(inA).u8(inB).u8(inC).u8(inD);
	}
	// 16 bytes of which the last is the given one (a distinct IPv6 address).
	WireBytes& ipv6(std::uint8_t inLast)
	{
		u16(0x2001).u16(0x0DB8);
		for (int i = 0; i < 11; ++i)
			u8(0);
		return u8(inLast);
	}
	WireBytes& raw(const std::string& inBytes)
	{
		itsBytes += inBytes;
		return *this;
	}
	const std::string& str() const { return itsBytes; }
	operator const std::string&() const { return itsBytes; }

private:
	std::string itsBytes;
};
}
