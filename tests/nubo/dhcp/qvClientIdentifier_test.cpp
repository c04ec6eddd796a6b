/*
 * Pins down how a client identifier is parsed, validated, compared and sent, and how a reservation
 * carries one. Text enters through the constructor, which splits the IAID off a DUID or rewrites a
 * MAC address; the stored value then feeds the comparisons and the wire form. The current reader
 * applies the same normalisation but keeps a malformed MAC text, whereas the older form stores
 * what it received as it came.
 */
#include <gtest/gtest.h>

#include "dhcp/qvClientIdentifier.h"
#include "dhcp/qvReservation.h"
#include "netobjects/qvDynamicNetWriter.h"
#include "netobjects/qvNetReader.h"
#include "qvExceptions.h"
#include "support/qvAssertionCapture.h"

using qv::ClientIdentifier;

namespace
{
// The text of the identifier error thrown by the construction, or "" when none is thrown.
std::string constructionError(const std::string& inText, ClientIdentifier::Type inType, bool inStrict)
{
	// Only the identifier error is turned into text; an exception of another type escapes and
	// fails the calling test.
	try
	{
		ClientIdentifier theIdentifier(inText, inType, inStrict);
		return "";
	}
	catch (const qv::ex::InvalidReservationIdentifier& theError)
	{
		EXPECT_EQ(theError.code(), 5376);
		return theError.message().getMessage();
	}
}
}

TEST(qvClientIdentifier, DUIDWithIAID)
{
	// The word after the last space is the IAID, so this text gives DUID 00:01:00:01 and IAID 7.
	// The stored value joins the two with a tab instead of the space.
	const ClientIdentifier theDUID("00:01:00:01 7", ClientIdentifier::DUID, true);
	EXPECT_EQ(theDUID.getIAID(), 7u);
	EXPECT_TRUE(theDUID.hasIAID());
	EXPECT_EQ(theDUID.getValue(), "00:01:00:01\t7");
	// Every word but the last forms the DUID.
	EXPECT_EQ(ClientIdentifier("00:01 00:01  4294967295", ClientIdentifier::DUID, true).getValue(),
	          "00:0100:01\t4294967295");
	// Digits are read up to the first other character, so 12abc gives 12. A last word that starts
	// with no digit, like x in the error table below, is refused.
	EXPECT_EQ(ClientIdentifier("00:01 12abc", ClientIdentifier::DUID, true).getIAID(), 12u);
	const ClientIdentifier theSingle("000100011", ClientIdentifier::DUID, true);
	EXPECT_FALSE(theSingle.hasIAID());
	EXPECT_EQ(theSingle.getValue(), "000100011");
	const ClientIdentifier theDirect("0001", 9);
	EXPECT_EQ(theDirect.getValue(), "0001\t9");
	EXPECT_EQ(theDirect.getType(), ClientIdentifier::DUID);
	EXPECT_THROW(ClientIdentifier("", 9), qv::ex::InvalidReservationIdentifier);
	EXPECT_THROW(ClientIdentifier(std::string(513, 'a'), 9), qv::ex::InvalidReservationIdentifier);
}

TEST(qvClientIdentifier, ConstructionErrors)
{
	struct Case
	{
		const char* itsText;
		ClientIdentifier::Type itsType;
		bool itsStrict;
		std::string itsError;
	};
	// 4294967296 is one more than a 32-bit IAID can hold, while 4294967295 is accepted above. The
	// DUID rows fail although strict is false, so in this table strictness decides only the fate
	// of aa:bb:cc.
	const Case kCases[] = {
	    {"", ClientIdentifier::DUID, false, "Empty DUIDs are not allowed."},
	    {"00:01:00:01 -7", ClientIdentifier::DUID, false, "The IAID is not valid."},
	    {"00:01:00:01 x", ClientIdentifier::DUID, false, "The IAID is not valid."},
	    {"00:01:00:01 4294967296", ClientIdentifier::DUID, false, "The IAID is not valid."},
	    {"aa:bb:cc", ClientIdentifier::MAC, true, "The MAC address: \"aa:bb:cc\" is not valid."},
	    {"aa:bb:cc", ClientIdentifier::MAC, false, ""},
	    {"anything", ClientIdentifier::Generic, true, ""},
	};
	for (const auto& theCase : kCases)
		EXPECT_EQ(constructionError(theCase.itsText, theCase.itsType, theCase.itsStrict), theCase.itsError)
		    << theCase.itsText;
	const std::string theLong(513, 'a');
	EXPECT_EQ(constructionError(theLong, ClientIdentifier::DUID, true), "DUID must not exceed 512 bytes");
	EXPECT_EQ(constructionError(std::string(512, 'a'), ClientIdentifier::DUID, true), "");
	EXPECT_EQ(constructionError(theLong + " 5", ClientIdentifier::DUID, true), "DUID must not exceed 512 bytes");
}

