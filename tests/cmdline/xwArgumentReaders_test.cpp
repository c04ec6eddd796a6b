// The argument readers the DHCP and IPAM command handlers apply before they look anything up or send
// anything: the reservation, pool and exclusion forms of scope, addScope's and addDHCPServer's
// arguments, ipRanges' filters and the items of addIPRange and modifyIPRange.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/xwConfiguration.h"
#include "engine/xwIPAMRange.h"
#include "messages/qvException.h"
#include "skins/xwApplicationSkin.h"
#include "xwCmdlineParser.h"

namespace argreaderstest
{
typedef xwApplicationSkin skin;

// The message of the 2049 the call throws; empty when it throws none.
template <class Call>
std::string refusalOf(Call inCall)
{
	try
	{
		inCall();
	}
	catch (const qvException& inError)
	{
		// A qvException with another code fails the test, yet its text is still returned. A reader
		// that returns false without throwing gives an empty text here, so it cannot pass for a
		// refusal.
		EXPECT_EQ(xwCmdlineParser::kArgumentError, inError.code()) << inError.what();
		return inError.what();
	}
	return std::string();
}

// Leaves readOnly and mandatory as the type sets them; callers change them on the copy they get.
vuzCustomField field(un32 inID, const std::string& inName, un32 inType)
{
	vuzCustomField theField;
	theField.fieldId = inID;
	theField.objectType = objectType_range;
	theField.name = inName;
	theField.fieldType = inType;
	return theField;
}

// The custom fields of ranges: a text, a number, a read-only text and a mandatory text.
class RangeFields : public ::testing::Test
{
protected:
	// The definitions live in the global gConfig, so TearDown replaces them with an empty list and
	// tests outside this fixture do not meet these fields.
	void SetUp() override
	{
		vuzCustomField theOwner = field(3, "Owner", 0);
		theOwner.readOnly = 1;
		gConfig.setCustomFieldDefinition(objectType_range, {field(1, "Location", 0), field(2, "VLAN", 3), theOwner});
	}
	void TearDown() override { gConfig.setCustomFieldDefinition(objectType_range, {}); }

	// The call replaces the whole definition, so the three earlier fields are listed again beside
	// Cost. Tests call it last, because from then on a line without Cost is refused.
	void requireCost()
	{
		vuzCustomField theCost = field(4, "Cost", 0);
		theCost.mandatory = true;
		vuzCustomField theOwner = field(3, "Owner", 0);
		theOwner.readOnly = 1;
		gConfig.setCustomFieldDefinition(objectType_range,
		                                 {field(1, "Location", 0), field(2, "VLAN", 3), theOwner, theCost});
	}
};

const char* const kReaderIncorrect = "Incorrect argument for a command.";
const char* const kReaderMissing = "Command missing an argument.";
}

using namespace argreaderstest;

TEST(ArgumentReaders, Reservations)
{
	// The line still begins with the form's own word, in any case. The reader also puts values
	// into one form: dashes in the MAC become colons, "both" becomes "BOTH", and the quotes around
	// the description go while its blank stays.
	std::istringstream theLine("ReservedIP 10.1.2.50 00-11-22-33-44-55 n=printer t=both c=\"print room\" sc=why");
	skin::reservationArguments theArguments;
	ASSERT_TRUE(skin::readReservationArguments(theLine, theArguments));
	EXPECT_EQ("10.1.2.50", theArguments.address.dottedFormat());
	EXPECT_EQ("00:11:22:33:44:55", theArguments.mac);
	EXPECT_EQ("printer", theArguments.name);
	EXPECT_EQ("BOTH", theArguments.type);
	EXPECT_EQ("print room", theArguments.description);
	EXPECT_EQ("why", theArguments.comment);

	// Another first word gives false and no exception: the line is simply not a reservation of
	// this form. Bad arguments after the right word are thrown, as the cases below show.
	std::istringstream theOther("reservation 10.1.2.50 00:11:22:33:44:55");
	EXPECT_FALSE(skin::readReservationArguments(theOther, theArguments));

	// In turn: an IPv6 address, a MAC of five groups instead of six, a line that ends before the
	// MAC, and an unknown key, which the message names without its value.
	const struct
	{
		const char* itsLine;
		const char* itsRefusal;
	} kRefused[] = {
	    {"reservedip 2001:db8::5 00:11:22:33:44:55", "\"2001:db8::5\" is not a legal IP address."},
	    {"reservedip 10.1.2.50 00:11:22:33:44", "\"00:11:22:33:44\" is not a legal MAC address."},
	    {"reservedip 10.1.2.50", kReaderMissing},
	    {"reservedip 10.1.2.50 00:11:22:33:44:55 x=1", "Unknown argument \"x\"."},
	};
	for (const auto& theCase : kRefused)
	{
		std::istringstream theStream(theCase.itsLine);
		EXPECT_EQ(theCase.itsRefusal, refusalOf([&] { skin::readReservationArguments(theStream, theArguments); }))
		    << theCase.itsLine;
	}
}

