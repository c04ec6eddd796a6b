/*
 * Feeds texts to a table-driven validator for IPv4 addresses, their reverse form and wildcards,
 * and checks the verdict. The machine moves one state per character, and a text is accepted only
 * if it ends in a legal end state. Rejection is permanent, so each text needs a new machine. The
 * last tests compare the verdicts with the address parser and run the general state machine on a
 * small table of its own.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "util/qvIPAddress.h"
#include "util/qvIPAddressStateMachine.h"

namespace
{
struct Flags
{
	bool itsArpa;
	bool itsWildcard;
};
constexpr Flags kPlain{false, false};
constexpr Flags kArpa{true, false};
constexpr Flags kWildcard{false, true};

// Builds a machine for each call, since state left from an earlier text would affect the next
// verdict.
bool validates(const std::string& inText, Flags inFlags)
{
	qvIPAddressStateMachine theMachine(inFlags.itsArpa, inFlags.itsWildcard);
	return theMachine.addString(inText.data(), inText.size());
}
}

TEST(qvIPAddressStateMachine, AcceptsAndRefusesTexts)
{
	struct Case
	{
		const char* itsText;
		Flags itsFlags;
		bool itsAccepted;
	};
	// Leading zeros are fine up to three digits, so 003 passes and 0000 does not. The reverse form
	// needs its flag, lower case and the final dot. A wildcard stands only at the end and in place
	// of at least one number, so 1.2.3.4.* is refused.
	const Case kCases[] = {
	    {"1.2.3.4", kPlain, true},
	    {"255.255.255.255", kPlain, true},
	    {"0.0.0.0", kPlain, true},
	    {"01.02.003.4", kPlain, true},
	    {"000.007.255.199", kPlain, true},
	    {"256.1.1.1", kPlain, false},
	    {"1.2.3.0000", kPlain, false},
	    {"1.2.3", kPlain, false},
	    {"1.2.3.4.5", kPlain, false},
	    {"1..2.3", kPlain, false},
	    {"1.2.3.", kPlain, false},
	    {"1.2.3.i", kPlain, false},
	    {"1.2.3.4a", kPlain, false},
	    {" 1.2.3.4", kPlain, false},
	    {"4.3.2.1.in-addr.arpa.", kArpa, true},
	    {"4.3.2.1.in-addr.arpa.", kPlain, false},
	    {"4.3.2.1.in-addr.arpa", kArpa, false},
	    {"3.2.1.in-addr.arpa.", kArpa, false},
	    {"4.3.2.1.IN-ADDR.ARPA.", kArpa, false},
	    {"10.*", kWildcard, true},
	    {"10.1.2.*", kWildcard, true},
	    {"*", kWildcard, true},
	    {"10.*", kPlain, false},
	    {"10.1.2.*", kPlain, false},
	    {"*", kPlain, false},
	    {"1.2.3.4.*", kWildcard, false},
	    {"*.1", kWildcard, false},
	    {"", kPlain, false},
	    {"", kArpa, false},
	    {"", kWildcard, false},
	};
	for (const auto& theCase : kCases)
		EXPECT_EQ(validates(theCase.itsText, theCase.itsFlags), theCase.itsAccepted)
		    << theCase.itsText << " arpa=" << theCase.itsFlags.itsArpa << " wildcard=" << theCase.itsFlags.itsWildcard;
}

TEST(qvIPAddressStateMachine, PartialAddressesAndForms)
{
	qvIPAddressStateMachine thePartial;
	thePartial.addString("10.1", 4);
	EXPECT_FALSE(thePartial.isAtLegalEnd());
	// A partial address ends after a complete number: 10.1 qualifies, while 10. and the empty text
	// below do not.
	EXPECT_TRUE(thePartial.isLegalPartialAddress());

	qvIPAddressStateMachine theDotEnd;
	theDotEnd.addString("10.", 3);
	EXPECT_FALSE(theDotEnd.isAtLegalEnd());
	EXPECT_FALSE(theDotEnd.isLegalPartialAddress());

	qvIPAddressStateMachine theEmpty;
	EXPECT_FALSE(theEmpty.isLegalPartialAddress());

	qvIPAddressStateMachine theArpa(true, false);
	const char* kArpaText = "4.3.2.1.in-addr.arpa.";
	ASSERT_TRUE(theArpa.addString(kArpaText, std::strlen(kArpaText)));
	EXPECT_TRUE(theArpa.isInArpaFormat());
	EXPECT_FALSE(theArpa.hasWildcard());
	// Six dots are more than a partial address may have.
	EXPECT_FALSE(theArpa.isLegalPartialAddress());

	qvIPAddressStateMachine theWildcard(false, true);
	ASSERT_TRUE(theWildcard.addString("10.1.*", 6));
	EXPECT_TRUE(theWildcard.hasWildcard());
	EXPECT_FALSE(theWildcard.isInArpaFormat());
}

TEST(qvIPAddressStateMachine, RejectionIsFinalAndCountsTheRejectingCharacter)
{
	qvIPAddressStateMachine theMachine;
	EXPECT_FALSE(theMachine.addString("1x9", 3));
	// The 1 is accepted, the x is rejected but still counted, and the 9 is never reached, which
	// gives 2. Later characters do not raise the count.
	EXPECT_EQ(theMachine.getNumProsessedCharacters(), 2u);
	EXPECT_FALSE(theMachine.addChar('.'));
	EXPECT_FALSE(theMachine.isAtLegalEnd());
	EXPECT_EQ(theMachine.getNumProsessedCharacters(), 2u);
}

// The validator and the address parser disagree on purpose: the validator allows leading zeros,
// the address parser reads letters of the reverse form in either case.
TEST(qvIPAddressStateMachine, DiffersFromTheAddressParser)
{
	struct Case
	{
		const char* itsText;
		bool itsValidator;
		bool itsParser;
	};
	const Case kCases[] = {
	    {"01.2.3.4", true, false},
	    {"1.2.3.004", true, false},
	    {"1.2.3.4.IN-ADDR.ARPA.", false, true},
	    {"1.2.3.4.in-addr.arpa.", true, true},
	    {"192.168.0.1", true, true},
	};
	for (const auto& theCase : kCases)
	{
		// Uses kArpa so that the reverse rows can pass; plain addresses are accepted under that
		// flag as well.
		EXPECT_EQ(validates(theCase.itsText, kArpa), theCase.itsValidator) << theCase.itsText;
		qvIPAddress theAddress;
		EXPECT_EQ(theAddress.set(theCase.itsText), theCase.itsParser) << theCase.itsText;
	}
}

TEST(qvStateMachine, SmallTableAndMissingTables)
{
	// Accepts one or more 'a' followed by one 'b'.
	static const signed char kTable[] = {
	    0, 0, 0, // 0 rejected
	    0, 2, 0, // 1 start
	    0, 2, 3, // 2 after a
	    0, 0, 0, // 3 after b
	};
	// Maps each byte to a table column. Bytes not set here share column 0, which leads to the
	// rejected state from every row.
	static unsigned char kInputs[256] = {};
	kInputs[static_cast<unsigned char>('a')] = 1;
	kInputs[static_cast<unsigned char>('b')] = 2;
	static const signed char kEnds[] = {3};

	qvStateMachine theMachine;
	theMachine.initStateMachine(kTable, kInputs, kEnds, 4, 3, 1);
	// The states run 1, 2, 2, 3, and 3 is the only legal end. Another b then finds 0 in row 3 and
	// is rejected.
	EXPECT_TRUE(theMachine.addString("aab", 3));
	EXPECT_FALSE(theMachine.addChar('b'));

	qvStateMachine theEmptyText;
	theEmptyText.initStateMachine(kTable, kInputs, kEnds, 4, 3, 1);
	// No character moves the machine off its start state, which is not a legal end.
	EXPECT_FALSE(theEmptyText.addString("", 0));

	// Without tables every query must answer false instead of looking anything up.
	qvStateMachine theNoTables;
	EXPECT_FALSE(theNoTables.addChar('a'));
	EXPECT_FALSE(theNoTables.isAtLegalEnd());
}
