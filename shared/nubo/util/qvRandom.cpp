/*
 * Fills a block of 624 state words from a seed or a key and hands them out one at a time,
 * scrambled, by randUn32. Seeding leaves the index at the end of the block, so the first draw runs
 * regenerate, as does the first draw after a block is used up. The string, uniform, exponential
 * and normal values are all built on randUn32, so they advance the same sequence and stir gSeed
 * too.
 */
#include "util/qvRandom.h"

#include <cmath>

#include "util/qvDateTime.h"
#include "util/qvTimer.h"

namespace
{
constexpr un32 kMiddle = 397;
constexpr un32 kUpperMask = 0x80000000u;
constexpr un32 kLowerMask = 0x7FFFFFFFu;

un32 startSeed()
{
	return qvDateTime(qvDateTime::init_current, false).getTimeAsSecSince1970() ^ qvTimer::millisecs();
}

inline double unitValue(un32 inDraw)
{
	// The divisor is 2^32 - 1, the largest draw, so a draw of 4294967295 gives exactly 1.
	return inDraw / 4294967295.0;
}
}

std::atomic<un32> qvRandom::gSeed{startSeed()};
const char qvRandom::theLetters[61] = "abcdefghijklmnopqrstuvxyzABCDEFGHIJKLMNOPQRSTUVXYZ0123456789";

qvRandom::qvRandom()
{
	init(gSeed.load(std::memory_order_relaxed));
}

qvRandom::qvRandom(un32 inSeed)
{
	init(inSeed);
}

qvRandom::qvRandom(const un32* inKey, un32 inKeyLength)
{
	initByArray(inKey, inKeyLength);
}

void qvRandom::init(un32 inSeed)
{
	itsState[0] = inSeed;
	for (un32 i = 1; i < kStateSize; ++i)
		itsState[i] = 1812433253u * (itsState[i - 1] ^ (itsState[i - 1] >> 30)) + i;
	itsIndex = kStateSize;
}

void qvRandom::initByArray(const un32* inKey, un32 inKeyLength)
{
	init(19650218u);
	un32 i = 1;
	un32 j = 0;
	// Runs max(624, key length) rounds so that each key word is mixed in at least once. The key
	// needs at least one word, because inKey[0] is read before j is tested.
	for (un32 k = kStateSize > inKeyLength ? kStateSize : inKeyLength; k != 0; --k)
	{
		itsState[i] = (itsState[i] ^ ((itsState[i - 1] ^ (itsState[i - 1] >> 30)) * 1664525u)) + inKey[j] + j;
		++i;
		++j;
		if (i >= kStateSize)
		{
			itsState[0] = itsState[kStateSize - 1];
			i = 1;
		}
		if (j >= inKeyLength)
			j = 0;
	}
	for (un32 k = kStateSize - 1; k != 0; --k)
	{
		itsState[i] = (itsState[i] ^ ((itsState[i - 1] ^ (itsState[i - 1] >> 30)) * 1566083941u)) - i;
		++i;
		if (i >= kStateSize)
		{
			itsState[0] = itsState[kStateSize - 1];
			i = 1;
		}
	}
	itsState[0] = 0x80000000u; // the most significant bit is 1: the state is never all zero
	itsIndex = kStateSize;
}

void qvRandom::regenerate()
{
	un32 k = 0;
	// Splitting the loop at 624 - 397 = 227 avoids a modulo: from k = 227 the partner index is 227
	// + 397 - 624 = 0, a word already renewed in this pass.
	for (; k < kStateSize - kMiddle; ++k)
	{
		const un32 y = (itsState[k] & kUpperMask) | (itsState[k + 1] & kLowerMask);
		itsState[k] = itsState[k + kMiddle] ^ (y >> 1) ^ itsMag01[y & 1];
	}
	for (; k < kStateSize - 1; ++k)
	{
		const un32 y = (itsState[k] & kUpperMask) | (itsState[k + 1] & kLowerMask);
		itsState[k] = itsState[k + kMiddle - kStateSize] ^ (y >> 1) ^ itsMag01[y & 1];
	}
	const un32 y = (itsState[kStateSize - 1] & kUpperMask) | (itsState[0] & kLowerMask);
	itsState[kStateSize - 1] = itsState[kMiddle - 1] ^ (y >> 1) ^ itsMag01[y & 1];
	itsIndex = 0;
}

un32 qvRandom::randUn32()
{
	if (itsIndex >= kStateSize)
		regenerate();
	un32 y = itsState[itsIndex++];
	y ^= y >> 11;
	y ^= (y << 7) & 0x9D2C5680u;
	y ^= (y << 15) & 0xEFC60000u;
	y ^= y >> 18;
	gSeed.fetch_xor(y >> 1, std::memory_order_relaxed);
	return y;
}

std::string qvRandom::randString(un32 inLength)
{
	std::string theText;
	theText.reserve(inLength);
	// The modulus 60 leaves out the terminating zero at index 60.
	for (un32 i = 0; i < inLength; ++i)
		theText += theLetters[randUn32() % 60];
	return theText;
}

double qvRandom::randUniform()
{
	return unitValue(randUn32());
}

double qvRandom::randExp(double inRate)
{
	return -std::log(unitValue(randUn32())) / inRate;
}

double qvRandom::randGauss(double inMean, double inDeviation)
{
	// Twelve uniform values sum to mean 6 and variance 1 (Irwin-Hall), so the centred sum is
	// approximately standard normal.
	double theSum = 0;
	for (int i = 0; i < 12; ++i)
		theSum += unitValue(randUn32());
	return (theSum - 6.0) * inDeviation + inMean;
}