TEST(qvClientIdentifier, MACNormalisation)
{
	// A MAC address with its twelve hex digits is stored in upper case as pairs with colons, here
	// from the dotted spelling.
	EXPECT_EQ(ClientIdentifier("aabb.ccdd.eeff", ClientIdentifier::MAC, true).getValue(), "AA:BB:CC:DD:EE:FF");
	// With six hex digits this is no MAC address. Without strictness the text is stored untouched,
	// not even put in upper case, and formatting gives the same text back.
	EXPECT_EQ(ClientIdentifier("aa:bb:cc", ClientIdentifier::MAC, false).getValue(), "aa:bb:cc");
	EXPECT_EQ(ClientIdentifier("aa:bb:cc", ClientIdentifier::MAC, false).getFormattedClientIdentifier(), "aa:bb:cc");
	// A Client-ID keeps its text; only the formatted form drops the separators and lowers the
	// case, so 01:AA-bb gives 01aabb. 01:A, with its three digits, comes back unchanged.
	const ClientIdentifier theClientID("01:AA-bb", ClientIdentifier::ClientID, true);
	EXPECT_EQ(theClientID.getValue(), "01:AA-bb");
	EXPECT_EQ(theClientID.getFormattedClientIdentifier(), "01aabb");
	EXPECT_EQ(ClientIdentifier("01:A", ClientIdentifier::ClientID, true).getFormattedClientIdentifier(), "01:A");
	const auto theKey = ClientIdentifier("aabbccddeeff", ClientIdentifier::MAC, true).getKeyValue();
	EXPECT_EQ(theKey.first, "mac");
	EXPECT_EQ(theKey.second, "AA:BB:CC:DD:EE:FF");
}

TEST(qvClientIdentifier, TypeTables)
{
	struct Row
	{
		ClientIdentifier::Type itsType;
		const char* itsText;
		const char* itsExceptionText;
	};
	const Row kRows[] = {
	    {ClientIdentifier::Generic, "generic", "Generic client identifier"},
	    {ClientIdentifier::DUID, "duid", "DUID"},
	    {ClientIdentifier::ClientID, "client-id", "Client-ID"},
	    {ClientIdentifier::MAC, "mac", "MAC address"},
	    {ClientIdentifier::CircuitID, "circuit-id", "Circuit-ID"},
	    {ClientIdentifier::FlexID, "flex-id", "Flex-ID"},
	};
	for (const auto& theRow : kRows)
	{
		EXPECT_STREQ(ClientIdentifier::getClientIdentifierTypeAsString(theRow.itsType), theRow.itsText);
		EXPECT_STREQ(ClientIdentifier::getClientIdentifierTypeAsStringForExceptions(theRow.itsType),
		             theRow.itsExceptionText);
		EXPECT_EQ(ClientIdentifier::getClientIdentiferType(static_cast<un16>(theRow.itsType)), theRow.itsType);
		// For the generic row the text lookup could not tell a match from its fallback, since an
		// unknown text gives Generic as well.
		if (theRow.itsType != ClientIdentifier::Generic)
		{
			EXPECT_EQ(ClientIdentifier::getClientIdentiferTypeFromString(theRow.itsText), theRow.itsType);
		}
	}
	// hw-address is a second spelling of mac. The lookup minds the case, so MAC in capitals is an
	// unknown text, and numbers without a type, such as 2, become Generic too.
	EXPECT_EQ(ClientIdentifier::getClientIdentiferTypeFromString("hw-address"), ClientIdentifier::MAC);
	EXPECT_EQ(ClientIdentifier::getClientIdentiferTypeFromString("MAC"), ClientIdentifier::Generic);
	EXPECT_EQ(ClientIdentifier::getClientIdentiferType(2), ClientIdentifier::Generic);
	EXPECT_EQ(ClientIdentifier::getClientIdentiferType(0xFFFF), ClientIdentifier::Generic);
	EXPECT_EQ(ClientIdentifier("x", ClientIdentifier::CircuitID, true).getClientIdentiferTypeAsShort(), 82);
}

