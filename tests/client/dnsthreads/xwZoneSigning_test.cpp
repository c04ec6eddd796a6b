// The signing threads against the stand-in, whose fixture states the body each XML command must
// have: the commands in their order, the keys added or modified, the options, and what the zone
// and the caller's key list hold afterwards.
#include "engine/xwConfiguration.h"
#include "engine/xwZone.h"
#include "threads/xwSignZoneThread.h"
#include "threads/xwUnsignZoneThread.h"
#include "xwDNSThreadTest.h"

using namespace dnsthreadtest;

namespace
{
// The first key has its GUID in capitals. The second leaves out the provider, the algorithm and
// the key length and has an empty isKSK element. This lets the tests check that GUIDs match in
// either letter case and what a key holds for elements the server did not send.
constexpr const char* kHeldKeys =
    "<qv_GetDNSSigningKeysResponse><dnsSigningKeyDescriptors>"
    "<dnsSigningKeyDescriptor><guid>{AAAAAAAA-0000-0000-0000-000000000001}</guid><keyStorageProvider>Microsoft "
    "Software Key Storage Provider</keyStorageProvider><isKSK>1</isKSK><signingAlgorithm>8</signingAlgorithm>"
    "<keyLength>2048</keyLength></dnsSigningKeyDescriptor>"
    "<dnsSigningKeyDescriptor><guid>{bbbbbbbb-0000-0000-0000-000000000002}</guid><isKSK/>"
    "<rolloverPeriod>7</rolloverPeriod></dnsSigningKeyDescriptor>"
    "</dnsSigningKeyDescriptors></qv_GetDNSSigningKeysResponse>";
// One body has to match keys with different values, the modified key as well as the added ones, so
// the elements are named but left empty.
constexpr const char* kKeyBody =
    "<signingKeyDescriptor><guid/><keyStorageProvider/><storeKeysInDirectory/><isKSK/><signingAlgorithm/><keyLength/>"
    "<initialRolloverOffset/><dnsKeySignatureValidityPeriod/><dsSignatureValidityPeriod/>"
    "<standardSignatureValidityPeriod/><rolloverType/><rolloverPeriod/><nextRolloverAction/></signingKeyDescriptor>";

// Puts the zone reference in front of inInner inside the command's element. In {#4-#200} the 4 is
// the object type of DNS zones and 200 the ID of the zone under test, so a command sent for
// another zone does not match.
std::string body(const std::string& inCommand, const std::string& inInner)
{
	return "<" + inCommand + "><dnsZoneRef>{#4-#200}</dnsZoneRef>" + inInner + "</" + inCommand + ">";
}

std::string empty(const std::string& inCommand)
{
	return "<" + inCommand + "Response/>";
}

zxSigningKeyDescriptor key(const std::string& inGUID)
{
	zxSigningKeyDescriptor theKey;
	theKey.guid = qvGUID(inGUID);
	theKey.keyStorageProvider = "Microsoft Software Key Storage Provider";
	return theKey;
}
}

class ZoneSigningTest : public DNSThreadTest
{
protected:
	// The answers of every signing command, each expecting its body for zone 200.
	Json::Value signingAnswers(const std::string& inOptionsBody)
	{
		Json::Value theChange;
		answer(theChange, "AssignKeymasterRole", empty("AssignKeymasterRole"), body("AssignKeymasterRole", ""));
		// No expected body is stated here, unlike for the other commands. The answer is fixed: the
		// same two keys come back on a later read, even after a removal was answered.
		answer(theChange, "qv_GetDNSSigningKeys", kHeldKeys);
		answer(theChange, "qv_RemoveDNSSigningKey", empty("qv_RemoveDNSSigningKey"),
		       body("qv_RemoveDNSSigningKey", "<guid/>"));
		answer(theChange, "qv_AddDNSSigningKey", empty("qv_AddDNSSigningKey"), body("qv_AddDNSSigningKey", kKeyBody));
		answer(theChange, "qv_ModifyDNSSigningKey", empty("qv_ModifyDNSSigningKey"),
		       body("qv_ModifyDNSSigningKey", kKeyBody));
		answer(theChange, "qv_SetDNSSECOptions", empty("qv_SetDNSSECOptions"),
		       body("qv_SetDNSSECOptions", inOptionsBody));
		answer(theChange, "qv_SignDNSZone", empty("qv_SignDNSZone"),
		       body("qv_SignDNSZone", "<saveComment>sign it</saveComment>"));
		// The answer holds a KSK text but no ZSK text, which is why getZSK is expected to be empty
		// after signing.
		answer(theChange, "GetDNSZone",
		       "<GetDNSZoneResponse><dnsZone><kskIDs>KSK 8 2048</kskIDs></dnsZone></GetDNSZoneResponse>",
		       body("GetDNSZone", ""));
		answer(theChange, "qv_UnsignDNSZone", empty("qv_UnsignDNSZone"),
		       body("qv_UnsignDNSZone", "<saveComment>unsign it</saveComment>"));
		return theChange;
	}
};

