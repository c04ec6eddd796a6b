/*
 * Fixed names, serial numbers and durations go through the static helpers of qvDNSStringUtils, and
 * the results are compared with literal answers. The tests move from legality checks to label
 * counting and super domains, then to bounded buffers, comparison, the length-prefixed form, mail
 * addresses, time texts and serials. Several helpers write into a caller's buffer and return it,
 * so one buffer is reused from check to check. The last test provokes failed debug checks on
 * purpose and needs its capture object to exist before the first bad call.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "dns/qvDNSStateMachine.h"
#include "dns/qvDNSStringUtils.h"
#include "support/qvAssertionCapture.h"

TEST(qvDNSStringUtils, LegalNames)
{
	// The flag decides only whether the bare root "." is accepted. The empty name stays illegal
	// even with the flag set, as the last check of this group shows.
	EXPECT_TRUE(qvDNSStringUtils::isLegalDomainName(".", true));
	EXPECT_FALSE(qvDNSStringUtils::isLegalDomainName(".", false));
	EXPECT_TRUE(qvDNSStringUtils::isLegalDomainName("a-b.c.d.", false));
	EXPECT_FALSE(qvDNSStringUtils::isLegalDomainName("_sip._tcp.c", false));
	EXPECT_FALSE(qvDNSStringUtils::isLegalDomainName("", true));

	// The lax rule accepts punctuation such as underscore, parentheses and tilde, but refuses
	// blanks, the DEL character 0x7f and the empty name.
	EXPECT_TRUE(qvDNSStringUtils::isLegalLaxDomainName("_x(y)!~"));
	EXPECT_FALSE(qvDNSStringUtils::isLegalLaxDomainName("a b"));
	EXPECT_FALSE(qvDNSStringUtils::isLegalLaxDomainName(""));
	EXPECT_FALSE(qvDNSStringUtils::isLegalLaxDomainName("a\x7f"));
	// The repair is stricter than the check: parentheses pass isLegalLaxDomainName, yet they are
	// dropped here together with blanks, the tab and the byte above ASCII.
	EXPECT_EQ(qvDNSStringUtils::makeLegalLaxDomainName("my host (1)\t\xe9"), "myhost1");
	// When nothing is left after dropping characters, the fixed text "name" is returned, so the
	// result is never empty here.
	EXPECT_EQ(qvDNSStringUtils::makeLegalLaxDomainName(" ()"), "name");

	// A DNS label may have at most 63 characters. The legal name has such labels at its start and
	// its end, where the last has no dot after it; the illegal one has 64 in the middle label.
	const std::string theLong(63, 'a');
	EXPECT_TRUE(qvDNSStringUtils::isLegalLabelLength((theLong + ".b." + theLong).c_str()));
	EXPECT_FALSE(qvDNSStringUtils::isLegalLabelLength(("b." + theLong + "a.c").c_str()));

	// The suffix is compared without regard to case, but the closing dot is required: the same
	// kind of name without it is not taken for a reverse zone.
	EXPECT_TRUE(qvDNSStringUtils::isReverseZoneName("2.1.10.IN-ADDR.ARPA."));
	EXPECT_TRUE(qvDNSStringUtils::isReverseZoneName("8.b.d.0.1.0.0.2.ip6.arpa."));
	EXPECT_FALSE(qvDNSStringUtils::isReverseZoneName("2.1.10.in-addr.arpa"));
}

TEST(qvDNSStringUtils, LabelsAndSuperDomains)
{
	// The root after a closing dot counts as a label of its own: "a.b." has a, b and the root,
	// which makes 3, while "a.b" has 2. The empty text has none.
	EXPECT_EQ(qvDNSStringUtils::countLabels("a.b."), 3u);
	EXPECT_EQ(qvDNSStringUtils::countLabels("a.b"), 2u);
	EXPECT_EQ(qvDNSStringUtils::countLabels("."), 1u);
	EXPECT_EQ(qvDNSStringUtils::countLabels(""), 0u);
	EXPECT_EQ(qvDNSStringUtils::countLabels("a,b,c", ','), 3u);

	char theBuffer[8];
	EXPECT_STREQ(qvDNSStringUtils::getIndLabel("www.example.com.", 0, theBuffer, sizeof(theBuffer)), "www");
	EXPECT_STREQ(qvDNSStringUtils::getIndLabel("www.example.com.", 2, theBuffer, sizeof(theBuffer)), "com");
	// Index 3 is the empty root label behind the last dot and index 4 lies past the end. Both give
	// the empty text, so a caller who must tell them apart needs countLabels.
	EXPECT_STREQ(qvDNSStringUtils::getIndLabel("www.example.com.", 3, theBuffer, sizeof(theBuffer)), "");
	EXPECT_STREQ(qvDNSStringUtils::getIndLabel("www.example.com.", 4, theBuffer, sizeof(theBuffer)), "");
	// Two separators in a row enclose an empty label. It keeps its index, so "b" is found at 2 and
	// not at 1.
	EXPECT_STREQ(qvDNSStringUtils::getIndLabel("a,,b", 1, theBuffer, sizeof(theBuffer), ','), "");
	EXPECT_STREQ(qvDNSStringUtils::getIndLabel("a,,b", 2, theBuffer, sizeof(theBuffer), ','), "b");

	std::string theSuper;
	// The number says how many labels to keep, counted from the right with the root included. For
	// "a.b.c." 1 keeps ".", 2 keeps "c." and 3 keeps "b.c."; a number above the label count gives
	// the whole name.
	EXPECT_EQ(qvDNSStringUtils::getSuperDomain("a.b.c.", 0, theSuper), "");
	EXPECT_EQ(qvDNSStringUtils::getSuperDomain("a.b.c.", 1, theSuper), ".");
	EXPECT_EQ(qvDNSStringUtils::getSuperDomain("a.b.c.", 2, theSuper), "c.");
	EXPECT_EQ(qvDNSStringUtils::getSuperDomain("a.b.c.", 3, theSuper), "b.c.");
	EXPECT_EQ(qvDNSStringUtils::getSuperDomain("a.b.c.", 9, theSuper), "a.b.c.");
	// A relative name has no root label, so here 1 already keeps "com".
	EXPECT_EQ(qvDNSStringUtils::getSuperDomain("host.example.com", 1, theSuper), "com");
	EXPECT_EQ(qvDNSStringUtils::getSuperDomain("host.example.com", 2, theSuper), "example.com");
	// The full answer would be "example.com.", but eight bytes hold seven characters and the
	// terminator, so it is cut after "example".
	EXPECT_STREQ(qvDNSStringUtils::getSuperDomain("x.example.com.", 3, theBuffer, sizeof(theBuffer)), "example");

	EXPECT_EQ(qvDNSStringUtils::countCommonLabels("x.b.c.", "y.b.c."), 3u);
	// Labels are compared whole from the right. "ample.c" is a textual ending of "host.example.c",
	// yet "ample" differs from "example", so only "c" is shared.
	EXPECT_EQ(qvDNSStringUtils::countCommonLabels("host.example.c", "ample.c"), 1u);
	EXPECT_EQ(qvDNSStringUtils::countCommonLabels("com", "org"), 0u);
	EXPECT_EQ(qvDNSStringUtils::countCommonLabels("A.B.", "a.b."), 3u);
	EXPECT_EQ(qvDNSStringUtils::countCommonLabels("a.b", "a.b"), 2u);
	EXPECT_EQ(qvDNSStringUtils::countCommonLabels("b.c", "a.b.c"), 2u);
	// The rightmost labels are the root on one side and "b" on the other. The comparison ends at
	// the first difference, hence 0.
	EXPECT_EQ(qvDNSStringUtils::countCommonLabels("a.b.", "a.b"), 0u);
	EXPECT_EQ(qvDNSStringUtils::countCommonLabels(".", "."), 1u);
}

// The buffer helpers never write beyond the size they are given.
TEST(qvDNSStringUtils, BufferHelpersStayInsideTheBuffer)
{
	char theBuffer[16];
	// The filler makes a stray write visible: a byte behind the given size must still be '#' after
	// each call.
	std::memset(theBuffer, '#', sizeof(theBuffer));
	// Size 6 covers five characters and the terminator in bytes 0 to 5, so byte 6 is the first
	// that must stay untouched.
	EXPECT_STREQ(qvDNSStringUtils::getIndLabel("averyverylonglabel.com", 0, theBuffer, 6), "avery");
	EXPECT_EQ(theBuffer[6], '#');
	EXPECT_STREQ(qvDNSStringUtils::getSuperDomain("a.averyverylonglabel.com.", 3, theBuffer, 4), "ave");
	EXPECT_EQ(theBuffer[6], '#');
	std::memset(theBuffer, '#', sizeof(theBuffer));
	// With size 0 there is no room even for a terminator, so byte 0 must keep its filler.
	qvDNSStringUtils::getIndLabel("abc", 0, theBuffer, 0);
	EXPECT_EQ(theBuffer[0], '#');
	// The full text starts with "1 day, 1 hour". Size 10 leaves nine characters, which ends the
	// text after the blank behind the second "1", and the terminator takes byte 9.
	EXPECT_STREQ(qvDNSStringUtils::qvUn32ToTimeStr(90061, theBuffer, 10), "1 day, 1 ");
	EXPECT_EQ(theBuffer[10], '#');
}

TEST(qvDNSStringUtils, NameComparison)
{
	// The third argument is the domain that completes a relative name: "ab" becomes "ab.c.d"
	// before it is compared. The order of the two names does not matter, nor does case.
	EXPECT_TRUE(qvDNSStringUtils::equalNames("ab", "AB.C.D", "c.d"));
	EXPECT_TRUE(qvDNSStringUtils::equalNames("AB.C.D", "ab", "c.d"));
	// With an empty or null domain nothing is added, so the names must already match as they
	// stand.
	EXPECT_FALSE(qvDNSStringUtils::equalNames("ab", "AB.C.D", ""));
	EXPECT_FALSE(qvDNSStringUtils::equalNames("ab", "AB.C.D", nullptr));
	EXPECT_TRUE(qvDNSStringUtils::equalNames("Host.Example.", "host.example.", ""));
	EXPECT_FALSE(qvDNSStringUtils::equalNames("ab.", "ab.c.d", "c.d")); // absolute names are not extended
	// After the shared "ab" a dot has to follow, otherwise "abx" would pass as an extension of
	// "ab".
	EXPECT_FALSE(qvDNSStringUtils::equalNames("ab", "abx.c.d", "c.d"));
	EXPECT_FALSE(qvDNSStringUtils::equalNames("ab", "ab.c.e", "c.d"));
	EXPECT_TRUE(qvDNSStringUtils::equalNames("ab", "ab.c.d.", "C.D."));

	// Host names are equal if they differ only in case and in a closing dot. No domain is filled
	// in, so a short name does not match its full form.
	EXPECT_TRUE(qvDNSStringUtils::areEqualHostnames("Host.example", "host.EXAMPLE."));
	EXPECT_FALSE(qvDNSStringUtils::areEqualHostnames("host", "host.example."));
	EXPECT_TRUE(qvDNSStringUtils::areEqualHostnames("", ""));
}

TEST(qvDNSStringUtils, LengthPrefixedLabels)
{
	// The literals are split after each length byte because a hex escape would otherwise swallow
	// the letters a to f that follow. The explicit length 7 is 1 + 2 + 1 + 3; the ending zero byte
	// is not part of the returned string.
	const std::string kForm("\x02" "ab\x03" "cde", 7);
	EXPECT_EQ(qvDNSStringUtils::toDNSString("ab.cde"), kForm);
	EXPECT_EQ(qvDNSStringUtils::toDNSString("ab.cde."), kForm);
	// The root has no labels to write, so its form without the ending zero is empty, the same as
	// that of the empty name.
	EXPECT_EQ(qvDNSStringUtils::toDNSString("."), "");
	EXPECT_EQ(qvDNSStringUtils::toDNSString(""), "");
	// A label of 256 characters cannot be counted in a single length byte, so the call throws
	// instead of cutting it.
	EXPECT_THROW(qvDNSStringUtils::toDNSString(std::string(256, 'a') + ".b"), std::invalid_argument);

	// In place: an absolute name keeps its length.
	char theAbsolute[] = "ab.cde.";
	// "ab.cde." takes eight bytes with its terminator, and so do the two length bytes, five
	// letters and the zero that ends the list. That is why the conversion fits in place.
	ASSERT_TRUE(qvDNSStringUtils::CToDNSStr(theAbsolute, sizeof(theAbsolute)));
	EXPECT_EQ(std::memcmp(theAbsolute, "\x02" "ab\x03" "cde\0", 8), 0);
	ASSERT_TRUE(qvDNSStringUtils::DNSToCStr(theAbsolute, sizeof(theAbsolute)));
	EXPECT_STREQ(theAbsolute, "ab.cde.");

	// A relative name needs one byte more; without it the buffer is left unchanged.
	char theTight[] = "ab.cde";
	// The array has seven bytes, while the encoded form needs eight: 1 + 2 + 1 + 3 + 1.
	EXPECT_FALSE(qvDNSStringUtils::CToDNSStr(theTight, sizeof(theTight)));
	EXPECT_STREQ(theTight, "ab.cde");
	char theRoomy[8] = "ab.cde";
	ASSERT_TRUE(qvDNSStringUtils::CToDNSStr(theRoomy, sizeof(theRoomy)));
	EXPECT_EQ(std::memcmp(theRoomy, "\x02" "ab\x03" "cde\0", 8), 0);

	// An unterminated buffer is refused.
	char theUnterminated[4] = {'a', 'b', 'c', 'd'};
	// All four bytes are letters, so no terminator turns up within the given size and the name has
	// no known end.
	EXPECT_FALSE(qvDNSStringUtils::CToDNSStr(theUnterminated, sizeof(theUnterminated)));

	char theRoot[] = ".";
	// The root turns into a single zero byte, and from that byte the way back writes "." and a
	// terminator, which is why the buffer must have two bytes.
	ASSERT_TRUE(qvDNSStringUtils::CToDNSStr(theRoot, sizeof(theRoot)));
	EXPECT_EQ(theRoot[0], '\0');
	ASSERT_TRUE(qvDNSStringUtils::DNSToCStr(theRoot, sizeof(theRoot)));
	EXPECT_STREQ(theRoot, ".");

	// A length byte that points past the buffer changes nothing.
	char theBroken[6] = {3, 'a', 'b', 'c', 9, 'x'};
	// The length 9 at index 4 reaches beyond the six bytes. The 3 at index 0 must survive as well,
	// so the whole chain of lengths has to be checked before the first byte is rewritten.
	EXPECT_FALSE(qvDNSStringUtils::DNSToCStr(theBroken, sizeof(theBroken)));
	EXPECT_EQ(theBroken[0], 3);
	EXPECT_EQ(theBroken[4], 9);
	char theUnended[4] = {1, 'a', 1, 'b'};
	// Both labels fit exactly, but the zero byte that closes the list is absent, so the form is
	// refused.
	EXPECT_FALSE(qvDNSStringUtils::DNSToCStr(theUnended, sizeof(theUnended)));
}

TEST(qvDNSStringUtils, EmailAddresses)
{
	EXPECT_TRUE(qvDNSStringUtils::isLegalEmailPrefix("j.d+x"));
	EXPECT_FALSE(qvDNSStringUtils::isLegalEmailPrefix(""));
	EXPECT_FALSE(qvDNSStringUtils::isLegalEmailPrefix("a\\b"));
	EXPECT_FALSE(qvDNSStringUtils::isLegalEmailPrefix("a\tb"));

	// Each row gives a text, the two flags and the answer. The first flag admits the hostmaster
	// form, where the mail name is the first label and its dots are escaped; the second demands
	// it, so the "@" form is then refused. Setting only the second flag is a caller error, tested
	// further below.
	const struct
	{
		const char* itsText;
		bool itsAllow;
		bool itsRequire;
		bool itsLegal;
	} kCases[] = {
	    {"j.d@z.w", false, false, true},
	    {"j.d@z.w", true, true, false},
	    {"@z.w", false, false, false},
	    {"j@", false, false, false},
	    {"j@z w", false, false, false},
	    {"j\\.d.z.w.", false, false, false},
	    {"j\\.d.z.w.", true, false, true},
	    {"j\\.d.z.w.", true, true, true},
	    {"hostmaster.z.w.", true, true, true},
	    {"a\tb.z.w", true, false, false},
	    {"a b.z.w", true, false, true}, // a blank is printable
	    {"\\.z.w", true, false, false},
	    {"nodot", true, false, true}, // a legal name by itself
	    {"bad name", true, false, false},
	};
	// The row's text and flags are added to the failure message, since the line number is the same
	// for all rows.
	for (const auto& theCase : kCases)
		EXPECT_EQ(qvDNSStringUtils::isLegalEmailAddress(theCase.itsText, theCase.itsAllow, theCase.itsRequire),
		          theCase.itsLegal)
		    << theCase.itsText << " allow=" << theCase.itsAllow << " require=" << theCase.itsRequire;

	// Dots before the "@" are escaped, the "@" becomes a plain dot and a closing dot is added if
	// there is none.
	EXPECT_EQ(qvDNSStringUtils::emailToHostmasterFormat("j.d@z.w"), "j\\.d.z.w.");
	EXPECT_EQ(qvDNSStringUtils::emailToHostmasterFormat("a.b.c@z.w."), "a\\.b\\.c.z.w.");
	EXPECT_EQ(qvDNSStringUtils::emailToHostmasterFormat("@z.w"), ".z.w.");
	// The dot that starts the mail name gets no backslash, unlike the dots in "a.b.c" above.
	EXPECT_EQ(qvDNSStringUtils::emailToHostmasterFormat(".a@z"), ".a.z.");
	// Without an "@" the text is returned as it is, and even the closing dot is not added.
	EXPECT_EQ(qvDNSStringUtils::emailToHostmasterFormat("hostmaster.z.w"), "hostmaster.z.w");
}

TEST(qvDNSStringUtils, DurationsInWords)
{
	// Units that are zero are left out, except that 0 itself gives "0 seconds". For 90061 the
	// steps are 86400 + 3600 + 60 + 1, so each unit appears once and in the singular. The largest
	// value is 49710 days with 23295 seconds left, which are 6 hours, 28 minutes and 15 seconds.
	const struct
	{
		un32 itsSeconds;
		const char* itsText;
	} kCases[] = {
	    {0, "0 seconds"},
	    {1, "1 second"},
	    {59, "59 seconds"},
	    {60, "1 minute"},
	    {120, "2 minutes"},
	    {3600, "1 hour"},
	    {86400, "1 day"},
	    {172800, "2 days"},
	    {172799, "1 day, 23 hours, 59 minutes, 59 seconds"},
	    {90061, "1 day, 1 hour, 1 minute, 1 second"},
	    {7322, "2 hours, 2 minutes, 2 seconds"},
	    {86401, "1 day, 1 second"},
	    {4294967295u, "49710 days, 6 hours, 28 minutes, 15 seconds"},
	};
	char theBuffer[256];
	for (const auto& theCase : kCases)
		EXPECT_STREQ(qvDNSStringUtils::qvUn32ToTimeStr(theCase.itsSeconds, theBuffer, sizeof(theBuffer)), theCase.itsText)
		    << theCase.itsSeconds;
}

TEST(qvDNSStringUtils, NextSerialAgainstAGivenDay)
{
	// The day is passed in, so the table does not depend on the clock. A serial is read as a date
	// followed by a counter: 2024030498 belongs to 20240304, an earlier day, and therefore jumps
	// to 2024030501, while 2024030505 belongs to the given day and just gains one. The nine-digit
	// form keeps its single counter digit. Values that are no usable date, or lie on a later day,
	// also gain one.
	const un32 kToday = 20240305;
	const struct
	{
		un32 itsCurrent;
		un32 itsNext;
	} kCases[] = {
	    {0, 2024030501u},
	    {2024030505u, 2024030506u},
	    {2024030599u, 2024030600u}, // the counter is full: plus one
	    {2024030498u, 2024030501u}, // an earlier day
	    {1999123105u, 2024030501u},
	    {20240305u, 2024030501u},  // eight digits move to the ten-digit form
	    {20240301u, 2024030501u},
	    {202403017u, 202403051u},  // an earlier day with one counter digit
	    {202403053u, 202403054u},
	    {202403059u, 202403060u},
	    {5, 6},
	    {19700100u, 19700101u},    // below the date range
	    {20240306u, 20240307u},    // a later day in eight digits
	    {2024030601u, 2024030602u}, // a later day in ten digits
	    {1970010100u, 2024030501u},
	    {4000000000u, 4000000001u},
	    {4294967295u, 0u},          // wraps
	};
	for (const auto& theCase : kCases)
		EXPECT_EQ(qvDNSStringUtils::getNextSerial(theCase.itsCurrent, kToday), theCase.itsNext) << theCase.itsCurrent;

	// The last day before a year's end and a leap day work the same way.
	EXPECT_EQ(qvDNSStringUtils::getNextSerial(2023123107u, 20231231u), 2023123108u);
	// The stored serial belongs to 28 February, so it moves to counter 01 of the leap day. Simply
	// adding one would have given 2024022900.
	EXPECT_EQ(qvDNSStringUtils::getNextSerial(2024022899u, 20240229u), 2024022901u);
}

TEST(qvDNSStringUtils, NextSerialOfTheLocalDateIsDateForm)
{
	// Only the form is checked, so that the test does not depend on the day it runs.
	const un32 theSerial = qvDNSStringUtils::getNextSerial(0);
	// Serial 0 carries no date, so the answer is the current day with counter 01.
	EXPECT_EQ(theSerial % 100, 1u);
	// Dividing by 100 removes the counter and leaves year, month and day as eight digits; the
	// checks below take the day from the last two and the month from the two before.
	const un32 theDate = theSerial / 100;
	EXPECT_GE(theDate, 20240101u);
	EXPECT_GE(theDate % 100, 1u);
	EXPECT_LE(theDate % 100, 31u);
	EXPECT_GE(theDate / 100 % 100, 1u);
	EXPECT_LE(theDate / 100 % 100, 12u);
}

TEST(qvDNSStringUtils, CallerErrorsAreReportedAndCarriedOut)
{
	// The capture must exist before the calls below, as it records the text of each failed check.
	// The expected strings are the conditions as written in the code under test, so rewording such
	// a condition means changing them here too.
	qvAssertionCapture theCapture;
	qvDNSStateMachine theMachine(false, false, true);
	EXPECT_TRUE(theCapture.saw("allowUnderscore || !mayStartWithUnderscore"));
	// The contradictory flags are reported, but the machine still works afterwards and accepts
	// input.
	EXPECT_TRUE(theMachine.addString("-a", 2));

	// The text itself is in hostmaster form; it is refused because that form is demanded without
	// being allowed.
	EXPECT_FALSE(qvDNSStringUtils::isLegalEmailAddress("hostmaster.z.w.", false, true));
	EXPECT_TRUE(theCapture.saw("!requireHostmasterFormat || allowHostmasterFormat"));

	// The largest 32-bit value plus one wraps to 0. That is not greater than the old serial, so
	// the check fires, and 0 is still returned.
	EXPECT_EQ(qvDNSStringUtils::getNextSerial(4294967295u, 20240305u), 0u);
	EXPECT_TRUE(theCapture.saw("returnValue > curSerial"));
}