TEST(qvClientIdentifier, Comparisons)
{
	const ClientIdentifier theMAC("aa:bb:cc:dd:ee:ff", ClientIdentifier::MAC, true);
	const ClientIdentifier theSameMAC("AABBCCDDEEFF", ClientIdentifier::MAC, true);
	const ClientIdentifier theFlex("Abc", ClientIdentifier::FlexID, true);
	EXPECT_TRUE(theMAC == theSameMAC);
	EXPECT_FALSE(theMAC != theSameMAC);
	// Flex-ID texts are compared without regard to case, but the type has to match as well: the
	// same Abc as a Circuit-ID is unequal.
	EXPECT_TRUE(theFlex == ClientIdentifier("aBC", ClientIdentifier::FlexID, true));
	EXPECT_FALSE(theFlex == ClientIdentifier("Abc", ClientIdentifier::CircuitID, true));
	EXPECT_TRUE(theFlex != ClientIdentifier("Abc", ClientIdentifier::CircuitID, true));
	// DUIDs ignore separators for equality; inequality compares the texts.
	const ClientIdentifier theDUID("00:01:00:01", ClientIdentifier::DUID, true);
	const ClientIdentifier theBareDUID("00010001", ClientIdentifier::DUID, true);
	EXPECT_TRUE(theDUID == theBareDUID);
	EXPECT_TRUE(theDUID != theBareDUID);

	EXPECT_TRUE(theDUID < theMAC); // type 1 before type 80
	EXPECT_TRUE(theMAC > theDUID);
	// Case is ignored in the ordering, so ab comes before ABC as its prefix. In plain byte order
	// ABC would come first, because A is 65 and a is 97.
	EXPECT_TRUE(ClientIdentifier("ab", ClientIdentifier::Generic, true) < ClientIdentifier("ABC", ClientIdentifier::Generic, true));
	EXPECT_FALSE(ClientIdentifier("AB", ClientIdentifier::Generic, true) < ClientIdentifier("ab", ClientIdentifier::Generic, true));

	// The string is read as a MAC address before the comparison, so another spelling still
	// matches, but a text that is no MAC address throws instead of giving false.
	EXPECT_TRUE(theMAC == std::string("aabb.ccdd.eeff"));
	EXPECT_FALSE(theMAC == std::string("aabb.ccdd.eef0"));
	EXPECT_THROW((void)(theMAC == std::string("zz")), qv::ex::InvalidReservationIdentifier);

	EXPECT_TRUE(theMAC.contains("cc:dd"));
	EXPECT_TRUE(theMAC.startsWith("aa:BB"));
	EXPECT_FALSE(theMAC.startsWith("bb"));
	EXPECT_TRUE(theMAC.endsWith("ee:ff"));
	EXPECT_FALSE(theMAC.endsWith("dd:ee"));
	EXPECT_TRUE(theFlex.contains("B"));
	// An empty prefix is no match here, unlike the usual rule for strings.
	EXPECT_FALSE(theMAC.startsWith(""));
}

