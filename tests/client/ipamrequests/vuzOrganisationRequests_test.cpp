// Folders, saved filters, custom-field values and definitions, object access and AD sites.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "client/support/xwTestApplication.h"
#include "controllers/xwCustomFilter.h"
#include "netrequests/vuzNReqAddADSites.h"
#include "netrequests/vuzNReqCreateFilter.h"
#include "netrequests/vuzNReqCreateFolder.h"
#include "netrequests/vuzNReqDeleteCustomField.h"
#include "netrequests/vuzNReqDeleteFilter.h"
#include "netrequests/vuzNReqDeleteFolder.h"
#include "netrequests/vuzNReqGetCustomFieldValues.h"
#include "netrequests/vuzNReqGetObjectAccess.h"
#include "netrequests/vuzNReqPasteCustomFieldValues.h"
#include "netrequests/vuzNReqPlaceInADSite.h"
#include "netrequests/vuzNReqPlaceInFolder.h"
#include "netrequests/vuzNReqReloadADSites.h"
#include "netrequests/vuzNReqRemoveADSites.h"
#include "netrequests/vuzNReqRemoveFromADSite.h"
#include "netrequests/vuzNReqRemoveFromFolder.h"
#include "netrequests/vuzNReqRenameFolder.h"
#include "netrequests/vuzNReqSetCustomFieldValues.h"
#include "netrequests/vuzNReqSetCustomFields.h"
#include "netrequests/vuzNReqSetCustomFieldsOrder.h"
#include "netrequests/vuzNReqSetObjectAccess.h"
#include "netrequests/vuzNReqUpdateFilter.h"
#include "netrequests/vuzNReqUpdateFolder.h"
#include "support/qvRequestHarness.h"
#include "support/qvWireBytes.h"

using qvtest::WireBytes;

namespace
{
// One row of the table in PayloadsAndIdentities: a factory for a request, and the payload, type
// number, type name and short name that request must report. Fields are filled by position, so a
// new field has to be added to every row in the same place.
struct organisationCase
{
	const char* itsWhat;
	// A factory rather than a finished request, so that each request is built inside the loop,
	// under the trace that names its row.
	std::function<std::unique_ptr<qvNetRequest>()> itsMake;
	un16 itsType;
	const char* itsTypeName;
	const char* itsName;
	std::string itsPayload;
};

// The length is passed explicitly because payloads contain zero bytes; building the string from
// the pointer alone would stop at the first one.
std::string bytesOfWriter(const qvNetWriter& inWriter)
{
	return std::string(reinterpret_cast<const char*>(inWriter.getBuffer()), inWriter.count());
}

// Takes messages from the reporter until none is left and returns how many there were. With
// outTexts, each is stored as its level number, a space and the built text, so a message of level
// 0 starts with "0 ".
size_t drainReportedMessages(std::vector<std::string>* outTexts = nullptr)
{
	size_t theCount = 0;
	qvMessageReporter::messageLevel theLevel;
	qvMessage theMessage;
	// The bound ends the loop after 1000 messages even if the reporter still has more.
	// getFirstMessage fills theLevel and theMessage, so the body uses them only after it returned
	// true.
	for (int i = 0; i < 1000 && qvMessageReporter::getFirstMessage(theLevel, theMessage); ++i)
	{
		++theCount;
		if (outTexts)
			outTexts->push_back(std::to_string(theLevel) + " " + theMessage.buildMessage());
	}
	return theCount;
}
} // namespace