TEST(ArgumentReaders, PoolsAndExclusions)
{
	// Unlike a reservation, the line starts with the first address. The flag true allows a peer as
	// the third word; with false the same word is refused below.
	std::istringstream thePool("10.1.2.100 10.1.2.200 peer1 sc=pool");
	skin::scopeRangeArguments theArguments;
	skin::readScopeRangeArguments(thePool, true, theArguments);
	EXPECT_EQ("10.1.2.100", theArguments.start.dottedFormat());
	EXPECT_EQ("10.1.2.200", theArguments.end.dottedFormat());
	EXPECT_EQ("peer1", theArguments.peer);
	EXPECT_EQ("pool", theArguments.comment);

	// An exclusion takes no peer; both ends are IPv4 addresses.
	std::istringstream theExclusion("10.1.2.10 10.1.2.20 peer1");
	EXPECT_EQ("Unknown argument \"peer1\".",
	          refusalOf([&] { skin::readScopeRangeArguments(theExclusion, false, theArguments); }));
	std::istringstream theIPv6("10.1.2.10 2001:db8::1");
	EXPECT_EQ("\"2001:db8::1\" is not a legal IP address.",
	          refusalOf([&] { skin::readScopeRangeArguments(theIPv6, false, theArguments); }));
}

TEST_F(RangeFields, AddScopeForms)
{
	// The mask may follow a slash, stand alone as a dotted mask or stand alone as a length. The
	// stored length counts in 128 bits, so 24 becomes 96 + 24 = 120 and 16 becomes 96 + 16 = 112.
	// The title may be left out and is then empty.
	const struct
	{
		const char* itsLine;
		un16 itsLength;
		const char* itsServer;
		const char* itsTitle;
	} kCases[] = {
	    {"10.5.0.0/24 dhcp1.a.b Lab c=\"lab net\" Location=HQ", 120, "dhcp1.a.b", "Lab"},
	    {"10.5.0.0 255.255.255.0 dhcp1.a.b Lab", 120, "dhcp1.a.b", "Lab"},
	    {"10.5.0.0 16 dhcp1.a.b", 112, "dhcp1.a.b", ""},
	};
	for (const auto& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsLine);
		std::istringstream theLine(theCase.itsLine);
		skin::addScopeArguments theArguments;
		skin::readAddScopeArguments(theLine, theArguments);
		EXPECT_EQ("10.5.0.0", theArguments.first.asIPAddress().dottedFormat());
		EXPECT_EQ(theCase.itsLength, theArguments.maskLength);
		EXPECT_EQ(theCase.itsServer, theArguments.server);
		EXPECT_EQ(theCase.itsTitle, theArguments.title);
	}
	std::istringstream theFull("10.5.0.0/24 dhcp1.a.b Lab c=\"lab net\" sc=new Location=HQ");
	skin::addScopeArguments theArguments;
	skin::readAddScopeArguments(theFull, theArguments);
	EXPECT_EQ("lab net", theArguments.description);
	EXPECT_EQ("new", theArguments.comment);
	ASSERT_EQ(1u, theArguments.customFields.size());
	// The field is stored by its ID, 1 for Location in SetUp, and not by the name typed.
	EXPECT_EQ(1u, theArguments.customFields.front().fieldId);
	EXPECT_EQ("HQ", theArguments.customFields.front().value);

	const struct
	{
		const char* itsLine;
		const char* itsRefusal;
	} kRefused[] = {
	    {"10.8.0.1-10.8.0.5 dhcp1.a.b T", "\"10.8.0.1-10.8.0.5\" is not a legal subnet."},
	    {"10.8.0.0/24", kReaderMissing},
	    {"10.8.0.0 24", kReaderMissing},
	    {"10.8.0.0/24 dhcp1.a.b T Owner=me", kReaderIncorrect},
	};
	for (const auto& theCase : kRefused)
	{
		std::istringstream theStream(theCase.itsLine);
		EXPECT_EQ(theCase.itsRefusal, refusalOf([&] { skin::readAddScopeArguments(theStream, theArguments); }))
		    << theCase.itsLine;
	}
	// A mandatory field must be given.
	requireCost();
	std::istringstream theNoCost("10.8.0.0/24 dhcp1.a.b T");
	EXPECT_EQ("Missing argument \"Cost\".", refusalOf([&] { skin::readAddScopeArguments(theNoCost, theArguments); }));
}

