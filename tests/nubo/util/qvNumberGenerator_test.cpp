/*
 * Checks a random number generator that is seeded from a replaceable clock and draws from the C
 * library's std::rand. The fixture pins the clock, so randomize gives a known seed and the same
 * sequence can be produced again, either by the generator or by calling std::rand directly. Seed
 * and clock are static state, which is why each test calls randomize before it draws.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "util/qvNumberGenerator.h"

namespace
{
std::time_t gPinnedNow = 1700000000;

std::time_t pinnedClock()
{
	return gPinnedNow;
}

// Pins the generator's clock for one test.
class qvNumberGeneratorTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		gPinnedNow = 1700000000;
		qvNumberGenerator::setClock(&pinnedClock);
	}
	// The clock setting outlives the fixture; left in place, pinnedClock would go on feeding later
	// users of the generator.
	void TearDown() override { qvNumberGenerator::setClock(nullptr); }

	// Mixes the wide, the 16-bit and the ranged call, which all advance one sequence, so two
	// results are equal only if the calls are made in the same order from the same seed.
	static std::vector<un32> draws()
	{
		std::vector<un32> theDraws;
		for (int theDraw = 0; theDraw < 8; ++theDraw)
			theDraws.push_back(qvNumberGenerator::rand());
		theDraws.push_back(qvNumberGenerator::rand16());
		theDraws.push_back(qvNumberGenerator::rand(1000, 2000));
		return theDraws;
	}
};
}

TEST_F(qvNumberGeneratorTest, RandomizeTwiceInOneSecondRestartsTheSequence)
{
	qvNumberGenerator::randomize();
	const std::vector<un32> theFirst = draws();
	qvNumberGenerator::randomize();
	EXPECT_EQ(draws(), theFirst);

	++gPinnedNow;
	qvNumberGenerator::randomize();
	EXPECT_NE(draws(), theFirst);
}

TEST_F(qvNumberGeneratorTest, TheWideValueIsTwoDrawsCombinedByOr)
{
	// The raw draws are taken first and the generator is then seeded with the same second, so it
	// gets these very numbers again.
	std::srand(static_cast<unsigned>(gPinnedNow));
	const un32 theFirst = static_cast<un32>(std::rand());
	const un32 theSecond = static_cast<un32>(std::rand());
	qvNumberGenerator::randomize();
	// The halves can overlap, because a draw may have more than 16 bits: 0x12345 and 0x20001 give
	// 0x23450000 | 0x20001 = 0x23470001.
	EXPECT_EQ(qvNumberGenerator::rand(), (theFirst << 16) | theSecond);
	qvNumberGenerator::randomize();
	EXPECT_EQ(qvNumberGenerator::rand16(), static_cast<un16>(theFirst));
}

TEST_F(qvNumberGeneratorTest, Ranges)
{
	qvNumberGenerator::randomize();
	bool theSawLow = false;
	bool theSawHighest = false;
	for (int theDraw = 0; theDraw < 2000; ++theDraw)
	{
		EXPECT_EQ(qvNumberGenerator::rand(1u), 0u);
		EXPECT_EQ(qvNumberGenerator::rand16(static_cast<un16>(1)), 0u);
		EXPECT_EQ(qvNumberGenerator::rand(10u, 11u), 10u);
		EXPECT_EQ(qvNumberGenerator::rand16(static_cast<un16>(10), static_cast<un16>(11)), 10u);
		EXPECT_LT(qvNumberGenerator::rand(7u), 7u);
		EXPECT_LT(qvNumberGenerator::rand16(static_cast<un16>(7)), 7u);
		// The upper bound is exclusive: 5 to 9 gives 5, 6, 7 or 8, and over 2000 draws both ends
		// have to turn up.
		const un32 theValue = qvNumberGenerator::rand(5u, 9u);
		EXPECT_GE(theValue, 5u);
		EXPECT_LT(theValue, 9u);
		theSawLow |= theValue == 5;
		theSawHighest |= theValue == 8;
		const un16 theShort = qvNumberGenerator::rand16(static_cast<un16>(65530), static_cast<un16>(65535));
		EXPECT_GE(theShort, 65530u);
		EXPECT_LT(theShort, 65535u);
	}
	EXPECT_TRUE(theSawLow && theSawHighest);
	// Empty ranges are the caller's mistake; they give the lower bound, not a division by zero.
	EXPECT_EQ(qvNumberGenerator::rand(0u), 0u);
	EXPECT_EQ(qvNumberGenerator::rand(9u, 9u), 9u);
	// A reversed range counts as empty too. Its unsigned width 3 - 9 would wrap to 4294967290, so
	// a check for a width of zero alone would not catch it.
	EXPECT_EQ(qvNumberGenerator::rand(9u, 3u), 9u);
	EXPECT_EQ(qvNumberGenerator::rand16(static_cast<un16>(0)), 0u);
	EXPECT_EQ(qvNumberGenerator::rand16(static_cast<un16>(4), static_cast<un16>(4)), 4u);
}