TEST(vuzOrganisationRequests, PayloadsAndIdentities)
{
	// Targets that the "get" rows hand to their requests. Being static, they can be named in
	// lambdas that capture nothing. No reply is fed in this test, so only the bytes sent matter.
	static std::vector<std::string> sTexts;
	static un32 sValue = 0;
	static std::vector<vuzIdentityAccess> sAccess;
	static std::vector<vuzCustomFieldValuesObjectID> sValues;
	vuzIdentityAccess theAccess;
	theAccess.identityKind = 1;
	theAccess.identityId = 12;
	vuzADSiteInfo theSite;
	theSite.text1 = "Berlin";
	vuzCustomField theField;
	theField.name = "Rack";
	// The expected bytes for "set access": object type, object ID, first list, second list, text.
	// The entries are written with vuzWriteList, so this row checks the order of the parts, not
	// the encoding of a single entry.
	qvDynamicNetWriter theAccessBytes(64);
	theAccessBytes.putUn32(static_cast<un32>(objectType_dhcpServer));
	theAccessBytes.putUn32(6);
	vuzWriteList(theAccessBytes, std::vector<vuzIdentityAccess>{theAccess});
	// An empty list is still written; leaving it out would shift the text that follows.
	vuzWriteList(theAccessBytes, std::vector<vuzIdentityAccess>{});
	theAccessBytes.putString("inherit");
	qvDynamicNetWriter theSiteBytes(64);
	vuzWriteList(theSiteBytes, std::vector<vuzADSiteInfo>{theSite});
	qvDynamicNetWriter theFieldBytes(64);
	vuzWriteList(theFieldBytes, std::vector<vuzCustomField>{theField});
	// The single byte after the list stands for the true that the "set definitions" row passes as
	// its last argument.
	theFieldBytes.putUn8(1);

	// Rows with plain numbers and texts spell out their bytes with WireBytes. A list is a count
	// followed by its elements: the IDs 8 and 9 give 2, 8, 9, and an empty list gives just 0.
	const std::vector<organisationCase> theCases = {
	    {"place in a folder, no objects", [] { return std::make_unique<vuzNReqPlaceInFolder>(5, std::vector<un32>{}); },
	     0x209C, "vuzNOT_PlaceInFolder", "PlaceInFolder", WireBytes().u32(5).u32(0)},
	    {"remove from a folder", [] { return std::make_unique<vuzNReqRemoveFromFolder>(5, std::vector<un32>{8, 9}); },
	     0x209D, "vuzNOT_RemoveFromFolder", "RemoveFromFolder", WireBytes().u32(5).u32(2).u32(8).u32(9)},
	    {"update folder: ID, parent, type, name",
	     [] { return std::make_unique<vuzNReqUpdateFolder>(5, 2, objectType_dhcpServer, "Branches"); }, 0x209A,
	     "vuzNOT_UpdateFolder", "UpdateFolder",
	     WireBytes().u32(5).u32(2).u32(static_cast<un32>(objectType_dhcpServer)).text("Branches")},
	    {"create folder", [] { return std::make_unique<vuzNReqCreateFolder>(2, objectType_dnsZone, "Labs"); }, 0x2099,
	     "vuzNOT_CreateFolder", "CreateFolder", WireBytes().u32(2).u32(static_cast<un32>(objectType_dnsZone)).text("Labs")},
	    {"delete folder", [] { return std::make_unique<vuzNReqDeleteFolder>(5); }, 0x209B, "vuzNOT_DeleteFolder",
	     "DeleteFolder", WireBytes().u32(5)},
	    {"rename folder", [] { return std::make_unique<vuzNReqRenameFolder>(5, "Old labs"); }, 0x209F,
	     "vuzNOT_RenameFolder", "RenameFolder", WireBytes().u32(5).text("Old labs")},
	    {"update filter", [] { return std::make_unique<vuzNReqUpdateFilter>(3, "text"); }, 0x2097,
	     "vuzNOT_UpdateFilter", "UpdateFilter", WireBytes().u32(3).text("text")},
	    {"delete filter", [] { return std::make_unique<vuzNReqDeleteFilter>(3); }, 0x2098, "vuzNOT_DeleteFilter",
	     "DeleteFilter", WireBytes().u32(3)},
	    {"reload AD sites", [] { return std::make_unique<vuzNReqReloadADSites>(); }, 0x2079, "vuzNOT_ReloadADSites",
	     "ReloadADSites", ""},
	    {"add AD sites", [theSite] { return std::make_unique<vuzNReqAddADSites>(std::vector<vuzADSiteInfo>{theSite}); },
	     0x207C, "vuzNOT_AddADSites", "AddADSites", bytesOfWriter(theSiteBytes)},
	    {"remove AD sites", [] { return std::make_unique<vuzNReqRemoveADSites>(std::vector<un32>{4}); }, 0x207D,
	     "vuzNOT_RemoveADSites", "RemoveADSites", WireBytes().u32(1).u32(4)},
	    {"place in an AD site",
	     [] { return std::make_unique<vuzNReqPlaceInADSite>(4, std::vector<un32>{8}, false, "site"); }, 0x207E,
	     "vuzNOT_PlaceInADSite", "PlaceInADSite", WireBytes().u32(4).u32(1).u32(8).u8(0).text("site")},
	    {"remove from an AD site",
	     [] { return std::make_unique<vuzNReqRemoveFromADSite>(std::vector<un32>{8}, "none"); }, 0x207F,
	     "vuzNOT_RemoveFromADSite", "RemoveFromADSite", WireBytes().u32(1).u32(8).text("none")},
	    {"get access",
	     [] { return std::make_unique<vuzNReqGetObjectAccess>(objectType_dhcpServer, 6, sTexts, sValue, sAccess); },
	     0x2091, "vuzNOT_GetObjectAccess", "GetObjectAccess",
	     WireBytes().u32(static_cast<un32>(objectType_dhcpServer)).u32(6)},
	    {"set access",
	     [theAccess] {
		     // One entry goes in the first list and none in the second, so exchanging the two
		     // lists would change the payload. theAccess is a local of the test and therefore has
		     // to be captured.
		     return std::make_unique<vuzNReqSetObjectAccess>(objectType_dhcpServer, 6, std::vector<vuzIdentityAccess>{theAccess},
		                                                     std::vector<vuzIdentityAccess>{}, "inherit");
	     },
	     0x2092, "vuzNOT_SetObjectAccess", "SetObjectAccess", bytesOfWriter(theAccessBytes)},
	    {"get values",
	     [] { return std::make_unique<vuzNReqGetCustomFieldValues>(objectType_dhcpServer, std::vector<un32>{6}, sValues); },
	     0x20D8, "vuzNOT_GetCustomFieldValues", "GetCustomFieldValues",
	     WireBytes().u32(static_cast<un32>(objectType_dhcpServer)).u32(1).u32(6)},
	    {"set definitions",
	     [theField] { return std::make_unique<vuzNReqSetCustomFields>(std::vector<vuzCustomField>{theField}, true); },
	     0x20DB, "vuzNOT_SetCustomFields", "SetCustomFields", bytesOfWriter(theFieldBytes)},
	    {"delete definition", [] { return std::make_unique<vuzNReqDeleteCustomField>(17); }, 0x20DC,
	     "vuzNOT_DeleteCustomField", "DeleteCustomField", WireBytes().u32(17)},
	    {"definition order",
	     [] { return std::make_unique<vuzNReqSetCustomFieldsOrder>(std::vector<vuzCustomFieldOrder>{{17, 2}}); }, 0x20DD,
	     "vuzNOT_SetCustomFieldsOrder", "SetCustomFieldsOrder", WireBytes().u32(1).u32(17).u32(2)},
	};
	// The checks are EXPECT, not ASSERT, so one wrong row does not keep the rows after it from
	// being checked.
	for (const organisationCase& theCase : theCases)
	{
		SCOPED_TRACE(theCase.itsWhat);
		std::unique_ptr<qvNetRequest> theRequest = theCase.itsMake();
		EXPECT_EQ(qvtest::payloadOf(*theRequest), theCase.itsPayload);
		EXPECT_EQ(theRequest->getType(), theCase.itsType);
		EXPECT_EQ(theRequest->getTypeAsString(), theCase.itsTypeName);
		EXPECT_EQ(theRequest->getName(), theCase.itsName);
	}
}

