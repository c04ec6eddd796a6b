/*
 * Checks a byte buffer that owns its memory, through allocating, growing, copying and adopting,
 * and a string stream that owns the text it hands out. In the buffer, data pointer and size change
 * together: an empty one has a null pointer and size 0. The flag passed to the allocating calls
 * chooses between throwing and returning false on failure.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/qvAssertionCapture.h"
#include "util/qvAlloc.h"
#include "util/qvStrStream.h"

TEST(qvAlloc, AllocateGrowAndAdopt)
{
	qvAlloc theEmpty;
	EXPECT_EQ(theEmpty.getData(), nullptr);
	EXPECT_EQ(theEmpty.getSize(), 0u);
	// Growing an empty buffer allocates.
	ASSERT_TRUE(theEmpty.grow(8, true));
	EXPECT_NE(theEmpty.getData(), nullptr);
	EXPECT_EQ(theEmpty.getSize(), 8u);

	qvAlloc theBuffer(4, true);
	ASSERT_NE(theBuffer.getData(), nullptr);
	std::memcpy(theBuffer.getData(), "abcd", 4);
	// Kept to show that a grow which is not needed leaves the memory where it is.
	const un8* theOld = theBuffer.getData();
	// Not above the present size: nothing changes.
	EXPECT_TRUE(theBuffer.grow(4, true));
	EXPECT_TRUE(theBuffer.grow(2, false));
	EXPECT_EQ(theBuffer.getData(), theOld);
	EXPECT_EQ(theBuffer.getSize(), 4u);
	// Larger: the content moves to the start of the new buffer.
	ASSERT_TRUE(theBuffer.grow(100, false));
	EXPECT_EQ(theBuffer.getSize(), 100u);
	EXPECT_EQ(std::memcmp(theBuffer.getData(), "abcd", 4), 0);

	qvAlloc theCopy(theBuffer, true);
	EXPECT_EQ(theCopy.getSize(), 100u);
	// A separate block: sharing one would free it twice.
	EXPECT_NE(theCopy.getData(), theBuffer.getData());
	EXPECT_EQ(std::memcmp(theCopy.getData(), "abcd", 4), 0);

	// Unlike grow, allocate takes the new size even when it is smaller, here 16 after 100.
	ASSERT_TRUE(theBuffer.allocate(16, false));
	EXPECT_EQ(theBuffer.getSize(), 16u);

	// The buffer takes over this very array and frees it, so the test must not delete it. The same
	// holds for the array given to setData below.
	un8* theOwn = new un8[3]{1, 2, 3};
	qvAlloc theAdopted(theOwn, 3);
	EXPECT_EQ(theAdopted.getData(), theOwn);
	theAdopted.setData(new un8[5], 5);
	EXPECT_EQ(theAdopted.getSize(), 5u);
	theAdopted.clear();
	EXPECT_EQ(theAdopted.getData(), nullptr);
	EXPECT_EQ(theAdopted.getSize(), 0u);

	// A non-throwing allocation either succeeds or leaves an empty buffer, never a size without data.
	qvAlloc theHuge;
	// Whether nearly 4 GiB can be had depends on the machine, so both outcomes are accepted.
	if (theHuge.allocate(0xFFFFFFFF, false))
		EXPECT_EQ(theHuge.getSize(), 0xFFFFFFFFu);
	else
	{
		EXPECT_EQ(theHuge.getData(), nullptr);
		EXPECT_EQ(theHuge.getSize(), 0u);
	}
	theHuge.clear();

	qvAssertionCapture theCapture;
	qvAlloc theZero;
	theZero.allocate(0, true);
	EXPECT_TRUE(theCapture.saw("inSize"));
}

TEST(qvStrStream, TextTakenWithStrIsReleasedWithTheStream)
{
	std::string theCopy;
	{
		qvStrStream theStream;
		theStream << "line " << 42 << '\n';
		const char* theText = theStream.str();
		// Copied by length and inside the block, because the text pointer is dead once the stream
		// is gone.
		theCopy.assign(theText, static_cast<size_t>(theStream.pcount()));
	}
	EXPECT_EQ(theCopy, "line 42\n");
	qvStrStream theReadBack;
	theReadBack << "7 words";
	int theNumber = 0;
	std::string theWord;
	// Reading the number stops at the blank, which leaves "words" for the second read.
	theReadBack >> theNumber >> theWord;
	EXPECT_EQ(theNumber, 7);
	EXPECT_EQ(theWord, "words");
}
