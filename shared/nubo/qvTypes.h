// Integer widths of the library's interfaces and the constants every unit shares.
#pragma once

#include <cstdint>
#include <string>

typedef std::uint8_t un8;
typedef std::uint16_t un16;
typedef std::uint32_t un32;
typedef std::uint64_t un64;
typedef std::int32_t int32;
typedef std::int64_t int64;

// The empty text.
inline const std::string kEmptyString;
