// The client's reply readers over hostile bytes: the first byte picks a request (or a wire record),
// the rest is the reply body. The XML command's answer and the pushed message are among the
// replies; the structured data tree's wire form among the records. A short reply is std::out_of_range; nothing may read outside the body
// or allocate for a count the body cannot hold. Wire records must be stable: writing what was read
// and reading that again writes the same bytes.
#include <functional>
#include <list>
#include <set>
#include <stdexcept>
#include <vector>

#include "datastruct/qvRecordChangeList.h"
#include "datastruct/qvZoneIdentifier.h"
#include <tinyxml.h>

#include "datastruct/qvStruct.h"
#include "messages/qvException.h"
#include "netobjects/qvDynamicNetWriter.h"
#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetRequestXMLCommand.h"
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
#include "netrequests/qdNReqCreateReservation.h"
#include "netrequests/qdNReqCreateScope.h"
#include "netrequests/qdNReqDeleteScopes.h"
#include "netrequests/qdNReqGetFailoverPeers.h"
#include "netrequests/qdNReqGetGroupList.h"
#include "netrequests/qdNReqGetOptions.h"
#include "netrequests/qdNReqGetOptionsInfo.h"
#include "netrequests/qdNReqGetScopeContents.h"
#include "netrequests/qdNReqGetScopeProperties.h"
#include "netrequests/qdNReqGetScopes.h"
#include "netrequests/qdNReqGetSingleOption.h"
#include "qvFlavour.h"
#include "qvFuzz.h"
#include "voskdns/vuzNetTypes.h"
#include "voskdns/zxNetTypes.h"

namespace
{
std::string bytesOf(const qvNetWriter& inWriter)
{
	return std::string(reinterpret_cast<const char*>(inWriter.getBuffer()), inWriter.count());
}

template <typename T>
void stableRecord(qvNetReader& ioReader)
{
	T theRecord;
	ioReader >> theRecord;
	qvDynamicNetWriter theFirst(64);
	theFirst << theRecord;
	const std::string theBytes = bytesOf(theFirst);
	qvNetReader theAgainReader(theBytes.data(), static_cast<un32>(theBytes.size()));
	T theAgain;
	theAgainReader >> theAgain;
	QV_FUZZ_CHECK(theAgainReader.count() == theBytes.size(), "written record read back to its end");
	qvDynamicNetWriter theSecond(64);
	theSecond << theAgain;
	QV_FUZZ_CHECK(bytesOf(theSecond) == theBytes, "written record changes when read back");
}

// A query result that reads one text per column of each row.
class TextRows : public xwSQLQueryResultDelegate
{
public:
	void addRow(un32, qvNetReader& inReader) override
	{
		for (size_t i = 0; i < itsColumnNames.size(); ++i)
			inReader.getConstStrPtr();
	}
};

// The zone, DNS-server and query replies, choices 14 onwards.
un16 readZoneReply(un8 inChoice, qvNetReader& ioReader)
{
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
	switch (inChoice)
	{
	case 14:
	{
		vuzNReqOpenZone theRequest;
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

// A DHCP group list that takes every row.
class GroupSink : public qdNReqGetGroupList::responseDelegate
{
public:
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
		qvNetRequestXMLCommand theFirst(theAnswers);
		qvNetRequestXMLCommand theSecond(theAnswers);
		theFirst.doResponse(ioReader);
		return theSecond.doResponse(ioReader);
	}
	case 33:
		return xwNResMessage().doResponse(ioReader);
	default:
		if (inChoice >= 40 && inChoice <= 51)
			return readDHCPReply(inChoice, ioReader);
		return readZoneReply(inChoice, ioReader);
	}
}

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
		    qvStruct theValue;
		    ioReader >> theValue;
	    },
	};
	return sReaders;
}

// Choices 0 to 33 are the requests, 64 onwards the records.
constexpr un8 kFirstRecord = 64;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
	qvFuzzSetUp();
	qvSetLibraryFlavour(qvLibraryFlavour::client);
	qvFuzzData theData(inData, inSize);
	const un8 theChoice = theData.takeUn8();
	const std::string theBody = theData.takeRest();
	qvNetReader theReader(theBody.data(), static_cast<un32>(theBody.size()));
	try
	{
		if (theChoice >= kFirstRecord)
		{
			const auto& theReaders = recordReaders();
			theReaders[(theChoice - kFirstRecord) % theReaders.size()](theReader);
		}
		else
			readReply(theChoice, theReader);
	}
	catch (const std::out_of_range&)
	{
		QV_FUZZ_CHECK(!theReader.good(), "a short reply leaves the reader failed");
	}
	catch (const qvException&)
	{
	}
	QV_FUZZ_CHECK(theReader.count() <= theBody.size(), "read position beyond the body");
	return 0;
}
