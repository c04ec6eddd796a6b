/*
 * Supplies numbers from the C library's generator, which is seeded on the first draw unless
 * randomize has already run. The 32-bit and 16-bit forms share that one sequence, so a call to
 * either moves the other on. A clock set after seeding takes effect at the next call of randomize.
 */
#include "util/qvNumberGenerator.h"

#include <cstdlib>

#include "debug/qvInfoLog.h"

namespace
{
bool sRandomized = false;
qvNumberGenerator::clockFunction sClock = nullptr;

std::time_t now()
{
	return sClock != nullptr ? sClock() : std::time(nullptr);
}

void seedOnce()
{
	if (!sRandomized)
		qvNumberGenerator::randomize();
}

un32 draw()
{
	seedOnce();
	return static_cast<un32>(std::rand());
}
}

un32 qvNumberGenerator::rand()
{
	// Two statements fix which draw comes first; inside one expression the order would be open.
	const un32 theHigh = draw();
	const un32 theLow = draw();
	return (theHigh << 16) | theLow;
}

un32 qvNumberGenerator::rand(un32 inCount)
{
	// An empty range is the caller's mistake; it gives 0 rather than a division by zero.
	qvAssert(inCount != 0);
	const un32 theValue = rand();
	return inCount == 0 ? 0 : theValue % inCount;
}

un32 qvNumberGenerator::rand(un32 inLow, un32 inHigh)
{
	qvAssert(inHigh > inLow);
	const un32 theValue = rand();
	// For 10 to 20, a value of 37 gives 10 + 37 % 10 = 17.
	return inHigh <= inLow ? inLow : inLow + theValue % (inHigh - inLow);
}

un16 qvNumberGenerator::rand16()
{
	return static_cast<un16>(draw());
}

un16 qvNumberGenerator::rand16(un16 inCount)
{
	qvAssert(inCount != 0);
	const un16 theValue = rand16();
	return inCount == 0 ? 0 : static_cast<un16>(theValue % inCount);
}

un16 qvNumberGenerator::rand16(un16 inLow, un16 inHigh)
{
	qvAssert(inHigh > inLow);
	const un16 theValue = rand16();
	return inHigh <= inLow ? inLow : static_cast<un16>(inLow + theValue % static_cast<un16>(inHigh - inLow));
}

void qvNumberGenerator::randomize()
{
	std::srand(static_cast<unsigned>(now()));
	sRandomized = true;
}

void qvNumberGenerator::setClock(clockFunction inClock)
{
	sClock = inClock;
}
