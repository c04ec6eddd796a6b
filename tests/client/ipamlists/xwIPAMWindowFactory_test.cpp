// The DHCP configuration window, the range window and the range properties dialog come from the
// installed factory; without one, or when it answers null, nothing opens.
#include <gtest/gtest.h>

#include "xwIPAMWindowDouble.h"

using namespace ipamliststest;

namespace
{
// Checks that the static create methods ask whichever factory is installed at that moment, and
// which access flag lets the properties dialog edit. The first test looks before, during and after
// the life of one factory, so it needs a start with none installed. The second builds the dialogs
// directly and needs no factory.
xwIPAMRange windowRange(un32 inID, const char* inFrom, const char* inTo)
{
	xwIPAMRange theRange(0);
	theRange.rangeId = inID;
	theRange.setFromTo(qvIPv6(inFrom), qvIPv6(inTo));
	return theRange;
}
}

TEST(IPAMWindowFactory, CreateAsksTheInstalledFactoryAndAnswersNullWithoutOne)
{
	const xwIPAMRange theRange = windowRange(7, "10.0.0.0", "10.0.0.255");
	xwScope theScope;
	theScope.scopeInstanceID = 40;
	ASSERT_EQ(xwIPAMWindowFactory::get(), nullptr);
	EXPECT_EQ(xwIPAMRangeListWindow::create(theRange), nullptr);
	EXPECT_EQ(xwDHCPConfigWindow::create({theScope}, theRange), nullptr);
	EXPECT_EQ(xwIPAMRangePropertiesDialog::create({theRange}, nullptr), nullptr);
	{
		// The inner block bounds the factory's life; its destructor has run by the last check of
		// get().
		RecordingWindowFactory theFactory;
		xwIPAMRangeListWindow* const theWindow = xwIPAMRangeListWindow::create(theRange);
		ASSERT_NE(theWindow, nullptr);
		EXPECT_TRUE(theWindow->isWorkingWith(objectType_range, 7));
		EXPECT_FALSE(theWindow->isWorkingWith(objectType_range, 8));
		// The same number under another object type must not match.
		EXPECT_FALSE(theWindow->isWorkingWith(objectType_dhcpScope, 7));
		EXPECT_NE(xwDHCPConfigWindow::create({theScope}, theRange), nullptr);
		// The request is answered with null, yet it still appears as the third recorded line.
		theFactory.itsAnswerNull = true;
		EXPECT_EQ(xwIPAMRangePropertiesDialog::create({theRange}, nullptr), nullptr);
		EXPECT_EQ(theFactory.itsCalls, (std::vector<std::string>{"range window 10.0.0.0/24",
		                                                         "scope window 10.0.0.0/24 with 40",
		                                                         "properties 10.0.0.0/24"}));
	}
	EXPECT_EQ(xwIPAMWindowFactory::get(), nullptr);
}

TEST(IPAMWindowFactory, ThePropertiesDialogMayEditOnlyWhenEveryRangeCarriesTheEditRight)
{
	xwIPAMRange theFirst = windowRange(7, "10.0.0.0", "10.0.0.255");
	xwIPAMRange theSecond = windowRange(8, "10.0.1.0", "10.0.1.255");
	EXPECT_TRUE(RecordingPropertiesDialog({theFirst, theSecond}).hasAccessToEditProperties());
	// Taking flag 4 from one of the two ranges is enough to lose the right for the whole dialog.
	theSecond.itsAccessFlags[4] = false;
	EXPECT_FALSE(RecordingPropertiesDialog({theFirst, theSecond}).hasAccessToEditProperties());
	theSecond.itsAccessFlags[4] = true;
	// With flag 4 back, clearing its neighbour changes nothing, which pins the check to index 4.
	theSecond.itsAccessFlags[3] = false;
	EXPECT_TRUE(RecordingPropertiesDialog({theFirst, theSecond}).hasAccessToEditProperties());
}
