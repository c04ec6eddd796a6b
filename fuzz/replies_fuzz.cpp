// The client's reply readers over hostile bytes: the first byte picks a request (or a wire record),
// the rest is the reply body. The XML command's answer and the pushed message are among the
// replies; the structured data tree's wire form among the records. listHosts prints the device
// rows it was sent; the DHCP scope window makes its rows, checks and statistics of what it read. A short reply is std::out_of_range; nothing may read outside the body
// or allocate for a count the body cannot hold. Wire records must be stable: writing what was read
// and reading that again writes the same bytes.
#include <functional>
#include <list>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "datastruct/qvRecordChangeList.h"
#include "datastruct/qvZoneIdentifier.h"
#include "engine/xwConfiguration.h"
#include <tinyxml.h>

#include "datastruct/qvStruct.h"
#include "messages/qvException.h"
#include "netobjects/qvDynamicNetWriter.h"
#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetRequestXMLCommand.h"
#include "netrequests/vuzNReqAddDHCPServer.h"
#include "netrequests/vuzNReqCreateFilter.h"
#include "netrequests/vuzNReqGetCustomFieldValues.h"
#include "netrequests/vuzNReqGetIPAddressInfo.h"
#include "netrequests/vuzNReqGetObjectAccess.h"
#include "netrequests/vuzNReqGetPreferredServers.h"
#include "netrequests/vuzNReqGetScopeContainingRange.h"
#include "netrequests/vuzNReqGetScopeMonitors.h"
#include "netrequests/vuzNReqIPAMBulkAddDevice.h"
#include "netrequests/vuzNReqIPAMBulkCreateRange.h"
#include "netrequests/vuzNReqIPAMCreateIPAddress.h"
#include "netrequests/vuzNReqIPAMCreateRange.h"
#include "netrequests/vuzNReqIPAMDeleteAddresses.h"
#include "netrequests/vuzNReqIPAMGetDeviceList.h"
#include "netrequests/vuzNReqIPAMGetHostCustomFields.h"
#include "netrequests/vuzNReqIPAMGetRangeAccessBits.h"
#include "netrequests/vuzNReqIPAMGetRangeBlocks.h"
#include "netrequests/vuzNReqIPAMGetRangeUtilization.h"
#include "netrequests/vuzNReqIPAMModifyRanges.h"
#include "netrequests/vuzNReqIPAMMoveDevice.h"
#include "netrequests/vuzNReqIPAMRemoveRanges.h"
#include "netrequests/vuzNReqIPAMSplitRange.h"
#include "netrequests/vuzNReqModifyDHCPServer.h"
#include "netrequests/vuzNReqPasteCustomFieldValues.h"
#include "netrequests/vuzNReqPing.h"
#include "netrequests/vuzNReqRemoveDHCPServer.h"
#include "netrequests/vuzNReqSetCustomFieldValues.h"
#include "netrequests/vuzNReqSetIPAddressInfo.h"
#include "netrequests/vuzNReqCreateGroup.h"
#include "netrequests/vuzNReqCreateUser.h"
#include "netrequests/vuzNReqGetGroupMembers.h"
#include "netrequests/vuzNReqGetNamedIdentities.h"
#include "netrequests/vuzNReqGetSessionInfo.h"
#include "netrequests/vuzNReqGetUserConfiguration.h"
#include "netrequests/vuzNReqGetUserGroups.h"
#include "netrequests/vuzNReqGetUserPrivileges.h"
#include "netrequests/vuzNReqGetUsersAndGroups.h"
#include "netrequests/vuzNReqLogin.h"
#include "netrequests/vuzNReqModifyGroups.h"
#include "netrequests/vuzNReqModifyUsers.h"
#include "netrequests/vuzNReqReconnect.h"
#include "netrequests/vuzNReqWho.h"
#include "netrequests/vuzNetRequest.h"
#include "netrequests/vuzNReqAnalyzeZone.h"
#include "netrequests/vuzNReqGetObjectLog.h"
#include "netrequests/vuzNReqGetScheduledScripts.h"
#include "netrequests/vuzNReqGetSchedules.h"
#include "netrequests/vuzNReqOpenZone.h"
#include "netrequests/vuzNReqSystemMessageQuery.h"
#include "netrequests/xwNReqCreateSlaveZone.h"
#include "netrequests/xwNReqCreateZone.h"
#include "netrequests/xwNReqGetAdvancedOptions.h"
#include "netrequests/xwNReqGetServerLog.h"
#include "netrequests/xwNReqGetServerOptions.h"
#include "netrequests/xwNReqGetZoneOptions.h"
#include "netrequests/xwNReqRecordQuery.h"
#include "netrequests/xwNReqSaveZoneOptions.h"
#include "netrequests/xwNReqSetAdvancedOptions.h"
#include "netrequests/xwNReqSetServerOptions.h"
#include "netrequests/xwNReqUpdateZone.h"
#include "netrequests/yixNReqZoneBackup.h"
#include "netrequests/xwNResMessage.h"
#include "netrequests/vuzNReqGetADSitesAndSubnets.h"
#include "netrequests/vuzNReqGetApplianceSupportInfo.h"
#include "netrequests/vuzNReqGetCustomFields.h"
#include "netrequests/vuzNReqGetDNSData.h"
#include "netrequests/vuzNReqGetDNSZones.h"
#include "netrequests/vuzNReqGetExternalDataSources.h"
#include "netrequests/vuzNReqGetFiltersAndFolders.h"
#include "netrequests/vuzNReqGetIPAMRanges.h"
#include "netrequests/vuzNReqGetIPAMZoneNames.h"
#include "netrequests/vuzNReqGetRepositoryUpdateInfo.h"
#include "netrequests/vuzNReqGetSystemSettings.h"
#include "netrequests/vuzNReqGetUpdatedVersion.h"
#include "netrequests/vuzNReqUpdateQuery.h"
#include "netrequests/qdNReqCreateDHCPGroup.h"
#include "netrequests/qdNReqCreateReservation.h"
#include "netrequests/qdNReqCreateScope.h"
#include "netrequests/qdNReqDeleteFilteredScopeOption.h"
#include "netrequests/qdNReqDeleteScopes.h"
#include "netrequests/qdNReqGetDHCPData.h"
#include "netrequests/qdNReqGetFailoverPeers.h"
#include "netrequests/qdNReqGetGroupList.h"
#include "netrequests/qdNReqGetOptions.h"
#include "netrequests/qdNReqGetOptionsInfo.h"
#include "netrequests/qdNReqGetScopeContents.h"
#include "netrequests/qdNReqGetScopeProperties.h"
#include "netrequests/qdNReqGetScopes.h"
#include "netrequests/qdNReqGetScopePropertiesInfo.h"
#include "netrequests/qdNReqGetServerProperties.h"
#include "netrequests/qdNReqGetServerPropertiesInfo.h"
#include "netrequests/qdNReqGetSingleOption.h"
#include "netrequests/qdNReqReplaceFilteredScopeOption.h"
#include "netrequests/qdNReqSaveAddressPool.h"
#include "netrequests/qdNReqSelectFilteredScopeOption.h"
#include "netrequests/qdNReqSetScopeProperties.h"
#include "netrequests/qdNReqSetServerProperties.h"
#include "skins/xwApplicationSkin.h"
#include "controllers/xwDHCPConfigWindow.h"
#include "controllers/xwDHCPConfigWindowSkinBase.h"
#include "qvFlavour.h"
#include "qvFuzz.h"
#include "support/xwFilledDHCPDataThread.h"
#include "util/qvMessageReporter.h"
#include "voskdns/vuzNetTypes.h"
#include "voskdns/zxNetTypes.h"