TEST_F(ZoneSigningTest, SigningPreparesTheKeysSetsTheOptionsSignsAndReadsTheKeysBack)
{
	struct optionsCase
	{
		const char* itsName;
		xwDNSSECOptions itsOptions;
		std::string itsBody;
		bool itsSigned;
	};
	// The option values are, in order, the NSEC3 switch, the iterations, the salt length, the
	// random-salt switch and the opt-out switch. Values that do not apply are not sent: {true, 5,
	// 8, false, true} leaves out the salt length 8, and with NSEC3 off the body is just useNSEC3
	// 0.
	const std::vector<optionsCase> theCases{
	    {"NSEC3 with salt", {true, 10, 8, true, false},
	     "<useNSEC3>1</useNSEC3><NSEC3OptOut>0</NSEC3OptOut><useNSEC3RandomSalt>1</useNSEC3RandomSalt>"
	     "<NSEC3RandomSaltLength>8</NSEC3RandomSaltLength><NSEC3Iterations>10</NSEC3Iterations>",
	     true},
	    {"NSEC3 without salt", {true, 5, 8, false, true},
	     "<useNSEC3>1</useNSEC3><NSEC3OptOut>1</NSEC3OptOut><useNSEC3RandomSalt>0</useNSEC3RandomSalt>"
	     "<NSEC3Iterations>5</NSEC3Iterations>",
	     true},
	    {"NSEC", {false, 5, 8, true, true}, "<useNSEC3>0</useNSEC3>", true},
	    // The server refuses the options: the zone is not signed and the thread fails, but the
	    // unwanted keys are removed again and the list is still read back.
	    {"refused options", {false, 5, 8, true, true}, "<useNSEC3>1</useNSEC3>", false},
	};
	for (const optionsCase& theCase : theCases)
	{
		SCOPED_TRACE(theCase.itsName);
		start(signingAnswers(theCase.itsBody));
		xwZone* const theZone = zone(200);
		ASSERT_TRUE(theZone);
		// The held key A is wanted (its GUID in other letter case), B is not; C is new.
		std::vector<zxSigningKeyDescriptor> theKeys{key("{aaaaaaaa-0000-0000-0000-000000000001}"), key("")};
		const sessiontest::outcome theOutcome =
		    run(new xwSignZoneThread(theZone, "sign it", theCase.itsOptions, &theKeys, 0xFFFFFFFF));
		EXPECT_EQ(theOutcome.itsSuccess, theCase.itsSigned) << theOutcome.itsText;
		// Both outcomes begin alike. Of the held keys A and B, B is missing from the caller's
		// list, so exactly one removal is sent before the options.
		std::vector<std::string> theExpected{"AssignKeymasterRole", "qv_GetDNSSigningKeys", "qv_RemoveDNSSigningKey",
		                                     "qv_SetDNSSECOptions"};
		if (theCase.itsSigned)
		{
			// A is held by the server and is modified, C is not and is added, in the order of the
			// caller's list. The zone is read after signing because its KSK text comes from that
			// answer.
			theExpected.insert(theExpected.end(), {"qv_ModifyDNSSigningKey", "qv_AddDNSSigningKey", "qv_SignDNSZone",
			                                       "GetDNSZone"});
			EXPECT_EQ(theOutcome.itsCode, 0);
		}
		else
		{
			// The fixed answer still lists B on this second read, so one more removal follows. A
			// is wanted and stays.
			theExpected.insert(theExpected.end(), {"qv_GetDNSSigningKeys", "qv_RemoveDNSSigningKey"});
			EXPECT_EQ(theOutcome.itsCode, 772);
			// The thread sent useNSEC3 0 where this case demands 1, and the error text names the
			// path of the element that differs.
			EXPECT_NE(theOutcome.itsText.find("/qv_SetDNSSECOptions/useNSEC3"), std::string::npos)
			    << theOutcome.itsText;
		}
		theExpected.push_back("qv_GetDNSSigningKeys");
		EXPECT_EQ(namesSinceStart(), theExpected);
		EXPECT_EQ(theZone->isSigned(), theCase.itsSigned);
		EXPECT_EQ(theZone->getKSK(), theCase.itsSigned ? "KSK 8 2048" : "");
		EXPECT_EQ(theZone->getZSK(), "");
		// The caller's two keys, then the two the server holds.
		ASSERT_EQ(theKeys.size(), 4u);
		EXPECT_EQ(theKeys[2].guid.asString(), "{aaaaaaaa-0000-0000-0000-000000000001}");
		EXPECT_TRUE(theKeys[2].isKSK);
		EXPECT_EQ(theKeys[2].signingAlgorithm, 8);
		EXPECT_EQ(theKeys[2].keyLength, 2048u);
		// An empty isKSK element counts as true. The missing key length reads as 0, while the
		// missing DS signature validity takes its default of 259200.
		EXPECT_TRUE(theKeys[3].isKSK);
		EXPECT_EQ(theKeys[3].keyLength, 0u);
		EXPECT_EQ(theKeys[3].rolloverPeriod, 7u);
		EXPECT_EQ(theKeys[3].dsSignatureValidityPeriod, 259200u);
		// Gives the next case a fresh fixture. SetUp has to follow, since GoogleTest calls
		// TearDown once more after the test body.
		TearDown();
		SetUp();
	}
}