TEST(qvClientIdentifier, WireFormIsNormalisedLeniently)
{
	qvDynamicNetWriter theWriter(16);
	theWriter << ClientIdentifier("aabbccddeeff", ClientIdentifier::MAC, true);
	const std::vector<un8> kExpected = {80, 'A', 'A', ':', 'B', 'B', ':', 'C', 'C', ':',
	                                    'D', 'D', ':', 'E', 'E', ':', 'F', 'F', 0};
	EXPECT_EQ(std::vector<un8>(theWriter.getBuffer(), theWriter.getBuffer() + theWriter.count()), kExpected);

	// A received MAC text is normalised; one that is no MAC address is kept; unknown types are generic.
	const std::vector<un8> kReceived = {80, 'a', 'a', '-', 'b', 'b', '-', 'c', 'c', '-', 'd', 'd', '-', 'e', 'e',
	                                    '-', 'f', 'f', 0,  80,  'x', 0,   7,   'q', 0,   1,   'd', ' ', '3', 0};
	// Four identifiers lie back to back, so each read has to stop right after the closing zero for
	// the next one to find its type byte.
	qvNetReader theReader(kReceived.data(), static_cast<un32>(kReceived.size()));
	ClientIdentifier theRead;
	theReader >> theRead;
	EXPECT_EQ(theRead.getValue(), "AA:BB:CC:DD:EE:FF");
	theReader >> theRead;
	EXPECT_EQ(theRead.getType(), ClientIdentifier::MAC);
	EXPECT_EQ(theRead.getValue(), "x");
	theReader >> theRead;
	EXPECT_EQ(theRead.getType(), ClientIdentifier::Generic);
	EXPECT_EQ(theRead.getValue(), "q");
	// Type 1 is a DUID, so d 3 is split as in the constructor into d and IAID 3, then joined again
	// with a tab.
	theReader >> theRead;
	EXPECT_EQ(theRead.getIAID(), 3u);
	EXPECT_EQ(theRead.getValue(), "d\t3");
}

TEST(qvClientIdentifier, OlderWireFormKeepsTheReceivedText)
{
	// The same bytes as today's form, read without normalisation and without an IAID.
	const std::vector<un8> kReceived = {80, 'a', 'a', '-', 'b', 'b', '-', 'c', 'c', '-', 'd', 'd', '-', 'e', 'e',
	                                    '-', 'f', 'f', 0,  7,   'q', 0,   1,   'd', ' ', '3', 0,   1,   0};
	qvNetReader theReader(kReceived.data(), static_cast<un32>(kReceived.size()));
	ClientIdentifier theRead;
	readOlderForm(theReader, theRead);
	EXPECT_EQ(theRead.getType(), ClientIdentifier::MAC);
	EXPECT_EQ(theRead.getValue(), "aa-bb-cc-dd-ee-ff");
	// Formatting normalises even though the stored value does not, so the two texts differ after
	// this reader.
	EXPECT_EQ(theRead.getFormattedClientIdentifier(), "AA:BB:CC:DD:EE:FF");
	readOlderForm(theReader, theRead);
	EXPECT_EQ(theRead.getType(), ClientIdentifier::Generic);
	EXPECT_EQ(theRead.getValue(), "q");
	// The same bytes that give IAID 3 in the current form stay one text here, with the space kept
	// and no IAID set.
	readOlderForm(theReader, theRead);
	EXPECT_EQ(theRead.getType(), ClientIdentifier::DUID);
	EXPECT_FALSE(theRead.hasIAID());
	EXPECT_EQ(theRead.getIAID(), 0u);
	EXPECT_EQ(theRead.getValue(), "d 3");
	// An empty DUID, which today's reader refuses, is kept as received.
	readOlderForm(theReader, theRead);
	EXPECT_EQ(theRead.getType(), ClientIdentifier::DUID);
	EXPECT_EQ(theRead.getValue(), "");
	EXPECT_EQ(theReader.count(), theReader.size());

	qvDynamicNetWriter theWriter(16);
	writeOlderForm(theWriter, ClientIdentifier::asReceived("aa-bb", ClientIdentifier::ClientID));
	const std::vector<un8> kWritten = {61, 'a', 'a', '-', 'b', 'b', 0};
	EXPECT_EQ(std::vector<un8>(theWriter.getBuffer(), theWriter.getBuffer() + theWriter.count()), kWritten);
}

