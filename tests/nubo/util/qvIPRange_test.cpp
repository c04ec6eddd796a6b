/*
 * Checks which address pairs count as a valid range and how they print: as address/length when the
 * ends form a prefix block, otherwise as both ends joined by a dash.
 */
#include <gtest/gtest.h>

#include "support/qvAssertionCapture.h"
#include "util/qvIPRange.h"

TEST(qvIPRange, ValidityAndText)
{
	struct Case
	{
		const char* itsFrom;
		const char* itsTo;
		bool itsValid;
		const char* itsText;
	};
	const Case kCases[] = {
	    {"192.168.1.0", "192.168.1.255", true, "192.168.1.0/24"},
	    {"192.168.1.1", "192.168.1.10", true, "192.168.1.1 - 192.168.1.10"},
	    {"10.0.0.1", "10.0.0.1", true, "10.0.0.1/32"},
	    {"0.0.0.0", "10.0.0.1", true, "0.0.0.0 - 10.0.0.1"},
	    {"2001:db8::", "2001:db8::ffff", true, "2001:db8::0/112"},
	    {"2001:db8::1", "2001:db8::5", true, "2001:db8::1 - 2001:db8::5"},
	    {"10.0.0.5", "10.0.0.1", false, "10.0.0.5 - 10.0.0.1"},
	    {"10.0.0.1", "2001:db8::1", false, "10.0.0.1 - 2001:db8::1"},
	    {"::", "::", false, "::0 - ::0"},
	    {"0.0.0.0", "0.0.0.0", false, "0.0.0.0 - 0.0.0.0"},
	};
	for (const Case& theCase : kCases)
	{
		const qvIPRange theRange(qvIPv6(theCase.itsFrom), qvIPv6(theCase.itsTo));
		EXPECT_EQ(theRange.isValid(), theCase.itsValid) << theCase.itsFrom << " " << theCase.itsTo;
		qvAssertionCapture theCapture;
		EXPECT_EQ(theRange.toString(), theCase.itsText);
		// An invalid range still yields its text but reports a failed isValid() check. The capture
		// is made before toString() to catch that report, and anew for each row so none carries
		// over.
		EXPECT_EQ(theCapture.saw("isValid()"), !theCase.itsValid) << theCase.itsFrom << " " << theCase.itsTo;
	}
}
