#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "datastruct/qvSharedText.h"

TEST(qvSharedText, EqualTextsAreHeldOnce)
{
	const qvSharedText theNone;
	EXPECT_TRUE(theNone.empty());
	EXPECT_EQ(theNone.text(), "");
	EXPECT_TRUE(qvSharedText(std::string()).empty());

	const qvSharedText theFirst(std::string("3600"));
	const qvSharedText theSecond(std::string("3600"));
	EXPECT_EQ(theFirst.text(), "3600");
	EXPECT_EQ(&theFirst.text(), &theSecond.text());
	EXPECT_NE(&qvSharedText(std::string("1h")).text(), &theFirst.text());

	qvSharedText theText(std::string("600"));
	const std::string* const theHeld = &theText.text();
	theText = theText.text(); // its own text again
	EXPECT_EQ(&theText.text(), theHeld);
	qvSharedText theMoved(std::move(theText));
	EXPECT_EQ(theMoved.text(), "600");
	EXPECT_TRUE(theText.empty()); // a moved-from text is empty
	theMoved = std::string();
	EXPECT_TRUE(theMoved.empty());
}

TEST(qvSharedText, ThreadsShareTheSameTexts)
{
	constexpr int kThreads = 4;
	std::vector<const std::string*> theSeen(kThreads);
	std::vector<std::thread> theThreads;
	for (int t = 0; t < kThreads; ++t)
		theThreads.emplace_back([t, &theSeen] {
			for (int i = 0; i < 200; ++i)
			{
				const qvSharedText theOther(std::to_string(i % 7 + 1) + "d");
				const qvSharedText theText(std::string("86400"));
				theSeen[t] = &theText.text();
			}
		});
	for (std::thread& theThread : theThreads)
		theThread.join();
	for (int t = 1; t < kThreads; ++t)
		EXPECT_EQ(theSeen[t], theSeen[0]);
	EXPECT_EQ(*theSeen[0], "86400");
}

namespace
{
// Distinct texts until one is no longer shared: from then on each holder has a copy of its own. Names
// on the error stream each check that fails; their count.
int checkTextsBeyondTheBound()
{
	int theFailures = 0;
	const auto check = [&theFailures](bool inHolds, const char* inWhat) {
		if (!inHolds)
		{
			std::fprintf(stderr, "does not hold: %s\n", inWhat);
			++theFailures;
		}
	};
	std::vector<qvSharedText> theTexts;
	std::string theLast;
	for (size_t i = 0; i <= qvSharedText::kMaxShared + 1; ++i)
	{
		theLast = "bound-" + std::to_string(i);
		theTexts.emplace_back(theLast);
	}
	const qvSharedText theAgain(theLast);
	check(theAgain.text() == theLast, "the text beyond the bound is kept");
	check(&theAgain.text() != &theTexts.back().text(), "the text beyond the bound is owned");
	qvSharedText theCopy(theAgain);
	check(theCopy.text() == theLast, "a copy of an owned text has the text");
	check(&theCopy.text() != &theAgain.text(), "a copy of an owned text owns a copy");
	theCopy = theTexts.front();
	check(&theCopy.text() == &theTexts.front().text(), "a shared one is shared by the copy");
	theCopy = theAgain;
	check(theCopy.text() == theLast, "an owned text assigned is copied");
	theCopy = theCopy.text(); // its own owned text again
	check(theCopy.text() == theLast, "its own owned text assigned again is kept");
	return theFailures;
}
}

TEST(qvSharedText, BeyondTheBoundTextsAreOwned)
{
	// The texts stay shared for the life of the process: the table is filled in a child process, so
	// that the texts of the tests that run after this one in the same process are still shared.
	EXPECT_EXIT(std::exit(checkTextsBeyondTheBound()), ::testing::ExitedWithCode(0), "");
}