TEST_F(ZoneSigningTest, CopiedKeysAreAlwaysAddedAndAnEmptyListRemovesEveryHeldKey)
{
	start(signingAnswers("<useNSEC3/>"));
	std::vector<zxSigningKeyDescriptor> theKeys;
	// The last argument is 100 here and 0xFFFFFFFF in the test above. With it the keys to add come
	// from a second qv_GetDNSSigningKeys and not from the caller's list.
	const sessiontest::outcome theOutcome =
	    run(new xwSignZoneThread(zone(200), "sign it", xwDNSSECOptions(), &theKeys, 100));
	EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	// The empty list wants neither held key, so both are removed. The two keys read next are then
	// sent as additions although their GUIDs are those of held keys. No options command is
	// expected in this run.
	EXPECT_EQ(namesSinceStart(),
	          (std::vector<std::string>{"AssignKeymasterRole", "qv_GetDNSSigningKeys", "qv_RemoveDNSSigningKey",
	                                    "qv_RemoveDNSSigningKey", "qv_GetDNSSigningKeys", "qv_AddDNSSigningKey",
	                                    "qv_AddDNSSigningKey", "qv_SignDNSZone", "GetDNSZone",
	                                    "qv_GetDNSSigningKeys"}));
	// Just the final read fills the caller's list; the two copied keys are not put there as well,
	// which would make 4.
	EXPECT_EQ(theKeys.size(), 2u);
}

TEST_F(ZoneSigningTest, UnsigningClearsTheFlagAndTheTextsAndAnnouncesTheZones)
{
	Json::Value theChange = signingAnswers("<useNSEC3/>");
	// This is a copy, so the edits below leave itsBase as it was.
	Json::Value theServer = itsBase["dnsServers"][1u];
	// The index is written 0u because a plain 0 could also be taken as a null string pointer by
	// the JSON library's operator.
	theServer["zones"][0u]["signed"] = true;
	theServer["zones"][0u]["ksk"] = "old ksk";
	theServer["zones"][0u]["zsk"] = "old zsk";
	theChange["dnsServers"].append(theServer);
	start(theChange);
	xwZone* const theZone = zone(200);
	// Without a zone that starts out signed, the checks for a cleared flag and cleared texts would
	// pass without proving anything.
	ASSERT_TRUE(theZone && theZone->isSigned());
	xwtest::Receiver* const theListener = xwtest::makeWindow(xwtest::app());
	EXPECT_TRUE(run(new xwUnsignZoneThread(theZone, "unsign it")).itsSuccess);
	EXPECT_FALSE(theZone->isSigned());
	EXPECT_EQ(theZone->getKSK(), "");
	EXPECT_EQ(theZone->getZSK(), "");
	// The zone is not read again after unsigning, so the thread itself has to clear the flag and
	// both texts.
	EXPECT_EQ(namesSinceStart(), std::vector<std::string>{"qv_UnsignDNSZone"});
	xwtest::idleUntil([&] { return !theListener->itsReceived.empty(); }, 2000);
	bool theZonesChanged = false;
	// The change type travels as a number inside the data pointer, and 2 is change_zones. Other
	// messages may arrive too, so one match is enough.
	for (const auto& theReceived : theListener->itsReceived)
		theZonesChanged = theZonesChanged || (theReceived.itsID == xwConfiguration::kChangeNotification &&
		                                      theReceived.itsData == reinterpret_cast<void*>(2));
	EXPECT_TRUE(theZonesChanged);
	theListener->attemptClose(false);
}
