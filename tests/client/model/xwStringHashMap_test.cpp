/*
 * Checks a map that keeps one copy of each text and returns a pointer to it, so that equal texts
 * can be told by equal pointers. The tests cover the hash, texts that differ only in case, two
 * texts with one hash, and four threads that put the same texts in at once.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "util/xwStringHashMap.h"

TEST(StringHashMap, HashMatchesPublishedFNV1aValues)
{
	EXPECT_EQ(generateHashValue(""), 0x811C9DC5u);
	EXPECT_EQ(generateHashValue("a"), 0xE40C292Cu);
	EXPECT_EQ(generateHashValue("foobar"), 0xBF9CF968u);
}

TEST(StringHashMap, EqualTextsShareOneCopyAndOthersGetTheirOwn)
{
	xwStringHashMap theMap;
	std::string theText = "example.com.";
	const char* const theFirst = theMap.put(theText.c_str());
	theText[0] = 'x'; // the map keeps a copy, not the caller's buffer
	EXPECT_STREQ(theFirst, "example.com.");
	EXPECT_EQ(theMap.put("example.com."), theFirst);
	const char* const theUpper = theMap.put("Example.com.");
	EXPECT_NE(theUpper, theFirst);
	EXPECT_STREQ(theUpper, "Example.com.");
	const char* const theEmpty = theMap.put("");
	EXPECT_STREQ(theEmpty, "");
	EXPECT_EQ(theMap.put(std::string()), theEmpty);
	// The three are "example.com.", "Example.com." and the empty text; putting a text in again
	// adds nothing.
	EXPECT_EQ(theMap.size(), 3u);
}

TEST(StringHashMap, TextsWithTheSameHashKeepTheirOwnCopies)
{
	// The pair is of use only while its hashes are equal. With another hash function it would no
	// longer collide, and the test would stop here.
	ASSERT_EQ(generateHashValue("glbvs.com."), generateHashValue("yacxa.com."));
	xwStringHashMap theMap;
	const char* const theFirst = theMap.put("glbvs.com.");
	const char* const theSecond = theMap.put("yacxa.com.");
	EXPECT_NE(theFirst, theSecond);
	EXPECT_STREQ(theFirst, "glbvs.com.");
	EXPECT_STREQ(theSecond, "yacxa.com.");
	EXPECT_EQ(theMap.put("glbvs.com."), theFirst);
	EXPECT_EQ(theMap.put("yacxa.com."), theSecond);
}

TEST(StringHashMap, FourThreadsGetOnePointerPerText)
{
	xwStringHashMap theMap;
	constexpr int kTexts = 500;
	// Steps prime to the count, so each thread visits every text once.
	static constexpr int kSteps[4] = {1, 3, 7, 9};
	std::vector<std::vector<const char*>> theResults(4, std::vector<const char*>(kTexts));
	std::vector<std::thread> theThreads;
	for (int t = 0; t < 4; ++t)
		theThreads.emplace_back([&theMap, &theResults, t] {
			for (int i = 0; i < kTexts; ++i)
			{
				// Each thread walks the texts in its own order.
				const int theIndex = (i * kSteps[t]) % kTexts;
				// Only the map is shared between the threads. Each writes to its own vector of
				// results, already at full size, so those writes need no lock. With step 3 a
				// thread visits 0, 3, up to 498, and then 1.
				theResults[t][theIndex] = theMap.put("zone" + std::to_string(theIndex) + ".example.");
			}
		});
	for (std::thread& theThread : theThreads)
		theThread.join();
	std::set<const char*> theDistinct;
	for (int i = 0; i < kTexts; ++i)
	{
		for (int t = 1; t < 4; ++t)
			EXPECT_EQ(theResults[t][i], theResults[0][i]) << i;
		EXPECT_EQ(std::string(theResults[0][i]), "zone" + std::to_string(i) + ".example.");
		theDistinct.insert(theResults[0][i]);
	}
	EXPECT_EQ(theDistinct.size(), static_cast<size_t>(kTexts));
	EXPECT_EQ(theMap.size(), static_cast<size_t>(kTexts));
}
