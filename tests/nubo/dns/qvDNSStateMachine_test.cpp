/*
 * Runs names through the DNS state machine and checks which ones are legal under its three flags.
 * accepts builds a new machine for each name, because one that has rejected a character goes on
 * rejecting.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dns/qvDNSStateMachine.h"

namespace
{
bool accepts(const char* inText, bool inAllowUnderscore, bool inLax, bool inMayStart)
{
	qvDNSStateMachine theMachine(inAllowUnderscore, inLax, inMayStart);
	return theMachine.addString(inText, std::strlen(inText));
}
}

TEST(qvDNSStateMachine, StrictNames)
{
	// A star has to be a whole label, so *.c passes and a*.c fails. One closing dot is allowed,
	// but an empty label is not.
	const struct
	{
		const char* itsText;
		bool itsLegal;
	} kCases[] = {
	    {"a-b.c.d.", true}, {"a", true},      {"9", true},     {"a/b", true},   {"a_b", true},  {"a--b", true},
	    {"*", true},        {"*.c", true},    {"c.*", true},   {"-ab", false},  {"ab-", false}, {"a..b", false},
	    {".a", false},      {"", false},      {".", false},    {"_sip._tcp.c", false},          {"a b", false},
	    {"a@b", false},     {"a\\b", false},  {"a*.c", false}, {"**", false},   {"a.-b", false}, {"\xe9t\xe9", false},
	};
	for (const auto& theCase : kCases)
		EXPECT_EQ(accepts(theCase.itsText, true, false, false), theCase.itsLegal) << theCase.itsText;
	EXPECT_FALSE(accepts("a_b", false, false, false));
	EXPECT_TRUE(accepts("a-b", false, false, false));
}

TEST(qvDNSStateMachine, LaxNames)
{
	// Lax rules let a label begin and end with a hyphen or slash. Empty labels, spaces and a star
	// beside other characters still fail.
	const struct
	{
		const char* itsText;
		bool itsLegal;
	} kCases[] = {
	    {"_sip._tcp.c.d", true}, {"-a-.", true},  {"/x/", true},  {"a b", false}, {"*.c", true},
	    {"c.*", true},           {"a*.c", false}, {"**", false},  {"a..b", false}, {".", false},
	    {"", false},
	};
	for (const auto& theCase : kCases)
		EXPECT_EQ(accepts(theCase.itsText, true, true, false), theCase.itsLegal) << theCase.itsText;
}

TEST(qvDNSStateMachine, LabelsStartingWithAnInnerSign)
{
	EXPECT_TRUE(accepts("_sip._tcp.c", true, false, true));
	EXPECT_TRUE(accepts("-a.b", true, false, true));
	EXPECT_FALSE(accepts("a_", true, false, true)); // a label still may not end with one

	// Machines with different flags keep their own cells.
	qvDNSStateMachine theStrict(true, false, false);
	qvDNSStateMachine theLax(true, true, false);
	qvDNSStateMachine theStarting(true, false, true);
	EXPECT_FALSE(theStrict.addString("_a", 2));
	EXPECT_TRUE(theLax.addString("_a", 2));
	EXPECT_TRUE(theStarting.addString("_a", 2));
}

TEST(qvDNSStateMachine, CountsCharactersUntilRejected)
{
	qvDNSStateMachine theMachine(true, false, false);
	// a and b pass, and the space is rejected but still counted, which gives 3. The rest of the
	// string is not counted, and the x added later changes nothing.
	EXPECT_FALSE(theMachine.addString("ab cd", 5));
	EXPECT_EQ(theMachine.getNumProsessedCharacters(), 3u);
	EXPECT_FALSE(theMachine.addChar('x'));
	EXPECT_EQ(theMachine.getNumProsessedCharacters(), 3u);
}
