// The address row record: which fields count as data of its own, copying and moving, and the text
// of an aging value.
#include <gtest/gtest.h>

#include <functional>

#include "engine/xwIPAMRangeListInterface.h"
#include "support/qvAssertionCapture.h"

using entryType = xwIPAMRangeListInterface::entry;

// Each row of the table makes one change to a fresh entry and states what empty() must then
// return. Being in use, last seen, the MAC address and the type text do not count as data, so an
// entry that has just one of them is still empty.
TEST(xwIPAMRangeListInterface, WhatMakesAnEntryCarryData)
{
	// The capture is created before the entry, so an assertion raised while the entry is built or
	// asked is counted.
	qvAssertionCapture theAssertions;
	const entryType theDefault;
	EXPECT_TRUE(theDefault.empty());
	EXPECT_EQ(theAssertions.count(), 0u);
	EXPECT_EQ(theDefault.id, kNoObjectID);
	EXPECT_EQ(theDefault.deviceID, kNoObjectID);
	EXPECT_EQ(theDefault.interfaceID, kNoObjectID);
	EXPECT_EQ(theDefault.pingState, xwIPAMRangeListInterface::ping_none);

	struct change
	{
		const char* itsWhat;
		std::function<void(entryType&)> itsChange;
		bool itsEmpty;
	};
	// A custom value counts by its text: {4, ""} leaves the entry empty, while {4, ""} with {5,
	// "x"} does not. Device 0 counts as a device, because an unset ID is kNoObjectID and not 0.
	const change theChanges[] = {
	    {"in use", [](entryType& e) { e.inUse = true; }, true},
	    {"last seen", [](entryType& e) { e.lastSeen = qvDateTime(1700000000u); }, true},
	    {"MAC address", [](entryType& e) { e.macAddress = "00:11:22:33:44:55"; }, true},
	    {"a text", [](entryType& e) { e.typeText = "Static"; }, true},
	    {"an empty custom value", [](entryType& e) { e.customValues = {{4, ""}}; }, true},
	    {"claimed", [](entryType& e) { e.claimed = true; }, false},
	    {"a DNS name", [](entryType& e) { e.dnsNames = {"host"}; }, false},
	    {"a PTR status", [](entryType& e) { e.ptrStatus = 3; }, false},
	    {"a custom value", [](entryType& e) { e.customValues = {{4, ""}, {5, "x"}}; }, false},
	    {"a device", [](entryType& e) { e.deviceID = 0; }, false},
	};
	for (const change& theChange : theChanges)
	{
		entryType theEntry;
		theChange.itsChange(theEntry);
		EXPECT_EQ(theEntry.empty(), theChange.itsEmpty) << theChange.itsWhat;
	}
}

TEST(xwIPAMRangeListInterface, CopiesShareNothingAndMovesEmptyTheSource)
{
	entryType theEntry;
	theEntry.dnsNames = {"a", "b"};
	theEntry.customValues = {{1, "x"}};
	theEntry.typeText = "Static";
	entryType theCopy = theEntry;
	// A write through the copy must not reach the original's list.
	theCopy.dnsNames[0] = "changed";
	EXPECT_EQ(theEntry.dnsNames[0], "a");
	entryType theMoved = std::move(theEntry);
	EXPECT_EQ(theMoved.dnsNames.size(), 2u);
	EXPECT_EQ(theMoved.typeText, "Static");
	// The containers are checked in the source as well, typeText just in the target.
	EXPECT_TRUE(theEntry.dnsNames.empty()); // NOLINT(bugprone-use-after-move)
	EXPECT_TRUE(theEntry.customValues.empty());
}

TEST(xwIPAMRangeListInterface, AgingText)
{
	EXPECT_EQ(xwIPAMRangeListInterface::agingAsString(0), "");
	// The largest 32-bit value is no time but the mark for rows that differ.
	EXPECT_EQ(xwIPAMRangeListInterface::agingAsString(0xFFFFFFFF), "<multiple values>");
	// The hours since 1601 of a moment, printed as the date and time without seconds.
	const qvDateTime theMoment(1700000000u - 1700000000u % 3600u);
	// The moment was cut to a full hour, 1700000000 - 800 = 1699999200, because a count of hours
	// loses the minutes and the two texts would then differ.
	const std::string theText = xwIPAMRangeListInterface::agingAsString(theMoment.getTimeAsHoursSince1601());
	EXPECT_EQ(theText, theMoment.asString(static_cast<qvDate::dateFormat>(0), true, false, false));
	EXPECT_FALSE(theText.empty());
	// A "<" would mean that the text for multiple values was returned.
	EXPECT_EQ(theText.find("<"), std::string::npos);

	const xwIPAMRangeListInterface::query theQuery;
	EXPECT_EQ(theQuery.text, "");
	EXPECT_EQ(theQuery.number, 1u);
	EXPECT_TRUE(theQuery.ids.empty());
	EXPECT_EQ(theQuery.flag, 0);
}