TEST(qvReservation, AddressesAndScopes)
{
	qv::Reservation theReservation;
	EXPECT_EQ(theReservation.clientIdentifier.getType(), ClientIdentifier::MAC);
	EXPECT_EQ(theReservation.clientIdentifier.getValue(), "");
	EXPECT_TRUE(theReservation.flag);
	theReservation.addresses = {qvIPv6("10.0.0.1"), qvIPv6("10.0.0.9")};
	EXPECT_TRUE(theReservation.hasAddress(qvIPv6("10.0.0.9")));
	EXPECT_FALSE(theReservation.hasAddress(qvIPv6("10.0.0.2")));
	{
		// getAddress is meant for a reservation with exactly one address. With two it raises the
		// captured assertion and returns the default address, not the first of them.
		qvAssertionCapture theCapture;
		EXPECT_EQ(theReservation.getAddress(), qvIPv6());
		EXPECT_TRUE(theCapture.saw("addresses.size() == 1"));
	}
	// The ends of a scope do not count as inside. The range .1 to .9 touches both addresses and
	// contains neither, while .8 to .10 below contains .9.
	const std::vector<qvIPRange> kEnds = {qvIPRange(qvIPv6("10.0.0.1"), qvIPv6("10.0.0.9"))};
	EXPECT_FALSE(theReservation.hasAddressInScopes(kEnds));
	const std::vector<qvIPRange> kAround = {qvIPRange(qvIPv6("10.0.0.8"), qvIPv6("10.0.0.10"))};
	EXPECT_TRUE(theReservation.hasAddressInScopes(kAround));
	EXPECT_TRUE(theReservation.hasAddressInScopes(std::list<qvIPRange>(kAround.begin(), kAround.end())));
	theReservation.addresses = {qvIPv6("10.0.0.1")};
	EXPECT_EQ(theReservation.getAddress(), qvIPv6("10.0.0.1"));
}

TEST(qvReservation, WireFormLeavesOffWireMembersAtTheirDefaults)
{
	qv::Reservation theReservation;
	theReservation.name = "n";
	theReservation.addresses = {qvIPv6("10.0.0.1"), qvIPv6("::1")};
	theReservation.clientIdentifier = ClientIdentifier("flex", ClientIdentifier::FlexID, true);
	theReservation.text1 = "1";
	theReservation.text2 = "2";
	theReservation.text3 = "3";
	theReservation.text4 = "4";
	theReservation.text5 = "5";
	theReservation.text6 = "6";
	// The flag, address and text7 do not travel. They get values other than their defaults here,
	// so that the defaults found after reading cannot have come from the writer.
	theReservation.flag = false;
	theReservation.address = qvIPv6("10.9.9.9");
	theReservation.text7 = "7";
	qvDynamicNetWriter theWriter(16);
	theWriter << std::vector<qv::Reservation>{theReservation};
	std::vector<un8> theExpected = {0, 0, 0, 1, 'n', 0, 0, 0, 0, 2};
	const std::vector<un8> kAddresses = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 10, 0, 0, 1,
	                                     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    0,    0,  0, 0, 1};
	theExpected.insert(theExpected.end(), kAddresses.begin(), kAddresses.end());
	for (const char* theText : {"1", "2", "3", "4", "5", "6"})
	{
		theExpected.push_back(static_cast<un8>(theText[0]));
		theExpected.push_back(0);
	}
	theExpected.insert(theExpected.end(), {100, 'f', 'l', 'e', 'x', 0});
	EXPECT_EQ(std::vector<un8>(theWriter.getBuffer(), theWriter.getBuffer() + theWriter.count()), theExpected);

	// The target starts with three elements, the first with its flag cleared, so the read has to
	// shrink the vector and also reset members that are not in the bytes.
	std::vector<qv::Reservation> theRead(3);
	theRead[0].flag = false;
	qvNetReader theReader(theWriter.getBuffer(), theWriter.count());
	theReader >> theRead;
	ASSERT_EQ(theRead.size(), 1u);
	EXPECT_EQ(theRead[0].addresses, theReservation.addresses);
	EXPECT_EQ(theRead[0].text6, "6");
	EXPECT_EQ(theRead[0].clientIdentifier, theReservation.clientIdentifier);
	EXPECT_TRUE(theRead[0].flag);
	EXPECT_EQ(theRead[0].address, qvIPv6());
	EXPECT_EQ(theRead[0].text7, "");
	EXPECT_EQ(theReader.count(), theReader.size());
}