namespace
{
// Takes exactly count() bytes, so zero bytes inside a record are kept and two written forms can be
// compared with ==.
std::string bytesOf(const qvNetWriter& inWriter)
{
	return std::string(reinterpret_cast<const char*>(inWriter.getBuffer()), inWriter.count());
}

// Reads a T from the input, writes it, reads the written bytes into a second T and writes that one
// too; the two written forms must agree. The input's own bytes are not compared, because they may
// spell a value differently from the way the writer does. T needs a default constructor and both
// stream operators but no operator==: a field lost or changed on the way shows up as different
// bytes.
template <typename T>
void stableRecord(qvNetReader& ioReader)
{
	T theRecord;
	ioReader >> theRecord;
	qvDynamicNetWriter theFirst(64);
	theFirst << theRecord;
	const std::string theBytes = bytesOf(theFirst);
	qvNetReader theAgainReader(theBytes.data(), static_cast<un32>(theBytes.size()));
	// This read must not run short. An std::out_of_range thrown here travels up to
	// LLVMFuzzerTestOneInput, whose check asks whether the input's reader has failed, not this
	// one; with that reader still good, the run is stopped there.
	T theAgain;
	theAgainReader >> theAgain;
	// Catches a writer and a reader that disagree on the length even when the values match: if 12
	// bytes were written and the reader takes 8, the count is 8 and the check fails.
	QV_FUZZ_CHECK(theAgainReader.count() == theBytes.size(), "written record read back to its end");
	qvDynamicNetWriter theSecond(64);
	theSecond << theAgain;
	QV_FUZZ_CHECK(bytesOf(theSecond) == theBytes, "written record changes when read back");
}

// A query result that reads one text per column of each row.
class TextRows : public xwSQLQueryResultDelegate
{
public:
	// The texts are read and thrown away, since the reading is what is exercised. The number of
	// reads follows itsColumnNames, so a result without columns takes nothing from the reader,
	// however many rows are added.
	void addRow(un32, qvNetReader& inReader) override
	{
		for (size_t i = 0; i < itsColumnNames.size(); ++i)
			inReader.getConstStrPtr();
	}
};

// Counts the device and ping rows it is given, and checks that none is invented.
class CountingReceiver : public xwIPAMRangeListInterface, public vuzNReqPing::responseDelegate
{
public:
	// Both kinds of row go to one counter and their values are ignored. The caller multiplies the
	// count by the smallest size of a row and compares it with the size of the body, so each use
	// needs a receiver of its own, starting at 0.
	void addIPAMEntry(const entry&) override { ++itsRows; }
	void addPingReply(const qvIPv6&, bool) override { ++itsRows; }
	un32 itsRows = 0;
};

// The address-management replies, grouped under choice 54 by a second byte.
un16 readIPAMReply(un8 inWhich, qvNetReader& ioReader)
{
	std::vector<un32> theIDs;
	std::vector<vuzImportDataCreateFailure> theFailures;
	bool theFlag = false;
	un32 theID = 0;
	// Twelve cases and the default make 13 readers, so the modulus has to grow with each case
	// added. Byte 12 takes the default, byte 13 is case 0 again and byte 25 is the default once
	// more. Changing the modulus or the order gives existing inputs another reader.
	switch (inWhich % 13)
	{
	// Here and in the other groups the request is built just to reach its doResponse; its
	// arguments are fillers. Results that go to references need a variable that lives through the
	// call, which is why the lists and flags are declared ahead of the switch.
	case 0:
		return vuzNReqIPAMMoveDevice(1, qvIPv6(), "", false).doResponse(ioReader);
	case 1:
		return vuzNReqIPAMCreateRange(xwIPAMRange(0), "").doResponse(ioReader);
	case 2:
		return vuzNReqIPAMSplitRange(1, 2, false, false, false, yixSchedule(), {}, "", theIDs).doResponse(ioReader);
	case 3:
		return vuzNReqIPAMModifyRanges({}, {}, "").doResponse(ioReader);
	case 4:
		return vuzNReqIPAMRemoveRanges({1}, "", false, theIDs).doResponse(ioReader);
	case 5:
		return vuzNReqIPAMDeleteAddresses({1}, "", theFlag).doResponse(ioReader);
	case 6:
	{
		// The list starts with five blocks, so the check below also finds a reader that leaves old
		// entries in place: a 40-byte body allows one block of 32 bytes, and five left-over blocks
		// would claim 160.
		std::vector<xwAddrBlock> theBlocks(5);
		const un16 theResult = vuzNReqIPAMGetRangeBlocks(1, theFlag, theBlocks).doResponse(ioReader);
		QV_FUZZ_CHECK(theBlocks.size() * 32 <= ioReader.size(), "range blocks beyond the reply");
		return theResult;
	}
	case 7:
		return vuzNReqIPAMGetRangeUtilization(1).doResponse(ioReader);
	case 8:
	{
		std::vector<qvIPv6> theAddresses;
		std::vector<std::vector<vuzCustomFieldValue>> theValues;
		const un16 theResult = vuzNReqIPAMGetHostCustomFields(1, theAddresses, theValues).doResponse(ioReader);
		// The two lists belong together by index, values[i] to addresses[i], so a reply must not
		// leave one of them longer than the other.
		QV_FUZZ_CHECK(theAddresses.size() == theValues.size(), "host values not parallel to the addresses");
		return theResult;
	}
	case 9:
	{
		xwIPAMRangeAccessBits theBits;
		return vuzNReqIPAMGetRangeAccessBits(1, theBits).doResponse(ioReader);
	}
	case 10:
		return vuzNReqIPAMBulkCreateRange({}, theFailures).doResponse(ioReader);
	case 11:
		return vuzNReqIPAMBulkAddDevice({}, theFailures).doResponse(ioReader);
	default:
		return vuzNReqIPAMCreateIPAddress(qvIPv6(), theID).doResponse(ioReader);
	}
}

// The server-registration and address replies, grouped under choice 55 by a second byte.
un16 readServerReply(un8 inWhich, qvNetReader& ioReader)
{
	std::vector<std::string> theLines;
	std::vector<un32> theIDs;
	bool theFlag = false;
	// Eight cases and the default, so the byte is taken modulo 9: 8 is the default and 9 is case 0
	// again.
	switch (inWhich % 9)
	{
	case 0:
	{
		// One DHCP server in the cache, so that scopes of it are kept.
		static const bool sServer = [] {
			// The static initialiser runs once per process. A plain push_back here would add
			// another server for every input that reaches this case, and the cache would grow
			// through the run.
			gConfig.itsDHCPServers.push_back(xwDHCPServer(1, "dhcp", "", qvIPv6(), qvIPv6(), voskDHCPServerType_isc,
			                                              voskDHCPServerSubType_isc, static_cast<vuzServerState>(1),
			                                              "", true, true, true, true, true, true, true, true, true,
			                                              ""));
			return true;
		}();
		(void)sServer;
		std::vector<xwScope> theScopes;
		return vuzNReqGetScopeContainingRange(1, theScopes).doResponse(ioReader);
	}
	case 1:
	{
		std::vector<vuzHostInfo> theHosts;
		std::vector<vuzCustomFieldValue> theValues;
		std::vector<vuzReservationInfo> theReservations;
		return vuzNReqGetIPAddressInfo(1, theHosts, theFlag, theValues, theReservations).doResponse(ioReader);
	}
	case 2:
		return vuzNReqSetIPAddressInfo(1, {}, {}, {}, {}, false, "").doResponse(ioReader);
	case 3:
		return vuzNReqAddDHCPServer("", "", qvIPv6(), voskDHCPServerType_isc, "", "", "",
		                            static_cast<voskDHCPServerSecurity>(0), {})
		    .doResponse(ioReader);
	// Differs from case 3 in the last argument alone: here the request is given a list for lines,
	// there it is left to its default, so both forms of the request get replies to read.
	case 4:
		return vuzNReqAddDHCPServer("", "", qvIPv6(), voskDHCPServerType_isc, "", "", "",
		                            static_cast<voskDHCPServerSecurity>(0), {}, &theLines)
		    .doResponse(ioReader);
	case 5:
		return vuzNReqModifyDHCPServer(1, "", "", qvIPv6(), theLines).doResponse(ioReader);
	case 6:
		return vuzNReqRemoveDHCPServer(1, "", theIDs).doResponse(ioReader);
	case 7:
		return vuzNReqGetPreferredServers({1}, theIDs, theFlag).doResponse(ioReader);
	default:
	{
		std::map<un32, vuzScopeMonitor> theMonitors;
		return vuzNReqGetScopeMonitors({1}, theMonitors).doResponse(ioReader);
	}
	}
}

// The folder, custom-field and access replies, grouped under choice 56 by a second byte.
un16 readOrganisationReply(un8 inWhich, qvNetReader& ioReader)
{
	// Two default entries are in place before any reply is read, so the readers given this list
	// meet one that is not empty. Case 2 asks for a single object, fewer than the list holds.
	std::vector<vuzCustomFieldValuesObjectID> theValues(2);
	switch (inWhich % 5)
	{
	case 0:
	{
		std::vector<std::string> theTexts;
		un32 theValue = 0;
		std::vector<vuzIdentityAccess> theAccess;
		return vuzNReqGetObjectAccess(objectType_dhcpServer, 1, theTexts, theValue, theAccess).doResponse(ioReader);
	}
	case 1:
		return vuzNReqCreateFilter("").doResponse(ioReader);
	case 2:
		return vuzNReqGetCustomFieldValues(objectType_dhcpServer, {1}, theValues).doResponse(ioReader);
	case 3:
		return vuzNReqSetCustomFieldValues(objectType_dhcpServer, theValues, "").doResponse(ioReader);
	default:
	{
		// Empties the shared message reporter once the reply has been read. As a destructor it
		// also runs when doResponse throws, so messages of one input do not wait there for the
		// next. The limit of 16 makes the loop end even if getFirstMessage went on returning true.
		struct drainReports
		{
			~drainReports()
			{
				qvMessageReporter::messageLevel theLevel;
				qvMessage theMessage;
				for (int i = 0; i < 16 && qvMessageReporter::getFirstMessage(theLevel, theMessage); ++i)
				{
				}
			}
		} theDrain;
		return vuzNReqPasteCustomFieldValues(objectType_dhcpServer, {}, {}, "", theValues).doResponse(ioReader);
	}
	}
}

// The replies of the DHCP property and option dialogs and of the scope contents' edits, grouped
// under choice 57 by a second byte.
un16 readDHCPDialogReply(un8 inWhich, qvNetReader& ioReader)
{
	qvFieldDefList theDefs;
	qdFieldValueMap theValues;
	std::vector<un32> theIDs;
	// Nine cases and the default, so the byte is taken modulo 10: 9 is the default and 10 is case
	// 0 again. The lists above start empty, so the requests that send definitions or values are
	// built without any.
	switch (inWhich % 10)
	{
	case 0:
		return qdNReqGetServerPropertiesInfo(1, theDefs).doResponse(ioReader);
	case 1:
		return qdNReqGetServerProperties({1, 2}, theValues).doResponse(ioReader);
	case 2:
		return qdNReqSetServerProperties(theDefs, theValues, theValues, "").doResponse(ioReader);
	case 3:
		return qdNReqGetScopePropertiesInfo(2, 1, theDefs).doResponse(ioReader);
	case 4:
		return qdNReqSetScopeProperties(theValues, theValues, "").doResponse(ioReader);
	case 5:
		return qdNReqSaveAddressPool(vuzAddressPoolInfo(), qdFailoverPeer(), false, false, "").doResponse(ioReader);
	case 6:
		return qdNReqCreateDHCPGroup(objectType_dhcpServer, 1, "", "").doResponse(ioReader);
	case 7:
		return qdNReqDeleteFilteredScopeOption(1, 2, "", 0, "").doResponse(ioReader);
	case 8:
		return qdNReqReplaceFilteredScopeOption(1, 2, "", "", 0, "").doResponse(ioReader);
	default:
		return qdNReqSelectFilteredScopeOption(1, 2, "", theIDs).doResponse(ioReader);
	}
}

// listHosts: the device list of a range as its collector keeps it, then every row printed as the
// table prints it (the detailed form when the body's first byte is odd), with custom columns of
// the IP address kind.
un16 readHostList(qvNetReader& ioReader)
{
	// Defines two custom fields for IP addresses for the length of this call: 5, "Owner", and 6,
	// "Wired", which is a copy of the first with another id, name and field type. They are in the
	// shared configuration before the reply is read and the table is made. The destructor sets an
	// empty list, also after an exception, so later inputs do not depend on this one.
	struct hostFields
	{
		hostFields()
		{
			vuzCustomField theOwner;
			theOwner.fieldId = 5;
			theOwner.objectType = objectType_ipAddress;
			theOwner.name = "Owner";
			vuzCustomField theFlag = theOwner;
			theFlag.fieldId = 6;
			theFlag.name = "Wired";
			theFlag.fieldType = 1;
			gConfig.setCustomFieldDefinition(objectType_ipAddress, {theOwner, theFlag});
		}
		~hostFields() { gConfig.setCustomFieldDefinition(objectType_ipAddress, {}); }
	} theFields;
	// Takes one byte off the front of the body, so the reply itself starts at the second. An odd
	// value such as 3 gives the detailed table, an even one such as 2 the short one.
	const bool theDetailed = (ioReader.getUn8() & 1) != 0;
	std::vector<xwIPAMRangeListInterface::entry> theEntries;
	un16 theResult = 0;
	{
		// The collector keeps its rows in theEntries through the pointer. The inner block ends its
		// life before the entries are counted and printed.
		xwApplicationSkin::OutputHosts theCollector(&theEntries);
		theResult = vuzNReqIPAMGetDeviceList(&theCollector, 1u).doResponse(ioReader);
	}
	// The count is widened to 64 bits before the multiplication, so a huge row count cannot wrap
	// round to a small product and pass. The size is that of the whole body with the flag byte,
	// which makes the bound one byte wider than the reply.
	QV_FUZZ_CHECK(static_cast<un64>(theEntries.size()) * kDeviceRowMinBytes <= ioReader.size(),
	              "more hosts than the reply holds");
	// A fixed day, not the current one, so that the same input prints the same text whenever it is
	// replayed.
	static const qvDate sToday(1, 6, 2024);
	xwApplicationSkin::hostTable theTable(theDetailed, sToday);
	std::ostringstream theText;
	theTable.printHeader(theText);
	for (const auto& theEntry : theEntries)
		theTable.printRow(theText, theEntry);
	return theResult;
}

// The DHCP scope window over a /26 scope (10.10.0.64) split over two ISC servers, loaded from
// hostile replies (a small scope keeps the run fast; the readers take any addresses): the body
// is parts, each a 16-bit length and a reply (the scope contents of both pages, the failover peers
// of both, the device list and the ping answers). A part that does not read is a failed load of
// its lists (left empty), as the loading thread stops at it; every row, check, statistics and row
// text is then made from what was read.
class FuzzScopeWindow : public xwDHCPConfigWindow
{
public:
	explicit FuzzScopeWindow(qvControllerSkin* inSkin) : xwDHCPConfigWindow(inSkin) {}
	// No loading thread: the lists are handed in.
	void doRefresh() override
	{
		// Leaves the window without rows until load() hands in its pages. A refresh after load()
		// would drop what was loaded.
		itsEntries.clear();
		itsAddressBlocks.clear();
	}
	// Does the work that follows a finished load, in order: hand over the lists, build the trees,
	// check them and make the statistics. It uses itsScopes, so the window must have been set up
	// first, and inPages holds one page for each scope, in the same order. The thread object is a
	// local, gone when load() returns.
	void load(const std::vector<qvtest::DHCPPageData>& inPages)
	{
		qvtest::FilledDHCPDataThread theThread(itsRangeID, kNoObjectID, itsScopes, this, itsAccessBits,
		                                       itsAddressBlocks, inPages, true);
		setupThreadIsDone(&theThread);
		buildAllTrees();
		checkSyntax();
		buildStatisticsTree();
	}
};

class FuzzScopeSkin : public xwDHCPConfigWindowSkinBase
{
public:
	FuzzScopeSkin() { setGuts(new FuzzScopeWindow(this)); }
	// The cast has no check of its own. It holds because the constructor puts a FuzzScopeWindow in
	// place, so nothing else may be given to setGuts on this skin.
	FuzzScopeWindow* window() const { return static_cast<FuzzScopeWindow*>(getGuts()); }
};

// The next part of the body as a reader of its own; false when the body holds no more. A part that
// claims more than is left is cut to what is left.
bool nextPart(qvNetReader& ioReader, std::string& outPart)
{
	// A part needs two bytes for its length. With none or one left there is no further part, and
	// outPart keeps what it had.
	if (ioReader.remaining() < 2)
		return false;
	const un32 theLength = std::min<un32>(ioReader.getUn16(), ioReader.remaining());
	// The part gets a copy of its own so that its reader ends where the part ends: a reply that
	// asks for too much fails there instead of running on into the bytes of the next part.
	outPart.assign(static_cast<const char*>(ioReader.getCurrentPosition()), theLength);
	ioReader.getData(nullptr, theLength);
	return true;
}

// Reads one part with the reader; false (the lists to be dropped) when it failed.
template <typename Read>
bool readPart(qvNetReader& ioReader, const Read& inRead)
{
	// True means that inRead came back normally. When no part is left inRead is not called at all,
	// and when it throws one of the two exceptions below the answer is false as well, with the
	// lists perhaps half filled; it is up to the caller to reset them. Exceptions of other types
	// pass through.
	std::string thePart;
	if (!nextPart(ioReader, thePart))
		return false;
	qvNetReader thePartReader(thePart.data(), static_cast<un32>(thePart.size()));
	try
	{
		inRead(thePartReader);
		return true;
	}
	catch (const std::out_of_range&)
	{
		// The question goes to the part's reader, since that is the one that ran short. Catching
		// the exception here, not in LLVMFuzzerTestOneInput, is what lets the parts that follow be
		// read after a short one.
		QV_FUZZ_CHECK(!thePartReader.good(), "a short part leaves its reader failed");
	}
	catch (const qvException&)
	{
	}
	return false;
}

un16 readScopeWindow(qvNetReader& ioReader)
{
	// Exchanges the cached DHCP servers for two of its own while this function runs. The first
	// swap leaves the cache with the empty itsKept, so it then holds servers 10 and 11 alone; the
	// second puts the old list back, on an early return or an exception too. Each change is made
	// under the configuration's lock. The servers' addresses differ in the last byte: 0x33 is 51,
	// so server 10 gets 61 and server 11 gets 62.
	struct twoServers
	{
		twoServers()
		{
			gConfig.lock();
			itsKept.swap(gConfig.itsDHCPServers);
			for (un32 theID : {10u, 11u})
				gConfig.itsDHCPServers.push_back(
				    xwDHCPServer(theID, "dhcp" + std::to_string(theID) + ".example.com.", "",
				                 qvIPv6(qvIPAddress::fromNumber(0xC0000233 + theID)), qvIPv6(), voskDHCPServerType_isc,
				                 voskDHCPServerSubType_unknown, serverState_ok, "OK", true, true, true, true, true,
				                 true, true, true, true, ""));
			gConfig.unlock();
		}
		~twoServers()
		{
			gConfig.lock();
			itsKept.swap(gConfig.itsDHCPServers);
			gConfig.unlock();
		}
		std::vector<xwDHCPServer> itsKept;
	} theServers;
	std::vector<xwScope> theScopes(2);
	for (un32 i = 0; i < 2; ++i)
	{
		// Two instances of one scope: the range 60 and the addresses are the same, the instance
		// ids are 1 and 2 and the servers 10 and 11. The last byte runs from 0x40 to 0x7F, 64 to
		// 127, which makes 64 addresses.
		theScopes[i].scopeInstanceID = i + 1;
		theScopes[i].ipRangeID = 60;
		theScopes[i].dhcpServerID = 10 + i;
		theScopes[i].enabled = 1;
		theScopes[i].fromAddress = qvIPAddress::fromNumber(0x0A0A0040);
		theScopes[i].toAddress = qvIPAddress::fromNumber(0x0A0A007F);
	}
	// Page i belongs to theScopes[i], so the two lists must keep the same length and order.
	std::vector<qvtest::DHCPPageData> thePages(2);
	for (qvtest::DHCPPageData& thePage : thePages)
	{
		// The four lists are filled in place, so a part that fails midway can leave some rows
		// behind. The whole page is then replaced by a fresh one. With an empty body this happens
		// to both pages, and the window is still built, from pages without rows.
		if (!readPart(ioReader, [&](qvNetReader& ioPart) {
			    qdNReqGetScopeContents(1, false, &thePage.itsPools, &thePage.itsExclusions, &thePage.itsReservations,
			                           &thePage.itsLeases)
			        .doResponse(ioPart);
		    }))
			thePage = qvtest::DHCPPageData();
	}
	// A loop of its own, because the body holds the contents of both pages before the peers of
	// either. A failure clears the peers alone; the contents read for that page above are kept.
	for (qvtest::DHCPPageData& thePage : thePages)
		if (!readPart(ioReader, [&](qvNetReader& ioPart) { qdNReqGetFailoverPeers(10, thePage.itsPeers).doResponse(ioPart); }))
			thePage.itsPeers.clear();
	// The skin is declared after theServers, so it is destroyed first, while the two servers are
	// still in the cache. theWindow is a plain pointer that is used no longer than the skin lives.
	std::unique_ptr<FuzzScopeSkin> theSkin(new FuzzScopeSkin());
	FuzzScopeWindow* const theWindow = theSkin->window();
	// Must come before the device rows, the ping answers and load(), which all work on a window
	// that knows its scopes. If it refuses, the remaining parts are left unread.
	if (!theWindow->setup(theScopes, xwIPAMRange(0)))
		return 0;
	// The device rows and ping answers arrive at the window as they are read.
	readPart(ioReader, [&](qvNetReader& ioPart) { vuzNReqIPAMGetDeviceList(theWindow, 60u).doResponse(ioPart); });
	// The result is not used, here or for the device list: there is no list of ours to reset, and
	// rows that reached the window before a part ran short stay with it.
	readPart(ioReader, [&](qvNetReader& ioPart) { vuzNReqPing({}, theWindow).doResponse(ioPart); });
	theWindow->load(thePages);
	// A /26 has 64 addresses, and without its first and last 62 remain. Entries come from hostile
	// rows, so this catches one made for an address outside the scope or made twice once the total
	// passes 62.
	QV_FUZZ_CHECK(theWindow->getEntries().size() <= 62, "more scope rows than the scope has addresses");
	const qvDate theToday(1, 6, 2024);
	std::string theText;
	for (const auto& thePage : theWindow->getAddresses())
	{
		// Entry i and row i of each page describe the same address. The loop below indexes both
		// lists with one i, so equal lengths are also what keeps it inside them.
		QV_FUZZ_CHECK(thePage.size() == theWindow->getEntries().size(), "a page's rows are not the entries");
		for (size_t i = 0; i < thePage.size(); ++i)
		{
			// The text is appended to, so without this each row would carry all the rows before
			// it. Using one string for all rows also saves an allocation per row.
			theText.clear();
			theWindow->appendRowText(thePage[i], theWindow->getEntries()[i], theToday, theText);
		}
	}
	return 0;
}

// Choices 52 to 63: address management, servers and organisation; the groups take a second byte.
un16 readAddressReply(un8 inChoice, qvNetReader& ioReader)
{
	// 60 to 63 have no case: they take the default and leave the body unread.
	switch (inChoice)
	{
	case 52:
	{
		CountingReceiver theReceiver;
		const un16 theResult = vuzNReqIPAMGetDeviceList(&theReceiver, 1u).doResponse(ioReader);
		QV_FUZZ_CHECK(static_cast<un64>(theReceiver.itsRows) * kDeviceRowMinBytes <= ioReader.size(),
		              "more device rows than the reply holds");
		return theResult;
	}
	case 53:
	{
		CountingReceiver theReceiver;
		const un16 theResult = vuzNReqPing({}, &theReceiver).doResponse(ioReader);
		// A row is counted as at least 25 bytes: a body of 100 bytes may give 4 rows, and a fifth
		// would need 125.
		QV_FUZZ_CHECK(static_cast<un64>(theReceiver.itsRows) * 25 <= ioReader.size(),
		              "more ping rows than the reply holds");
		return theResult;
	}
	case 54:
		// The second byte is read while the arguments are made, so the group's reader starts just
		// after it. With an empty body this read already throws, as for any short reply, and no
		// request is built.
		return readIPAMReply(ioReader.getUn8(), ioReader);
	case 55:
		return readServerReply(ioReader.getUn8(), ioReader);
	case 56:
		return readOrganisationReply(ioReader.getUn8(), ioReader);
	case 57:
		return readDHCPDialogReply(ioReader.getUn8(), ioReader);
	case 58:
		return readHostList(ioReader);
	case 59:
		return readScopeWindow(ioReader);
	default:
		return 0;
	}
}

// The zone, DNS-server and query replies, choices 14 onwards.
un16 readZoneReply(un8 inChoice, qvNetReader& ioReader)
{
	// Targets for the replies, passed by pointer or reference, so they are declared outside the
	// switch and outlive the request of every case. theChanges stays empty: it is part of what a
	// request would send, not of the reply.
	qvRecordCollection theRecords("example.com.");
	qvRecordCollection theControls("example.com.");
	std::set<un32> theLocked;
	const qvRecordChangeList theChanges;
	std::vector<std::pair<un32, un32>> theIDs;
	std::list<std::pair<un32, qvIPv6>> theAddresses;
	std::vector<std::string> theErrors;
	qvProperties theProperties;
	bool theFlag = false;
	voskZoneCategory theCategory = voskZoneCategory_unknown;
	std::string theText;
	int32 theOffset = 0;
	// Reached for 14 to 31. readReply deals with 32 and 33 itself and sends the higher choices
	// elsewhere.
	switch (inChoice)
	{
	case 14:
	{
		vuzNReqOpenZone theRequest;
		// The call gives the request the places for its results, so it has to come before
		// doResponse. The other requests here with a separate call, such as createZone, updateZone
		// and getLog, follow the same order.
		theRequest.openZone(1, &theRecords, &theControls, &theLocked);
		return theRequest.doResponse(ioReader);
	}
	case 15:
		return vuzNReqAnalyzeZone(nullptr, 1).doResponse(ioReader);
	case 16:
	{
		xwNReqCreateZone theRequest;
		theRequest.createZone(1, "", "example.com.", &theChanges, false, zxZoneReplication_none, "", "", 0, false,
		                      true, {}, &theIDs, &theAddresses);
		return theRequest.doResponse(ioReader);
	}
	case 17:
	{
		xwNReqUpdateZone theRequest;
		theRequest.updateZone(1, &theChanges, "", 0, false, true, false, &theIDs, &theAddresses, &theErrors);
		return theRequest.doResponse(ioReader);
	}
	case 18:
		return xwNReqCreateSlaveZone().doResponse(ioReader);
	case 19:
	{
		std::vector<vuzRecordQueryResultElem> theHits;
		return xwNReqRecordQuery(vuzRecordQuery(), {1}, &theHits).doResponse(ioReader);
	}
	case 20:
	{
		xwNReqGetZoneOptions theRequest;
		theRequest.getZoneOption(1, 2, true, &theProperties);
		return theRequest.doResponse(ioReader);
	}
	case 21:
		return xwNReqSaveZoneOptions(1, 2, true, &theProperties, false, "", theFlag, theCategory).doResponse(ioReader);
	case 22:
		return yixNReqZoneBackup(1, theRecords).doResponse(ioReader);
	case 23:
	{
		xwNReqGetServerOptions theRequest;
		theRequest.getServerOption(1, &theProperties);
		return theRequest.doResponse(ioReader);
	}
	case 24:
		return xwNReqSetServerOptions(1, theProperties, false, "", theFlag).doResponse(ioReader);
	case 25:
	{
		xwNReqGetServerLog theRequest;
		theRequest.getLog(1, &theText, &theOffset, &theFlag);
		return theRequest.doResponse(ioReader);
	}
	case 26:
		return xwNReqGetAdvancedOptions(objectType_dnsServer, 1).doResponse(ioReader);
	case 27:
		return xwNReqSetAdvancedOptions(objectType_dnsServer, 1, {}, "").doResponse(ioReader);
	case 28:
	{
		TextRows theRows;
		return vuzNReqSystemMessageQuery(&theRows, 7, "", qvDateTime(), qvDateTime(), 10).doResponse(ioReader);
	}
	case 29:
	{
		std::list<xwObjectLogEntry> theEntries;
		vuzNReqGetObjectLog theRequest;
		theRequest.getObjectLog(1, objectType_dnsZone, &theEntries);
		return theRequest.doResponse(ioReader);
	}
	case 30:
	{
		std::vector<yixSchedule> theSchedules;
		return vuzNReqGetSchedules({1}, objectType_dnsZone, theSchedules).doResponse(ioReader);
	}
	case 31:
	{
		std::vector<xwScheduledScript> theScripts;
		return vuzNReqGetScheduledScripts(&theScripts).doResponse(ioReader);
	}
	default:
		return 0;
	}
}

// The configuration-loading and update replies, choices 34 to 39. The readers that fill the
// configuration cache leave it empty again; where one choice holds several readers, the body's
// first byte picks one.
un16 readLoadingReply(un8 inChoice, qvNetReader& ioReader)
{
	// Keeps choices 34 to 39 independent of other inputs: the cache is cleared before the reply is
	// read and again afterwards, also when reading throws. The ranges and the missing zone ids are
	// emptied by steps of their own after clear(). Without the second clearing, entries of one
	// input would stay for the next, and a failing input might not fail when replayed alone.
	struct emptiedCache
	{
		emptiedCache() { gConfig.clear(); }
		~emptiedCache()
		{
			gConfig.clear();
			gConfig.setIPAMRanges({});
			gConfig.itsMissingZoneIDs.clear();
		}
	} theCache;
	switch (inChoice)
	{
	case 34:
	{
		std::set<un32> theServers;
		std::set<un32> theZones;
		return vuzNReqGetDNSData(theServers, theZones).doResponse(ioReader);
	}
	case 35:
		return vuzNReqGetDNSZones({1, 2}).doResponse(ioReader);
	case 36:
	{
		std::vector<xwIPAMRange> theRanges(1, xwIPAMRange(ipamRangeType(0)));
		// The parity of the byte picks the overload: 4 fills the list of ranges, 5 asks by ids.
		// The vector type is written out in the second call to say which constructor is meant.
		if (ioReader.getUn8() % 2 == 0)
			return vuzNReqGetIPAMRanges(theRanges).doResponse(ioReader);
		return vuzNReqGetIPAMRanges(std::vector<un32>{1}).doResponse(ioReader);
	}
	case 37:
	{
		std::list<xwADForest> theForests(1);
		// An even byte reads the filters and folders, an odd one the sites and subnets, into a
		// list that already holds one forest.
		if (ioReader.getUn8() % 2 == 0)
			return vuzNReqGetFiltersAndFolders().doResponse(ioReader);
		return vuzNReqGetADSitesAndSubnets(theForests).doResponse(ioReader);
	}
	case 38:
	{
		std::vector<xwZoneInfo> theNames(3);
		std::vector<vuzCustomField> theFields;
		std::set<std::string> theTexts;
		bool theFlag = false;
		vuzSystemSettings theSettings;
		std::vector<vuzExternalDataSource> theSources;
		// The byte picks by its remainder, so 0, 4 and 8 all read the zone names. The names are
		// read into a list that starts with three entries, the fields and sources into empty ones.
		switch (ioReader.getUn8() % 4)
		{
		case 0:
			return vuzNReqGetIPAMZoneNames(theNames).doResponse(ioReader);
		case 1:
			return vuzNReqGetCustomFields(2, theFields, theTexts, theFlag).doResponse(ioReader);
		case 2:
			return vuzNReqGetSystemSettings(theSettings).doResponse(ioReader);
		default:
			return vuzNReqGetExternalDataSources(theSources).doResponse(ioReader);
		}
	}
	case 39:
	{
		std::string theText;
		std::string theBundle;
		std::vector<std::string> theNames;
		switch (ioReader.getUn8() % 4)
		{
		case 0:
			return vuzNReqUpdateQuery("p", 1, true).doResponse(ioReader);
		case 1:
			return vuzNReqGetRepositoryUpdateInfo(theText, theNames).doResponse(ioReader);
		case 2:
			return vuzNReqGetApplianceSupportInfo(1, theText, theBundle).doResponse(ioReader);
		default:
		{
			// The rest of the body as the download's one packet.
			std::ostringstream theStream;
			vuzNReqGetUpdatedVersion theRequest("p", 1, true, &theStream);
			// Set by hand, because the packet does not come in over a connection here: it is
			// handed straight to copyFromNet as the first and only one.
			theRequest.itsPacketsReceived = 1;
			// Taken after the selecting byte has been read, so it counts just the packet.
			// copyFromNet works on the raw pointer and length, and the reader's own position stays
			// where it is.
			const un32 theRest = ioReader.remaining();
			const un8* const theData = static_cast<const un8*>(ioReader.getCurrentPosition());
			// The packet begins with a size of four bytes. A shorter rest cannot hold it and is
			// not passed on, which also keeps theRest - 4 below from wrapping round.
			if (theRest < 4)
				return 0;
			const un16 theResult = theRequest.copyFromNet(theData, theRest, true);
			// Of a rest of 10 bytes, 6 must arrive in the stream. The check goes by the bytes that
			// are there, whatever number the size field holds.
			QV_FUZZ_CHECK(theStream.str().size() == theRest - 4, "the download takes every byte after the size");
			return theResult;
		}
		}
	}
	default:
		return 0;
	}
}

// A DHCP group list that takes every row.
class GroupSink : public qdNReqGetGroupList::responseDelegate
{
public:
	// Nothing is kept, since building the arguments of each row from the reply is the part that is
	// exercised.
	void beginGroups(bool) override {}
	void addGroup(un32, const std::string&, un32, bool, bool, bool, bool, const std::vector<vuzReservationInfo>&) override
	{
	}
};

// The DHCP replies, choices 40 to 51.
un16 readDHCPReply(un8 inChoice, qvNetReader& ioReader)
{
	std::vector<un32> theFirstIDs;
	std::vector<un32> theSecondIDs;
	qvFieldDefList theDefs;
	qdFieldValueMap theValues;
	qdNumberMap theNumbers;
	qvFieldValueList theOptionValues;
	switch (inChoice)
	{
	case 40:
	{
		// Both lists start with default entries, so the reader has to cope with lists that are not
		// empty.
		std::vector<xwDHCPServer> theServers(1);
		std::vector<xwScope> theScopes(2);
		const un16 theResult = qdNReqGetDHCPData(theServers, theScopes).doResponse(ioReader);
		gConfig.setCustomFieldDefinition(objectType_dhcpServer, {});
		return theResult;
	}
	case 41:
	{
		std::vector<xwScope> theScopes(3);
		return qdNReqGetScopes({1}, theScopes).doResponse(ioReader);
	}
	case 42:
		return qdNReqCreateScope(xwScope(), kNoObjectID, {}, "").doResponse(ioReader);
	case 43:
		return qdNReqDeleteScopes({1}, 0, 0, "", theFirstIDs, theSecondIDs).doResponse(ioReader);
	case 44:
	{
		// Pools and exclusions start with one entry each, reservations and leases with none.
		// readScopeWindow runs the same reader on empty pages; here it gets the whole body and its
		// exceptions go to the entry point.
		std::vector<vuzAddressPoolInfo> thePools(1);
		std::vector<vuzExclusionInfo> theExclusions(1);
		std::vector<vuzReservationInfo> theReservations;
		std::vector<qvLease> theLeases;
		return qdNReqGetScopeContents(1, false, &thePools, &theExclusions, &theReservations, &theLeases)
		    .doResponse(ioReader);
	}
	case 45:
		return qdNReqCreateReservation({}, "", theFirstIDs).doResponse(ioReader);
	case 46:
		return qdNReqGetOptionsInfo(1, true, false, theDefs).doResponse(ioReader);
	case 47:
		return qdNReqGetScopeProperties({1}, theValues).doResponse(ioReader);
	case 48:
		return qdNReqGetOptions(objectType_dhcpScope, {1}, false, theNumbers, theValues, "").doResponse(ioReader);
	case 49:
		return qdNReqGetSingleOption(51, 1, 2, kNoObjectID, theOptionValues).doResponse(ioReader);
	case 50:
	{
		std::vector<qdFailoverPeer> thePeers(1);
		return qdNReqGetFailoverPeers(1, thePeers).doResponse(ioReader);
	}
	case 51:
	{
		GroupSink theGroups;
		return qdNReqGetGroupList(objectType_dhcpServer, 1, &theGroups).doResponse(ioReader);
	}
	default:
		return 0;
	}
}

// The reply readers, in the order of the first input byte (seeds depend on it).
un16 readReply(un8 inChoice, qvNetReader& ioReader)
{
	// One set of targets for the choices handled here. They are built for each input, so nothing
	// read from one reply is seen by the next, and they live until doResponse has returned.
	std::string theText;
	bool theFlag = false;
	vuzSessionInfo theSession;
	un32 theA = 0;
	un32 theB = 0;
	std::vector<vuzSessionInfo> theSessions;
	std::vector<vuzUserInfo> theUsers(2);
	std::vector<vuzGroupInfo> theGroups(2);
	vuzUserInfo theUser;
	vuzGroupInfo theGroup;
	std::set<vuzNamedIdentity> theIdentities;
	std::vector<un32> theIds;
	qvProperties theProperties;
	switch (inChoice)
	{
	case 0:
		return vuzNReqLogin("u", "p", vuzClientType_commandLine, false, theText, theFlag).doResponse(ioReader);
	case 1:
		return vuzNReqWho(theSessions).doResponse(ioReader);
	case 2:
		return vuzNReqGetSessionInfo(false, theSession, theA, theB).doResponse(ioReader);
	case 3:
		return vuzNReqGetUserPrivileges().doResponse(ioReader);
	case 4:
		return vuzNReqReconnect().doResponse(ioReader);
	case 5:
		return vuzNReqGetUsersAndGroups(&theUsers, &theGroups).doResponse(ioReader);
	case 6:
		return vuzNReqCreateUser(theUser).doResponse(ioReader);
	case 7:
		return vuzNReqModifyUsers(theUsers).doResponse(ioReader);
	case 8:
		return vuzNReqCreateGroup(theGroup).doResponse(ioReader);
	case 9:
		return vuzNReqModifyGroups(theGroups).doResponse(ioReader);
	case 10:
		return vuzNReqGetNamedIdentities(theIdentities).doResponse(ioReader);
	case 11:
		return vuzNReqGetGroupMembers(1, theIds).doResponse(ioReader);
	case 12:
		return vuzNReqGetUserGroups(1, theIds).doResponse(ioReader);
	case 13:
		return vuzNReqGetUserConfiguration(1, theProperties).doResponse(ioReader);
	case 32:
	{
		// Two answers into one caller's node, as two commands of one sender.
		TiXmlDocument theAnswers;
		// Both requests write to theAnswers, so the second has to cope with what the first left
		// there. It reads on from where the first stopped, and it is not reached if the first
		// throws. The first result is dropped and the second returned.
		qvNetRequestXMLCommand theFirst(theAnswers);
		qvNetRequestXMLCommand theSecond(theAnswers);
		theFirst.doResponse(ioReader);
		return theSecond.doResponse(ioReader);
	}
	case 33:
		return xwNResMessage().doResponse(ioReader);
	case 34:
	case 35:
	case 36:
	case 37:
	case 38:
	case 39:
		return readLoadingReply(inChoice, ioReader);
	default:
		// Choices without a case above are divided by range: 45 goes to the DHCP replies, 57 to
		// the address replies, and what is left, 14 to 31, to the zone replies. No upper limit is
		// needed for the second test, because the entry point sends 64 and above to the records.
		if (inChoice >= 40 && inChoice <= 51)
			return readDHCPReply(inChoice, ioReader);
		if (inChoice >= 52)
			return readAddressReply(inChoice, ioReader);
		return readZoneReply(inChoice, ioReader);
	}
}

// The table is indexed by the choice byte less 64, modulo its length. It has 46 entries, so byte
// 64 and byte 110 both read a vuzSessionInfo. Moving an entry changes what existing inputs test,
// and adding one, even at the end, changes it for the bytes that wrap round.
const std::vector<std::function<void(qvNetReader&)>>& recordReaders()
{
	static const std::vector<std::function<void(qvNetReader&)>> sReaders = {
	    stableRecord<vuzSessionInfo>,
	    stableRecord<vuzUserInfo>,
	    stableRecord<vuzGroupInfo>,
	    stableRecord<vuzExternalDataSource>,
	    stableRecord<vuzDNSServerInfo>,
	    stableRecord<vuzADForestInfo>,
	    stableRecord<vuzADSiteInfo>,
	    stableRecord<vuzADSubnetInfo>,
	    stableRecord<vuzZoneInfo>,
	    stableRecord<vuzAddressSpace>,
	    stableRecord<vuzCustomField>,
	    stableRecord<vuzCustomFieldOrder>,
	    stableRecord<vuzCustomFieldValue>,
	    stableRecord<vuzCustomFieldValuesObjectID>,
	    stableRecord<vuzIpamDeviceWithCustomFieldValues>,
	    stableRecord<vuzImportDataCreateFailure>,
	    stableRecord<vuzFilterInfo>,
	    stableRecord<vuzFolderInfo>,
	    stableRecord<vuzIdentityAccess>,
	    stableRecord<vuzNamedIdentity>,
	    stableRecord<yixSchedule>,
	    stableRecord<vuzHostInfo>,
	    stableRecord<vuzScopeMonitor>,
	    stableRecord<vuzInterfaceInfo>,
	    stableRecord<vuzNetworkDiscoveryInfo>,
	    stableRecord<ipamRange>,
	    stableRecord<vuzIpamRangeWithCustomFieldValues>,
	    stableRecord<vuzAddressPoolInfo>,
	    stableRecord<vuzExclusionInfo>,
	    stableRecord<vuzReservationInfo>,
	    stableRecord<yixEvent>,
	    [](qvNetReader& ioReader) {
		    // Read and not written back, so this entry tests the reading alone and makes no claim
		    // about a stable form. Byte 95 reaches it.
		    vuzDHCPServerInfo theInfo;
		    ioReader >> theInfo;
	    },
	    stableRecord<zxZone>,
	    stableRecord<zxServerInfo>,
	    stableRecord<zxSigningKeyDescriptor>,
	    stableRecord<zxSKDState>,
	    stableRecord<zxCachedDNSEntry>,
	    stableRecord<zxZoneError>,
	    stableRecord<zxUpdateError>,
	    stableRecord<zxLocalZoneDataEntry>,
	    stableRecord<qvZoneTimeStamp>,
	    stableRecord<qvZoneIdentifier>,
	    stableRecord<voskAdvancedValue>,
	    stableRecord<xwObjectLogEntry>,
	    stableRecord<qvRecordChangeList>,
	    [](qvNetReader& ioReader) {
		    // Read only, like the DHCP server record above. Byte 109 reaches it, as the last entry
		    // before the table starts again.
		    qvStruct theValue;
		    ioReader >> theValue;
	    },
	};
	return sReaders;
}

// Choices 0 to 63 are the requests, 64 onwards the records.
constexpr un8 kFirstRecord = 64;
}

