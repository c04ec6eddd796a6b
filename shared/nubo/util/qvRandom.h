// The 32-bit Mersenne Twister MT19937 with a process-wide seed; not a cryptographic generator.
#pragma once

#include <atomic>
#include <string>

#include "qvTypes.h"

class qvRandom
{
public:
	static constexpr un32 kStateSize = 624;

	// Seeds from the process-wide seed (read only: two generators made without a draw between them agree).
	qvRandom();
	explicit qvRandom(un32 inSeed);
	// Seeds from a key (the reference init_by_array).
	qvRandom(const un32* inKey, un32 inKeyLength);

	void init(un32 inSeed);

	// The next output; every draw also stirs the process-wide seed.
	un32 randUn32();
	// Characters drawn from the 60 letters and digits of random strings.
	std::string randString(un32 inLength);
	// A value from 0 to 1, both ends possible.
	double randUniform();
	// An exponentially distributed value; a draw of 0 gives positive infinity.
	double randExp(double inRate);
	// An approximately normal value with the given mean and standard deviation.
	double randGauss(double inMean, double inDeviation);

	// The process-wide seed: the local date-time's seconds XOR the millisecond counter at start-up.
	static std::atomic<un32> gSeed;
	// The letters of random strings (no w and no W).
	static const char theLetters[61];

private:
	void initByArray(const un32* inKey, un32 inKeyLength);
	void regenerate();

	un32 itsState[kStateSize];
	un32 itsIndex = kStateSize;
	un32 itsMag01[2] = {0, 0x9908B0DFu};
};
