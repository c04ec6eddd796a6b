// A small non-cryptographic source of 32-bit and 16-bit numbers over the C library's generator,
// seeded from the clock (whole seconds) on first use. Keys and challenges do not come from here.
// The generator is process-wide: callers on several threads serialise their calls with one lock.
#pragma once

#include <ctime>

#include "qvTypes.h"

class qvNumberGenerator
{
public:
	qvNumberGenerator() = delete;

	typedef std::time_t (*clockFunction)();

	// Two draws, the first in the upper half, combined by OR.
	static un32 rand();
	// 0 to n - 1; 0 for n = 0.
	static un32 rand(un32 inCount);
	// lo to hi - 1; lo when hi is not above lo.
	static un32 rand(un32 inLow, un32 inHigh);
	// The low 16 bits of one draw.
	static un16 rand16();
	static un16 rand16(un16 inCount);
	static un16 rand16(un16 inLow, un16 inHigh);
	// Seeds from the clock: two calls within one second restart the same sequence.
	static void randomize();

	// The clock that seeding reads (null: the system clock), for tests.
	static void setClock(clockFunction inClock);
};