// Splits the input into a choice byte and a body, runs one reply or record reader on the body, and
// accepts three outcomes: a normal return, a qvException, or an std::out_of_range from a reader
// that has failed. Exceptions of other types, such as a failed allocation, are not caught here and
// end the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
	qvFuzzSetUp();
	qvSetLibraryFlavour(qvLibraryFlavour::client);
	qvFuzzData theData(inData, inSize);
	// An empty input gives 0 here and an empty body, so it is run as a login reply that is too
	// short.
	const un8 theChoice = theData.takeUn8();
	const std::string theBody = theData.takeRest();
	// The reader works on theBody's bytes, so the string is declared first and stays unchanged
	// until the last check.
	qvNetReader theReader(theBody.data(), static_cast<un32>(theBody.size()));
	try
	{
		if (theChoice >= kFirstRecord)
		{
			const auto& theReaders = recordReaders();
			// The remainder keeps every byte from 64 to 255 inside the table: 200 gives 136, and
			// 136 modulo 46 is entry 44, the record change list.
			theReaders[(theChoice - kFirstRecord) % theReaders.size()](theReader);
		}
		else
			readReply(theChoice, theReader);
	}
	catch (const std::out_of_range&)
	{
		// Tells a short reply from a programming error of the same type. An out_of_range thrown by
		// something else, such as at() on a vector, leaves the reader good and is reported here
		// instead of being taken for a short body.
		QV_FUZZ_CHECK(!theReader.good(), "a short reply leaves the reader failed");
	}
	catch (const qvException&)
	{
	}
	// Runs after a normal return and after either caught exception, so a failed read may not have
	// moved the position past the end either.
	QV_FUZZ_CHECK(theReader.count() <= theBody.size(), "read position beyond the body");
	return 0;
}