TEST(ArgumentReaders, AddDHCPServerForms)
{
	// Names get a closing dot, so "dhcp5.a.b" becomes "dhcp5.a.b." and "proxy1" becomes "proxy1.",
	// while "proxy2.a.b." keeps its single one. A server given as an address stays as typed. The
	// type is read in any case.
	const struct
	{
		const char* itsLine;
		const char* itsName;
		const char* itsProxy;
		voskDHCPServerType itsType;
		const char* itsUser;
	} kCases[] = {
	    {"192.0.2.77 proxy1 type=Ms address=10.9.9.9", "192.0.2.77", "proxy1.", voskDHCPServerType_microsoft, ""},
	    {"dhcp5.a.b type=isc", "dhcp5.a.b.", "", voskDHCPServerType_isc, ""},
	    {"ios2.a.b proxy2.a.b. type=IOS user=cisco password=pw", "ios2.a.b.", "proxy2.a.b.", voskDHCPServerType_cisco,
	     "cisco"},
	};
	for (const auto& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsLine);
		std::istringstream theLine(theCase.itsLine);
		// New for each case, so a proxy or user left from the case before cannot make a later one
		// pass.
		skin::dhcpServerArguments theArguments;
		skin::readAddDHCPServerArguments(theLine, theArguments);
		EXPECT_EQ(theCase.itsName, theArguments.name);
		EXPECT_EQ(theCase.itsProxy, theArguments.proxy);
		EXPECT_EQ(theCase.itsType, theArguments.serverType);
		EXPECT_EQ(theCase.itsUser, theArguments.user);
	}

	// The rules that join arguments are checked here too: an ISC server takes no proxy, and a user
	// name needs a password with it.
	const struct
	{
		const char* itsLine;
		const char* itsRefusal;
	} kRefused[] = {
	    {"dhcp5.a.b proxy1 type=isc", "Do not specify a proxy if you wish to add an ISC server."},
	    {"ios1.a.b type=ios user=cisco", "Please enter a user name and password."},
	    {"dhcp8.a.b type=bind", "Unknown server type: bind."},
	    {"dhcp8.a.b", "Missing argument \"type\"."},
	    {"dhcp8.a.b type=ms address=bogus", "\"bogus\" is not a legal IP address."},
	};
	for (const auto& theCase : kRefused)
	{
		std::istringstream theStream(theCase.itsLine);
		skin::dhcpServerArguments theArguments;
		EXPECT_EQ(theCase.itsRefusal, refusalOf([&] { skin::readAddDHCPServerArguments(theStream, theArguments); }))
		    << theCase.itsLine;
	}
}