// The filter text travels as one string. The test takes it from xwCustomFilter::asString and
// compares the payload with that same text, so the format of the text itself is not pinned here.
TEST(vuzOrganisationRequests, SavedFilterTextAndTheNewFilterID)
{
	const std::string theText = xwCustomFilter::asString(objectType_dnsZone, "Labs", "name:lab*", 5);
	vuzNReqCreateFilter theRequest(theText);
	EXPECT_EQ(qvtest::payloadOf(theRequest), WireBytes().text(theText).str());
	EXPECT_EQ(theRequest.getTypeAsString(), "vuzNOT_CreateFilter");
	// Until a reply is read the request answers kNoObjectID; the one number in the reply, 31, then
	// becomes the new filter's ID.
	EXPECT_EQ(theRequest.getNewFilterID(), kNoObjectID);
	EXPECT_EQ(qvtest::feedReply(theRequest, WireBytes().u32(31)), 0);
	EXPECT_EQ(theRequest.getNewFilterID(), 31u);
}

// Covers both directions for custom-field values: after setting, the answer replaces the caller's
// vector, while getting adds to it.
TEST(vuzOrganisationRequests, CustomFieldValuesAreSentAndReplaced)
{
	vuzCustomFieldValuesObjectID theServer;
	theServer.objectId = 6;
	theServer.values = {{5, "rack 4"}};
	std::vector<vuzCustomFieldValuesObjectID> theValues{theServer};
	// theValues is both what is sent and where the answer goes. The expected bytes must therefore
	// be built and compared before the reply is fed, because the reply empties the vector.
	vuzNReqSetCustomFieldValues theSet(objectType_dhcpServer, theValues, "moved");
	qvDynamicNetWriter theExpected(64);
	theExpected.putUn32(static_cast<un32>(objectType_dhcpServer));
	// The text is the last constructor argument but goes between the object type and the list.
	theExpected.putString("moved");
	vuzWriteList(theExpected, theValues);
	EXPECT_EQ(qvtest::payloadOf(theSet), bytesOfWriter(theExpected));
	EXPECT_EQ(theSet.getType(), 0x20D7);
	// Zero objects in the answer leave the caller's vector empty; bytes after them are not checked.
	EXPECT_EQ(qvtest::feedReply(theSet, WireBytes().u32(0).u8(1)), 0);
	EXPECT_TRUE(theValues.empty());

	// Reading appends to what the caller has.
	std::vector<vuzCustomFieldValuesObjectID> theRead{theServer};
	vuzNReqGetCustomFieldValues theGet(objectType_dhcpServer, {7}, theRead);
	// The reply reads as one object, with ID 7, holding one value: field 5 with "rack 9". Together
	// with the server already in theRead that makes two entries, the new one at index 1.
	EXPECT_EQ(qvtest::feedReply(theGet, WireBytes().u32(1).u32(7).u32(1).u32(5).text("rack 9")), 0);
	ASSERT_EQ(theRead.size(), 2u);
	EXPECT_EQ(theRead[1].objectId, 7u);
	EXPECT_EQ(theRead[1].values.at(0).value, "rack 9");
}

