// The zone identifier: its default, its text form, the default zone scope in comparisons and
// ordering, and its wire form.
#include <gtest/gtest.h>

#include "datastruct/qvZoneIdentifier.h"
#include "netobjects/qvDynamicNetWriter.h"
#include "netobjects/qvNetReader.h"
#include "support/qvWireBytes.h"

using qvtest::WireBytes;

// A default-built identifier still carries a name: a placeholder that the text form and zoneName()
// agree on. An empty name is therefore no sign of an unset identifier.
TEST(qvZoneIdentifier, DefaultNamesNoZone)
{
	const qvZoneIdentifier theDefault;
	EXPECT_EQ(theDefault.asString(), "uninitialized.invalid.");
	EXPECT_EQ(static_cast<std::string>(theDefault), "uninitialized.invalid.");
	EXPECT_EQ(theDefault.zoneName(), "uninitialized.invalid.");
	EXPECT_TRUE(theDefault.view().empty());
	EXPECT_TRUE(theDefault.scope().empty());
}

// Name and scope come out in lower case, and the name ends in one dot whether or not the input had
// it. An empty view or scope drops out with its brackets, and the fourth text "x" does not appear,
// so distinct identifiers can share one text.
TEST(qvZoneIdentifier, TextForm)
{
	const struct
	{
		qvZoneIdentifier itsIdentifier;
		std::string itsText;
	} kCases[] = {
	    {qvZoneIdentifier("", "Example.COM", "", ""), "example.com."},
	    {qvZoneIdentifier("internal", "example.com.", "", ""), "example.com.[internal]"},
	    {qvZoneIdentifier("", "example.com", "Branch", ""), "example.com.[branch]"},
	    {qvZoneIdentifier("internal", "example.com", "Branch", "x"), "example.com.[internal][branch]"},
	};
	for (const auto& theCase : kCases)
		EXPECT_EQ(theCase.itsIdentifier.asString(), theCase.itsText);
}

TEST(qvZoneIdentifier, EmptyScopeIsTheDefaultScope)
{
	const qvZoneIdentifier theEmpty("v", "example.com", "", "");
	const qvZoneIdentifier theNamed("v", "example.com", "EXAMPLE.Com", "");
	EXPECT_TRUE(theEmpty.isDefaultZoneScope());
	EXPECT_TRUE(theNamed.isDefaultZoneScope());
	EXPECT_TRUE(theEmpty == theNamed);
	EXPECT_TRUE(theNamed == theEmpty);
	EXPECT_FALSE(theEmpty != theNamed);
	// Neither side may sort first, or an ordered container would hold the two spellings of the
	// default scope as separate keys although == calls them equal.
	EXPECT_FALSE(theEmpty < theNamed);
	EXPECT_FALSE(theNamed < theEmpty);

	const qvZoneIdentifier theOther("v", "example.com", "branch", "");
	EXPECT_FALSE(theOther.isDefaultZoneScope());
	EXPECT_FALSE(theEmpty == theOther);
	// The default scope must order as empty text. Compared as the zone name, "example.com" would
	// fall after "branch" and this would fail.
	EXPECT_TRUE(theEmpty < theOther);
	EXPECT_FALSE(theOther < theEmpty);
	EXPECT_TRUE(theOther < qvZoneIdentifier("v", "example.com", "west", ""));

	EXPECT_TRUE(qvZoneIdentifier::isDefaultZoneScope("example.com.", ""));
	EXPECT_TRUE(qvZoneIdentifier::isDefaultZoneScope("Example.com.", "example.COM"));
	EXPECT_FALSE(qvZoneIdentifier::isDefaultZoneScope("example.com.", "branch"));
}

// The name compares without regard to case or final dot, but the view is case-sensitive: "a" and
// "A" are different views. The fourth text counts here although asString() leaves it out.
TEST(qvZoneIdentifier, OrderAndEqualityByViewNameAndFourthText)
{
	const qvZoneIdentifier theA("a", "example.com", "", "");
	EXPECT_TRUE(theA < qvZoneIdentifier("b", "example.com", "", ""));
	EXPECT_TRUE(theA < qvZoneIdentifier("a", "example.net", "", ""));
	EXPECT_TRUE(theA < qvZoneIdentifier("a", "example.com", "", "x"));
	EXPECT_TRUE(qvZoneIdentifier("a", "example.co", "", "") < theA); // a prefix first
	EXPECT_TRUE(theA == qvZoneIdentifier("a", "EXAMPLE.com.", "", ""));
	EXPECT_FALSE(theA == qvZoneIdentifier("A", "example.com", "", ""));
	EXPECT_FALSE(theA == qvZoneIdentifier("a", "example.com", "", "x"));
}

// The wire puts the name before the view, the reverse of the constructor's arguments. The name
// travels as it was typed, while the scope is already in lower case.
TEST(qvZoneIdentifier, WireFormNameViewScopeFourth)
{
	const std::string kBytes = WireBytes().text("Example.com").text("v").text("branch").text("x");
	qvDynamicNetWriter theWriter(64);
	theWriter << qvZoneIdentifier("v", "Example.com", "Branch", "x");
	EXPECT_EQ(std::string(reinterpret_cast<const char*>(theWriter.getBuffer()), theWriter.count()), kBytes);

	const std::string kIncoming = WireBytes().text("Example.COM").text("v").text("BRANCH").text("x");
	qvNetReader theReader(kIncoming.data(), static_cast<un32>(kIncoming.size()));
	qvZoneIdentifier theIdentifier;
	theReader >> theIdentifier;
	// The read must consume the whole input, or whatever follows an identifier in a stream would
	// be read from the wrong place.
	EXPECT_EQ(theReader.count(), kIncoming.size());
	EXPECT_EQ(theIdentifier.zoneName(), "Example.COM");
	EXPECT_EQ(theIdentifier.qualifiedName(), "example.com.");
	EXPECT_EQ(theIdentifier.scope(), "branch");
	EXPECT_EQ(theIdentifier.fourth(), "x");
}
