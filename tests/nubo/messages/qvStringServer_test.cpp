#include <gtest/gtest.h>

#include "messages/qvStringServer.h"
#include "support/qvAssertionCapture.h"

TEST(qvStringServer, RegistersTablesAndSingleTexts)
{
	qvAssertionCapture theChecks;
	qvStringServer theServer;
	const qvStringServer::entry kTable[] = {{7, "seven"}, {9, "nine"}, {0, "after the end"}, {11, "never read"}};
	theServer.addStrings(kTable);
	EXPECT_EQ(theServer.getString(7), "seven");
	EXPECT_EQ(theServer.getString(9), "nine");
	EXPECT_EQ(theChecks.count(), 0u);

	// The table ends at identifier 0, and identifier 0 is always the empty text.
	EXPECT_EQ(theServer.getString(0), "");
	EXPECT_EQ(theServer.getString(11), "");
	EXPECT_TRUE(theChecks.saw("itsStrMap.find(inRef) != itsStrMap.end()"));

	// A second registration replaces the text after a debug check.
	theChecks.reset();
	theServer.addString(12, "twelve");
	EXPECT_EQ(theChecks.count(), 0u);
	theServer.addString(7, "SEVEN");
	EXPECT_TRUE(theChecks.saw("itsStrMap.find(inRef) == itsStrMap.end()"));
	EXPECT_EQ(theServer.getString(7), "SEVEN");
	EXPECT_EQ(theServer.getString(12), "twelve");
}