TEST(ArgumentReaders, RangeFilters)
{
	// Switches may stand before or between the filters. Blanks around the label and the value are
	// cut but those inside stay, so "[ Location : HQ 2 ]" gives "Location" and "HQ 2".
	std::istringstream theLine("-d [ Location : HQ 2 ] -E [VLAN:12]");
	std::vector<skin::rangeFilter> theFilters;
	bool theDetailed = false;
	bool theFromTo = false;
	ASSERT_TRUE(skin::readIPRangeFilters(theLine, theFilters, theDetailed, theFromTo));
	EXPECT_TRUE(theDetailed);
	EXPECT_TRUE(theFromTo);
	ASSERT_EQ(2u, theFilters.size());
	EXPECT_EQ("Location", theFilters[0].itsLabel);
	EXPECT_EQ("HQ 2", theFilters[0].itsValue);
	EXPECT_EQ("VLAN", theFilters[1].itsLabel);
	EXPECT_EQ("12", theFilters[1].itsValue);

	// A missing colon, a missing closing bracket, an unknown switch and a bare word all give
	// false; this reader's refusals are not thrown.
	for (const char* const theRefused : {"[Location HQ]", "[Location:HQ", "-x", "HQ"})
	{
		std::istringstream theStream(theRefused);
		EXPECT_FALSE(skin::readIPRangeFilters(theStream, theFilters, theDetailed, theFromTo)) << theRefused;
	}
}

TEST_F(RangeFields, RangeItems)
{
	xwIPAMRange theRange(0);
	theRange.setFromTo(xwCmdlineParser::argAsIP("10.20.0.0"), xwCmdlineParser::argAsIP("10.20.0.255"));
	// Set to true first, so that the check after "SUBNET=f" shows the item really cleared it.
	theRange.subnet = true;
	// Item names, field names and the flag letters are all taken in any case: "location" finds the
	// field Location. The save comment goes to theComment, so only Location and VLAN count among
	// the range's custom fields.
	std::istringstream theLine("SUBNET=f Locked=T autoassign=t sc=\"why not\" location=HQ VLAN=12");
	std::string theComment;
	ASSERT_TRUE(skin::readIPRangeItems(theLine, theRange, theComment));
	EXPECT_FALSE(theRange.subnet);
	EXPECT_TRUE(theRange.locked);
	EXPECT_TRUE(theRange.autoAssign);
	EXPECT_EQ("why not", theComment);
	ASSERT_EQ(2u, theRange.itsCustomFields.size());

	// Refused and reported: a bad flag, an item without a value, an IPv6 range's subnet flag.
	for (const char* const theRefused : {"subnet=maybe", "locked"})
	{
		std::istringstream theStream(theRefused);
		EXPECT_FALSE(skin::readIPRangeItems(theStream, theRange, theComment)) << theRefused;
	}
	// The flag's value is legal here, so it is the range's IPv6 addresses that cause the refusal.
	xwIPAMRange theIPv6(0);
	theIPv6.setFromTo(xwCmdlineParser::argAsIP("2001:db8:5::"), xwCmdlineParser::argAsIP("2001:db8:5::ffff"));
	std::istringstream theSubnet("subnet=t");
	EXPECT_FALSE(skin::readIPRangeItems(theSubnet, theIPv6, theComment));

	// Thrown: a field the kind does not have, a read-only one, an illegal value, a mandatory one left out.
	const struct
	{
		const char* itsLine;
		const char* itsRefusal;
	} kThrown[] = {
	    {"Nobody=x", kReaderIncorrect},
	    {"owner=me", "The field \"Owner\" is read only."},
	    {"VLAN=twelve", "The field \"VLAN\" contains an invalid value \"twelve\"."},
	};
	for (const auto& theCase : kThrown)
	{
		std::istringstream theStream(theCase.itsLine);
		EXPECT_EQ(theCase.itsRefusal, refusalOf([&] { skin::readIPRangeItems(theStream, theRange, theComment); }))
		    << theCase.itsLine;
	}
	requireCost();
	// A new range without custom fields, so nothing from the earlier lines can stand in for Cost.
	// The legal "locked=t" shows that the missing field alone is enough for the refusal.
	xwIPAMRange theNew(0);
	std::istringstream theNoCost("locked=t");
	EXPECT_EQ("The field \"Cost\" is mandatory.", refusalOf([&] { skin::readIPRangeItems(theNoCost, theNew, theComment); }));
}