// Runs the same paste twice, changing only the first byte of the reply. Both runs must return 0;
// only the byte 0 leads to a message for the user.
TEST(vuzOrganisationRequests, APartialPasteIsReportedOnceAndSucceeds)
{
	xwtest::app();
	// Messages left by earlier tests would otherwise be counted in the first case.
	drainReportedMessages();
	vuzCustomFieldValuesObjectID theObject;
	theObject.objectId = 6;
	theObject.values = {{5, "rack 4"}};
	const std::vector<vuzCustomFieldValue> thePasted{{5, "rack 4"}};
	// One object, ID 6, with one value: field 5, "rack 4". The same bytes serve as the object list
	// in the payload and as the list behind the flag in the reply.
	const std::string kObjects = WireBytes().u32(1).u32(6).u32(1).u32(5).text("rack 4");
	// itsAllPasted is the first byte of the reply, and itsReports the number of messages expected
	// from it: 0 gives one report, 1 gives none.
	struct pasteCase
	{
		std::uint8_t itsAllPasted;
		size_t itsReports;
	};
	for (const pasteCase& theCase : {pasteCase{0, 1}, pasteCase{1, 0}})
	{
		// The cast makes the trace show a number; a std::uint8_t would be printed as a character.
		SCOPED_TRACE(int(theCase.itsAllPasted));
		// Starts with two entries so that the size tells replacing from appending: one object in
		// the reply must leave 1, where appending would leave 3.
		std::vector<vuzCustomFieldValuesObjectID> theTarget{vuzCustomFieldValuesObjectID(), vuzCustomFieldValuesObjectID()};
		vuzNReqPasteCustomFieldValues theRequest(objectType_dhcpServer, {theObject}, thePasted, "paste", theTarget);
		EXPECT_EQ(qvtest::payloadOf(theRequest), WireBytes()
		                                             .u32(static_cast<un32>(objectType_dhcpServer))
		                                             .raw(kObjects)
		                                             .u32(1).u32(5).text("rack 4")
		                                             .text("paste")
		                                             .str());
		EXPECT_EQ(qvtest::feedReply(theRequest, WireBytes().u8(theCase.itsAllPasted).raw(kObjects)), 0);
		ASSERT_EQ(theTarget.size(), 1u);
		EXPECT_EQ(theTarget[0].values.at(0).value, "rack 4");
		std::vector<std::string> theReports;
		// Draining also empties the reporter, so the second case starts from zero.
		EXPECT_EQ(drainReportedMessages(&theReports), theCase.itsReports);
		if (theCase.itsReports)
		{
			EXPECT_EQ(theReports[0], "0 Could not paste custom property value(s) to all of the selected items.");
		}
	}
}

// The reply carries a list of texts, a number and a list of access entries, in that order, each
// going to its own variable of the caller.
TEST(vuzOrganisationRequests, ObjectAccessReply)
{
	// An entry that must survive: the texts from the reply are added behind it.
	std::vector<std::string> theTexts{"kept"};
	un32 theValue = 0;
	std::vector<vuzIdentityAccess> theAccess;
	vuzNReqGetObjectAccess theRequest(objectType_dhcpServer, 6, theTexts, theValue, theAccess);
	vuzIdentityAccess theEntry;
	theEntry.identityKind = 2;
	theEntry.identityId = 40;
	theEntry.flag2 = true;
	qvDynamicNetWriter theReply(64);
	vuzWriteList(theReply, std::vector<std::string>{"admins"});
	theReply.putUn32(3);
	// The same entry twice: the second is read correctly only if reading the first consumed
	// exactly its own bytes, which is why the checks below look at index 1.
	vuzWriteList(theReply, std::vector<vuzIdentityAccess>{theEntry, theEntry});
	EXPECT_EQ(qvtest::feedReply(theRequest, bytesOfWriter(theReply)), 0);
	EXPECT_EQ(theTexts, (std::vector<std::string>{"kept", "admins"}));
	EXPECT_EQ(theValue, 3u);
	ASSERT_EQ(theAccess.size(), 2u);
	EXPECT_EQ(theAccess[1].identityId, 40u);
	EXPECT_TRUE(theAccess[1].flag2);
}
