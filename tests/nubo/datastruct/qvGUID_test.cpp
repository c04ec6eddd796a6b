/*
 * Tests a 16-byte identifier in its text, generated and wire forms. A fixed sample serves as the
 * reference for parsing, comparing and writing. Text that cannot be read gives an empty GUID
 * instead of an exception, while a wire buffer that is too short throws. The generation test
 * depends on the process-wide random seed, so nothing else may draw from it meanwhile.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "datastruct/qvGUID.h"
#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetWriter.h"
#include "support/qvAssertionCapture.h"
#include "util/qvRandom.h"

namespace
{
// Several parts begin with a zero digit, so lost padding in the text form would show.
qvGUID sample()
{
	qvGUID theGUID;
	theGUID.itsData1 = 0x0123abcd;
	theGUID.itsData2 = 0x4567;
	theGUID.itsData3 = 0x89ef;
	const un8 theBytes[8] = {0x00, 0x1f, 0xa0, 0x0b, 0xc2, 0xd3, 0xe4, 0xff};
	std::copy(theBytes, theBytes + 8, theGUID.itsData4);
	return theGUID;
}
}

TEST(qvGUID, TextForms)
{
	const qvGUID theGUID = sample();
	EXPECT_EQ(theGUID.asString(true), "{0123abcd-4567-89ef-001f-a00bc2d3e4ff}");
	EXPECT_EQ(theGUID.asString(false), "0123abcd-4567-89ef-001f-a00bc2d3e4ff");
	EXPECT_EQ(qvGUID().asString(), "{00000000-0000-0000-0000-000000000000}");

	struct Case
	{
		const char* itsText;
		bool itsIsSample; // else the empty GUID
	};
	// Braces are optional and may be doubled, the case of the digits is ignored, and text after
	// the closing brace does no harm. Every group must have its full length, so a last group of 10
	// digits instead of 12 gives the empty GUID.
	const Case kCases[] = {
	    {"{0123abcd-4567-89ef-001f-a00bc2d3e4ff}", true},
	    {"0123abcd-4567-89ef-001f-a00bc2d3e4ff", true},
	    {"{{0123ABCD-4567-89EF-001F-A00BC2D3E4FF}}", true},
	    {"0123abcd-4567-89ef-001f-a00bc2d3e4ff} trailing", true},
	    {"{00000000-0000-0000-0000-000000000000}", false},
	    // One hex group missing, a bad digit, nothing at all.
	    {"{0123abcd-4567-001f-a00bc2d3e4ff}", false},
	    {"{0123abcd-4567-89ef-001f-a00bc2d3e4}", false},
	    {"{0123abcd-4567-89eg-001f-a00bc2d3e4ff}", false},
	    {"", false},
	    {"{}", false},
	};
	for (const auto& theCase : kCases)
	{
		const qvGUID theRead{std::string(theCase.itsText)};
		if (theCase.itsIsSample)
			EXPECT_EQ(theRead, sample()) << theCase.itsText;
		else
			EXPECT_TRUE(theRead.isEmpty()) << theCase.itsText;
	}
	qvAssertionCapture theCapture;
	EXPECT_TRUE(qvGUID(std::string("not a guid")).isEmpty());
	EXPECT_TRUE(theCapture.saw("false"));
}

TEST(qvGUID, EmptyGenerateAndCompare)
{
	qvGUID theGUID = sample();
	EXPECT_FALSE(theGUID.isEmpty());
	EXPECT_NE(theGUID, qvGUID());
	// Changes just the last of the 16 bytes, so a comparison that stops early would fail.
	theGUID.itsData4[7] = 0xfe;
	EXPECT_NE(theGUID, sample());
	theGUID.clear();
	EXPECT_TRUE(theGUID.isEmpty());
	EXPECT_TRUE(qvGUID(qvGUID::init_empty).isEmpty());

	// A generated GUID takes its parts from successive draws of a generator seeded from the process seed.
	const un32 theSeed = qvRandom::gSeed.load();
	qvRandom theExpected(theSeed);
	const qvGUID theNew(qvGUID::init_generate);
	EXPECT_EQ(theNew.itsData1, theExpected.randUn32());
	// One draw is spent on each part, 1 + 1 + 1 + 8 = 11 in all, and narrower parts keep the low
	// bits.
	EXPECT_EQ(theNew.itsData2, static_cast<un16>(theExpected.randUn32()));
	EXPECT_EQ(theNew.itsData3, static_cast<un16>(theExpected.randUn32()));
	for (int i = 0; i < 8; ++i)
		EXPECT_EQ(theNew.itsData4[i], static_cast<un8>(theExpected.randUn32())) << i;
	// The draws move the process seed on, so the next GUID differs.
	std::set<std::string> theSeen;
	for (int i = 0; i < 100; ++i)
		EXPECT_TRUE(theSeen.insert(qvGUID(qvGUID::init_generate).asString()).second);
	const qvGUID theReadBack(theNew.asString(false));
	EXPECT_EQ(theReadBack, theNew);
}

TEST(qvGUID, WireForm)
{
	un8 theBuffer[32] = {};
	qvNetWriter theWriter(theBuffer, sizeof theBuffer);
	theWriter << sample();
	// The first three parts go out high byte first, 0x4567 as 45 67, and the last eight bytes in
	// stored order.
	const un8 kExpected[16] = {0x01, 0x23, 0xab, 0xcd, 0x45, 0x67, 0x89, 0xef,
	                           0x00, 0x1f, 0xa0, 0x0b, 0xc2, 0xd3, 0xe4, 0xff};
	ASSERT_EQ(theWriter.count(), 16u);
	EXPECT_EQ(std::vector<un8>(theBuffer, theBuffer + 16), std::vector<un8>(kExpected, kExpected + 16));

	qvNetReader theReader(theBuffer, 16);
	qvGUID theRead;
	theReader >> theRead;
	EXPECT_EQ(theRead, sample());

	// A short buffer is refused and leaves the GUID as it was.
	qvNetReader theShort(theBuffer, 15);
	qvGUID theKept = sample();
	// Differs from the 0x0123abcd in the buffer, so a read that fills in parts before failing
	// would be noticed.
	theKept.itsData1 = 7;
	EXPECT_THROW(theShort >> theKept, std::out_of_range);
	EXPECT_EQ(theKept.itsData1, 7u);
}
