/*
 * Appends the same pieces to a growing byte collection and to a std::string and compares the two,
 * once while it grows unaided and once inside a reserved block whose address must stay put.
 */
#include <gtest/gtest.h>

#include <string>

#include "netobjects/qvCollectedBytes.h"

namespace
{
std::string collectedText(const qvCollectedBytes& inBytes)
{
	return std::string(reinterpret_cast<const char*>(inBytes.data()), inBytes.size());
}
}

TEST(qvCollectedBytes, KeepsEveryByteAcrossItsGrowth)
{
	// Pieces that cross the first block, the change to mapped memory at 1 MiB and its remapping.
	qvCollectedBytes theBytes;
	EXPECT_TRUE(theBytes.empty());
	theBytes.append(nullptr, 0);
	EXPECT_TRUE(theBytes.empty());
	std::string theExpected;
	for (size_t theLength : {size_t(1), size_t(4095), size_t(2), size_t(30000), size_t(1u << 20), size_t(3u << 20), size_t(7)})
	{
		// The fill letter follows from the length so far, so neighbouring pieces differ: 'a' at 0,
		// 'b' at 1, 'o' at 4096. Bytes misplaced by a growth step then show in the final
		// comparison.
		const std::string thePiece(theLength, static_cast<char>('a' + theExpected.size() % 26));
		theBytes.append(reinterpret_cast<const un8*>(thePiece.data()), thePiece.size());
		theExpected += thePiece;
		ASSERT_EQ(theBytes.size(), theExpected.size());
	}
	EXPECT_EQ(collectedText(theBytes), theExpected);

	// Cleared, the block is used again from its start.
	theBytes.clear();
	EXPECT_TRUE(theBytes.empty());
	theBytes.append(reinterpret_cast<const un8*>("xyz"), 3);
	EXPECT_EQ(collectedText(theBytes), "xyz");
}

TEST(qvCollectedBytes, AReservedBlockDoesNotMoveWhileItFills)
{
	qvCollectedBytes theBytes;
	theBytes.append(reinterpret_cast<const un8*>("head"), 4);
	theBytes.reserve(5u << 20);
	ASSERT_GE(theBytes.capacity(), size_t(5u << 20));
	const un8* const theBlock = theBytes.data();
	std::string theExpected = "head";
	const std::string thePiece(30000, 'p');
	// Ends while the content still fits the reservation: 4 + 174 * 30000 = 5220004 bytes; one more
	// piece would pass 5242880, where the block may move.
	while (theExpected.size() + thePiece.size() <= (5u << 20))
	{
		theBytes.append(reinterpret_cast<const un8*>(thePiece.data()), thePiece.size());
		theExpected += thePiece;
		ASSERT_EQ(theBytes.data(), theBlock);
	}
	EXPECT_EQ(collectedText(theBytes), theExpected);
	// A smaller reservation changes nothing.
	theBytes.reserve(10);
	EXPECT_EQ(theBytes.data(), theBlock);
}
