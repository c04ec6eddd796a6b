/*
 * Checks the generator against known Mersenne Twister values and std::mt19937, then checks the
 * letters, uniform, exponential and normal values built on its 32-bit draws. Fixed seeds make
 * these sequences repeatable. The seed test follows gSeed, which draws stir and default
 * construction reads, so the order of draws and constructions matters there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "util/qvRandom.h"

TEST(qvRandom, ReferenceSequences)
{
	qvRandom theDefault(5489);
	EXPECT_EQ(theDefault.randUn32(), 3499211612u);
	EXPECT_EQ(theDefault.randUn32(), 581869302u);
	EXPECT_EQ(theDefault.randUn32(), 3890346734u);
	qvRandom theZero(0);
	EXPECT_EQ(theZero.randUn32(), 2357136044u);

	// The published init_by_array test vector.
	const un32 theKey[] = {0x123, 0x234, 0x345, 0x456};
	qvRandom theKeyed(theKey, 4);
	const un32 kKeyed[] = {1067595299u, 955945823u, 477289528u, 4107218783u, 4228976476u};
	for (const un32 theExpected : kKeyed)
		EXPECT_EQ(theKeyed.randUn32(), theExpected);
}

TEST(qvRandom, AgreesWithTheStandardEngineAcrossBlocks)
{
	for (const un32 theSeed : {5489u, 1u, 0xFFFFFFFFu, 20240601u})
	{
		qvRandom theRandom(theSeed);
		std::mt19937 theReference(theSeed);
		for (int i = 0; i < 2000; ++i) // more than three regenerations of the block
			ASSERT_EQ(theRandom.randUn32(), theReference()) << "seed " << theSeed << " draw " << i;
	}
	qvRandom theRandom(5489);
	un32 theValue = 0;
	// The 10000th draw for seed 5489 is the check value the C++ standard gives for mt19937.
	for (int i = 0; i < 10000; ++i)
		theValue = theRandom.randUn32();
	EXPECT_EQ(theValue, 4123659995u);

	// A new seed must also reset the position in the block, or the next draw would not be the
	// first of seed 7.
	theRandom.init(7);
	std::mt19937 theReference(7);
	EXPECT_EQ(theRandom.randUn32(), theReference());
}

TEST(qvRandom, DrawsStirTheProcessSeed)
{
	qvRandom theFirst;
	qvRandom theSecond;
	// Constructed without a draw in between: the same sequence.
	for (int i = 0; i < 3; ++i)
		EXPECT_EQ(theFirst.randUn32(), theSecond.randUn32());

	qvRandom theRandom(99);
	for (int i = 0; i < 5; ++i)
	{
		// Read again before each draw, because the draw changes it: 12 before and a draw of 10
		// leave 12 ^ 5 = 9.
		const un32 theBefore = qvRandom::gSeed.load();
		const un32 theDraw = theRandom.randUn32();
		EXPECT_EQ(qvRandom::gSeed.load(), theBefore ^ (theDraw >> 1));
	}
	const un32 theSeed = qvRandom::gSeed.load();
	qvRandom theFromSeed;
	qvRandom theExplicit(theSeed);
	EXPECT_EQ(theFromSeed.randUn32(), theExplicit.randUn32());
}

TEST(qvRandom, StringsAndRealValues)
{
	qvRandom theRandom(12345);
	// An empty string must use no draw, since the letters are compared below from the first draw
	// of seed 12345.
	EXPECT_EQ(theRandom.randString(0), "");
	const std::string theText = theRandom.randString(1000);
	ASSERT_EQ(theText.size(), 1000u);
	EXPECT_EQ(theText.find_first_not_of(qvRandom::theLetters), std::string::npos);
	EXPECT_EQ(theText.find_first_of("wW"), std::string::npos);
	EXPECT_EQ(std::string(qvRandom::theLetters).size(), 60u);

	// Each character is the letter of one draw modulo 60.
	qvRandom theDraws(12345);
	for (size_t i = 0; i < 20; ++i)
		EXPECT_EQ(theText[i], qvRandom::theLetters[theDraws.randUn32() % 60]) << i;

	double theSum = 0;
	for (int i = 0; i < 5000; ++i)
	{
		const double theValue = theRandom.randUniform();
		ASSERT_GE(theValue, 0.0);
		// The divisor is 4294967295, the largest draw, so 1.0 itself can occur.
		ASSERT_LE(theValue, 1.0);
		theSum += theValue;
	}
	EXPECT_NEAR(theSum / 5000, 0.5, 0.05);

	qvRandom theSame(77);
	const un32 theDraw = qvRandom(77).randUn32();
	// The first argument divides the negative logarithm: a uniform value of 0.5 gives 0.693 / 2 =
	// 0.347.
	EXPECT_DOUBLE_EQ(theSame.randExp(2.0), -std::log(theDraw / 4294967295.0) / 2.0);
	EXPECT_EQ(theRandom.randGauss(3.25, 0.0), 3.25);

	// The normal values centre on the mean with the given deviation.
	double theGaussSum = 0;
	double theSquares = 0;
	const int kDraws = 4000;
	for (int i = 0; i < kDraws; ++i)
	{
		const double theValue = theRandom.randGauss(10.0, 2.0);
		theGaussSum += theValue;
		theSquares += (theValue - 10.0) * (theValue - 10.0);
	}
	// The mean of 4000 values strays by about 2 / sqrt(4000) = 0.03, well inside 0.2.
	EXPECT_NEAR(theGaussSum / kDraws, 10.0, 0.2);
	EXPECT_NEAR(std::sqrt(theSquares / kDraws), 2.0, 0.2);
}
