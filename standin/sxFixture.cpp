#include "sxFixture.h"

#include <json/json.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <memory>
#include <set>
#include <sstream>

#include <tinyxml.h>

#include "messages/qvException.h"
#include "parser/qvMasterFileParser.h"
#include "util/qvIPv6.h"

namespace
{
// The largest fixture file read.
constexpr size_t kMaxFileSize = 16u * 1024u * 1024u;
// The largest zone file read beside it, and the most records it may give.
constexpr un64 kMaxZoneFileSize = 256u * 1024u * 1024u;
constexpr size_t kMaxZoneRecords = 4u * 1024u * 1024u;
// The highest object-type code.
constexpr un32 kMaxObjectType = 40;
// The type of the XML command request, which the faults of one command hold for.
constexpr un16 kXMLCommandType = 10;

class Reader
{
public:
	Reader(const std::string& inFileName, const std::map<std::string, un16>& inRequestTypes)
	    : itsFileName(inFileName), itsRequestTypes(inRequestTypes)
	{
	}

	sxDataSet read(const Json::Value& inRoot)
	{
		sxDataSet theData;
		expectObject(inRoot, "");
		expectKeys(inRoot, "", {"server", "users", "groups", "sessions", "dnsServers", "dhcpServers", "faults", "ipam", "history",
		                        "systemLog", "xmlCommands"});
		if (inRoot.isMember("server"))
			readServer(inRoot["server"], "server", theData.itsServer);
		forEach(inRoot, "users", "", [&](const Json::Value& inValue, const std::string& inPath) {
			theData.itsUsers.push_back(readUser(inValue, inPath));
		});
		forEach(inRoot, "groups", "", [&](const Json::Value& inValue, const std::string& inPath) {
			theData.itsGroups.push_back(readGroup(inValue, inPath));
		});
		forEach(inRoot, "sessions", "", [&](const Json::Value& inValue, const std::string& inPath) {
			theData.itsConsoleSessions.push_back(readConsoleSession(inValue, inPath));
		});
		forEach(inRoot, "dnsServers", "", [&](const Json::Value& inValue, const std::string& inPath) {
			theData.itsDNSServers.push_back(readServerEntry(inValue, inPath, true));
			readDNSContent(inValue, inPath, theData);
		});
		forEach(inRoot, "dhcpServers", "", [&](const Json::Value& inValue, const std::string& inPath) {
			theData.itsDHCPServers.push_back(readServerEntry(inValue, inPath, false));
		});
		if (inRoot.isMember("ipam"))
			readIPAM(inRoot["ipam"], "ipam", theData);
		forEach(inRoot, "history", "", [&](const Json::Value& inValue, const std::string& inPath) {
			theData.itsHistory.push_back(readHistoryEntry(inValue, inPath));
		});
		if (inRoot.isMember("systemLog"))
			readSystemLog(inRoot["systemLog"], "systemLog", theData.itsSystemLog);
		forEach(inRoot, "faults", "", [&](const Json::Value& inValue, const std::string& inPath) {
			theData.itsFaults.push_back(readFault(inValue, inPath));
		});
		if (inRoot.isMember("xmlCommands"))
			readXMLCommands(inRoot["xmlCommands"], "xmlCommands", theData.itsXMLCommands);
		checkReferences(theData);
		checkDNSReferences(theData);
		return theData;
	}

	[[noreturn]] void refuse(const std::string& inPath, const std::string& inReason) const
	{
		throw qvException(2049, "Fixture \"$f\": $p: $r", 'f', itsFileName, 'p', inPath.empty() ? "(top)" : inPath,
		                  'r', inReason);
	}

private:
	static std::string member(const std::string& inPath, const std::string& inKey)
	{
		return inPath.empty() ? inKey : inPath + "." + inKey;
	}
	static std::string element(const std::string& inPath, Json::ArrayIndex inIndex)
	{
		return inPath + "[" + std::to_string(inIndex) + "]";
	}

	void expectObject(const Json::Value& inValue, const std::string& inPath) const
	{
		if (!inValue.isObject())
			refuse(inPath, "an object expected");
	}
	void expectKeys(const Json::Value& inValue, const std::string& inPath,
	                std::initializer_list<const char*> inAllowed) const
	{
		for (const std::string& theKey : inValue.getMemberNames())
		{
			bool theKnown = false;
			for (const char* theAllowed : inAllowed)
				theKnown = theKnown || theKey == theAllowed;
			if (!theKnown)
				refuse(member(inPath, theKey), "unknown key");
		}
	}
	void require(const Json::Value& inValue, const std::string& inPath, const char* inKey) const
	{
		if (!inValue.isMember(inKey))
			refuse(member(inPath, inKey), "missing");
	}

	template <typename F>
	void forEach(const Json::Value& inParent, const char* inKey, const std::string& inPath, F inBody) const
	{
		if (!inParent.isMember(inKey))
			return;
		const std::string thePath = member(inPath, inKey);
		const Json::Value& theList = inParent[inKey];
		if (!theList.isArray())
			refuse(thePath, "an array expected");
		for (Json::ArrayIndex i = 0; i < theList.size(); ++i)
			inBody(theList[i], element(thePath, i));
	}

	un32 number(const Json::Value& inValue, const std::string& inPath, un32 inMax) const
	{
		if (!inValue.isUInt() || inValue.asUInt() > inMax)
			refuse(inPath, "a whole number from 0 to " + std::to_string(inMax) + " expected");
		return inValue.asUInt();
	}
	un32 getNumber(const Json::Value& inObject, const std::string& inPath, const char* inKey, un32 inDefault,
	               un32 inMax = std::numeric_limits<un32>::max()) const
	{
		return inObject.isMember(inKey) ? number(inObject[inKey], member(inPath, inKey), inMax) : inDefault;
	}
	bool flag(const Json::Value& inValue, const std::string& inPath) const
	{
		if (!inValue.isBool())
			refuse(inPath, "true or false expected");
		return inValue.asBool();
	}
	bool getFlag(const Json::Value& inObject, const std::string& inPath, const char* inKey, bool inDefault) const
	{
		return inObject.isMember(inKey) ? flag(inObject[inKey], member(inPath, inKey)) : inDefault;
	}
	std::string text(const Json::Value& inValue, const std::string& inPath) const
	{
		if (!inValue.isString())
			refuse(inPath, "a text expected");
		const std::string theText = inValue.asString();
		// A text travels NUL-terminated: a NUL inside would cut it.
		if (theText.find('\0') != std::string::npos)
			refuse(inPath, "a text without NUL characters expected");
		return theText;
	}
	std::string getText(const Json::Value& inObject, const std::string& inPath, const char* inKey,
	                    const std::string& inDefault = std::string()) const
	{
		return inObject.isMember(inKey) ? text(inObject[inKey], member(inPath, inKey)) : inDefault;
	}
	template <size_t N, typename T, typename F>
	void fixedArray(const Json::Value& inObject, const std::string& inPath, const char* inKey, std::array<T, N>& outArray,
	                F inElement) const
	{
		if (!inObject.isMember(inKey))
			return;
		const std::string thePath = member(inPath, inKey);
		const Json::Value& theList = inObject[inKey];
		if (!theList.isArray() || theList.size() != N)
			refuse(thePath, "an array of " + std::to_string(N) + " elements expected");
		for (Json::ArrayIndex i = 0; i < N; ++i)
			outArray[i] = inElement(theList[i], element(thePath, i));
	}
	sxTextPairs pairs(const Json::Value& inObject, const std::string& inPath, const char* inKey) const
	{
		sxTextPairs thePairs;
		if (!inObject.isMember(inKey))
			return thePairs;
		const std::string thePath = member(inPath, inKey);
		const Json::Value& theObject = inObject[inKey];
		expectObject(theObject, thePath);
		for (const std::string& theKey : theObject.getMemberNames())
		{
			if (theKey.empty() || theKey.find('\0') != std::string::npos)
				refuse(member(thePath, theKey), "a key without NUL characters expected");
			thePairs.emplace_back(theKey, text(theObject[theKey], member(thePath, theKey)));
		}
		return thePairs;
	}

	void readServer(const Json::Value& inValue, const std::string& inPath, sxServerSettings& outServer) const
	{
		expectObject(inValue, inPath);
		expectKeys(inValue, inPath, {"protocolVersion", "build", "initialState", "loginText", "loginFlag", "sessionNumbers",
		                              "loginTime"});
		outServer.itsProtocolVersion = static_cast<un16>(getNumber(inValue, inPath, "protocolVersion", 4128, 0xFFFF));
		outServer.itsBuild = getText(inValue, inPath, "build");
		outServer.itsInitialState = getFlag(inValue, inPath, "initialState", false);
		outServer.itsLoginText = getText(inValue, inPath, "loginText");
		outServer.itsLoginFlag = getFlag(inValue, inPath, "loginFlag", false);
		fixedArray(inValue, inPath, "sessionNumbers", outServer.itsSessionNumbers,
		           [this](const Json::Value& inElement, const std::string& inElementPath) {
			           return number(inElement, inElementPath, std::numeric_limits<un32>::max());
		           });
		outServer.itsLoginTime = getNumber(inValue, inPath, "loginTime", 0);
	}

	sxConsoleSession readConsoleSession(const Json::Value& inValue, const std::string& inPath) const
	{
		expectObject(inValue, inPath);
		expectKeys(inValue, inPath, {"user", "address", "loginTime", "clientType"});
		require(inValue, inPath, "user");
		require(inValue, inPath, "address");
		sxConsoleSession theSession;
		theSession.itsUserId = getNumber(inValue, inPath, "user", 0, 0xFFFFFFFEu);
		theSession.itsAddress = address(inValue["address"], member(inPath, "address"));
		theSession.itsLoginTime = getNumber(inValue, inPath, "loginTime", 0);
		theSession.itsClientType = getNumber(inValue, inPath, "clientType", 1);
		return theSession;
	}

	sxUser readUser(const Json::Value& inValue, const std::string& inPath) const
	{
		expectObject(inValue, inPath);
		expectKeys(inValue, inPath,
		           {"id", "serial", "name", "password", "kind", "fullName", "description", "texts", "lastLogin",
		            "privileges", "configuration", "sessionProperties", "sessionFlag"});
		require(inValue, inPath, "id");
		require(inValue, inPath, "name");
		require(inValue, inPath, "password");
		sxUser theUser;
		theUser.itsId = getNumber(inValue, inPath, "id", 0, 0xFFFFFFFEu);
		theUser.itsSerial = getNumber(inValue, inPath, "serial", 0);
		theUser.itsName = getText(inValue, inPath, "name");
		if (theUser.itsName.empty())
			refuse(member(inPath, "name"), "a name expected");
		theUser.itsPassword = getText(inValue, inPath, "password");
		theUser.itsKind = static_cast<un8>(getNumber(inValue, inPath, "kind", 0, 0xFF));
		theUser.itsFullName = getText(inValue, inPath, "fullName");
		theUser.itsDescription = getText(inValue, inPath, "description");
		fixedArray(inValue, inPath, "texts", theUser.itsTexts,
		           [this](const Json::Value& inElement, const std::string& inElementPath) {
			           return text(inElement, inElementPath);
		           });
		theUser.itsLastLogin = getNumber(inValue, inPath, "lastLogin", 0);
		fixedArray(inValue, inPath, "privileges", theUser.itsPrivileges,
		           [this](const Json::Value& inElement, const std::string& inElementPath) {
			           return flag(inElement, inElementPath);
		           });
		theUser.itsConfiguration = pairs(inValue, inPath, "configuration");
		theUser.itsSessionProperties = pairs(inValue, inPath, "sessionProperties");
		theUser.itsSessionFlag = getFlag(inValue, inPath, "sessionFlag", false);
		return theUser;
	}

	sxGroup readGroup(const Json::Value& inValue, const std::string& inPath) const
	{
		expectObject(inValue, inPath);
		expectKeys(inValue, inPath, {"id", "serial", "name", "description", "flags", "members"});
		require(inValue, inPath, "id");
		require(inValue, inPath, "name");
		sxGroup theGroup;
		theGroup.itsId = getNumber(inValue, inPath, "id", 0, 0xFFFFFFFEu);
		theGroup.itsSerial = getNumber(inValue, inPath, "serial", 0);
		theGroup.itsName = getText(inValue, inPath, "name");
		theGroup.itsDescription = getText(inValue, inPath, "description");
		fixedArray(inValue, inPath, "flags", theGroup.itsFlags,
		           [this](const Json::Value& inElement, const std::string& inElementPath) {
			           return flag(inElement, inElementPath);
		           });
		forEach(inValue, "members", inPath, [&](const Json::Value& inElement, const std::string& inElementPath) {
			theGroup.itsMembers.push_back(number(inElement, inElementPath, 0xFFFFFFFEu));
		});
		return theGroup;
	}

	sxManagedServer readServerEntry(const Json::Value& inValue, const std::string& inPath, bool inDNS) const
	{
		expectObject(inValue, inPath);
		if (inDNS)
			expectKeys(inValue, inPath,
			           {"id", "name", "address", "views", "zones", "statistics", "options", "optionsFlag", "notifyFails",
			            "log", "logPageSize"});
		else
			expectKeys(inValue, inPath, {"id", "name", "address"});
		require(inValue, inPath, "id");
		require(inValue, inPath, "name");
		sxManagedServer theServer;
		theServer.itsId = getNumber(inValue, inPath, "id", 0, 0xFFFFFFFEu);
		theServer.itsName = getText(inValue, inPath, "name");
		theServer.itsAddress = getText(inValue, inPath, "address");
		qvIPv6 theAddress;
		if (!theServer.itsAddress.empty() && (!theAddress.set(theServer.itsAddress) || !theAddress.isLegal()))
			refuse(member(inPath, "address"), "an IPv4 or IPv6 address expected");
		return theServer;
	}

	sxFault readFault(const Json::Value& inValue, const std::string& inPath) const
	{
		expectObject(inValue, inPath);
		expectKeys(inValue, inPath, {"type", "command", "call", "error", "delay", "close"});
		sxFault theFault;
		const std::string theTypePath = member(inPath, "type");
		const Json::Value& theType = inValue["type"];
		bool theKnown = false;
		if (inValue.isMember("command"))
		{
			// A fault of one XML command.
			if (inValue.isMember("type"))
				refuse(theTypePath, "no type for the fault of an XML command");
			theFault.itsCommand = getText(inValue, inPath, "command");
			if (theFault.itsCommand.empty())
				refuse(member(inPath, "command"), "an XML command name expected");
			theFault.itsType = kXMLCommandType;
			theKnown = true;
		}
		else if (!inValue.isMember("type"))
			refuse(theTypePath, "missing");
		else if (theType.isString())
		{
			const auto theEntry = itsRequestTypes.find(theType.asString());
			theKnown = theEntry != itsRequestTypes.end();
			if (theKnown)
				theFault.itsType = theEntry->second;
		}
		else if (theType.isUInt() && theType.asUInt() <= 0xFFFF)
		{
			theFault.itsType = static_cast<un16>(theType.asUInt());
			for (const auto& [theName, theCode] : itsRequestTypes)
				theKnown = theKnown || theCode == theFault.itsType;
		}
		if (!theKnown)
			refuse(theTypePath, "the name or number of an answered request type expected");
		theFault.itsCall = getNumber(inValue, inPath, "call", 0);
		if (inValue.isMember("call") && theFault.itsCall == 0)
			refuse(member(inPath, "call"), "a call number from 1 expected");

		const int theKinds = int(inValue.isMember("error")) + int(inValue.isMember("delay")) + int(inValue.isMember("close"));
		if (theKinds != 1)
			refuse(inPath, "exactly one of error, delay and close expected");
		if (inValue.isMember("error"))
		{
			theFault.itsKind = sxFault::fault_error;
			readError(inValue["error"], member(inPath, "error"), theFault.itsCode, theFault.itsMessage,
			          theFault.itsParameters);
		}
		else if (inValue.isMember("delay"))
		{
			theFault.itsKind = sxFault::fault_delay;
			theFault.itsDelay = getNumber(inValue, inPath, "delay", 0, sxFault::kMaxDelay);
			// The connect request is answered on the connection's own thread, which a delay would hold.
			if (theFault.itsType == 2)
				refuse(member(inPath, "delay"), "no delay for the connect request");
		}
		else
		{
			if (!flag(inValue["close"], member(inPath, "close")))
				refuse(member(inPath, "close"), "true expected");
			theFault.itsKind = sxFault::fault_close;
		}
		return theFault;
	}

	// ---- the DNS side

	qvIPv6 address(const Json::Value& inValue, const std::string& inPath) const
	{
		qvIPv6 theAddress;
		if (!theAddress.set(text(inValue, inPath)) || !theAddress.isLegal())
			refuse(inPath, "an IPv4 or IPv6 address expected");
		return theAddress;
	}
	std::vector<std::string> texts(const Json::Value& inObject, const std::string& inPath, const char* inKey) const
	{
		std::vector<std::string> theTexts;
		forEach(inObject, inKey, inPath, [&](const Json::Value& inElement, const std::string& inElementPath) {
			theTexts.push_back(text(inElement, inElementPath));
		});
		return theTexts;
	}
	// A property set as the wire carries it: no empty key.
	sxTextPairs properties(const Json::Value& inObject, const std::string& inPath, const char* inKey) const
	{
		return pairs(inObject, inPath, inKey);
	}
	static size_t wireSize(const sxTextPairs& inPairs)
	{
		size_t theSize = 4;
		for (const auto& [theKey, theValue] : inPairs)
			theSize += theKey.size() + theValue.size() + 2;
		return theSize;
	}

	void readDNSContent(const Json::Value& inValue, const std::string& inPath, sxDataSet& ioData) const
	{
		const un32 theServerId = getNumber(inValue, inPath, "id", 0, 0xFFFFFFFEu);
		sxDNSContent theContent;
		theContent.itsViews = texts(inValue, inPath, "views");
		for (size_t i = 0; i < theContent.itsViews.size(); ++i)
			if (theContent.itsViews[i].empty() ||
			    std::find(theContent.itsViews.begin(), theContent.itsViews.begin() + static_cast<long>(i),
			              theContent.itsViews[i]) != theContent.itsViews.begin() + static_cast<long>(i))
				refuse(element(member(inPath, "views"), static_cast<Json::ArrayIndex>(i)),
				       "a view name, not empty and not given twice, expected");
		theContent.itsStatistics = properties(inValue, inPath, "statistics");
		// The statistics reply is read packet by packet: it must fit into one.
		if (wireSize(theContent.itsStatistics) > sxDNSContent::kMaxStatisticsSize)
			refuse(member(inPath, "statistics"),
			       "at most " + std::to_string(sxDNSContent::kMaxStatisticsSize) + " bytes as sent expected");
		theContent.itsOptions = properties(inValue, inPath, "options");
		theContent.itsOptionsFlag = getFlag(inValue, inPath, "optionsFlag", true);
		theContent.itsNotifyFails = getFlag(inValue, inPath, "notifyFails", false);
		theContent.itsLog = getText(inValue, inPath, "log");
		theContent.itsLogPageSize = getNumber(inValue, inPath, "logPageSize", 0);
		forEach(inValue, "zones", inPath, [&](const Json::Value& inElement, const std::string& inElementPath) {
			sxZone theZone = readZone(inElement, inElementPath, theContent);
			theZone.itsServerId = theServerId;
			ioData.itsZones.push_back(std::move(theZone));
			itsZonePaths.push_back(inElementPath);
			itsZoneFromFile.push_back(inElement.isMember("zoneFile"));
		});
		ioData.itsDNSContent[theServerId] = std::move(theContent);
	}

	sxZone readZone(const Json::Value& inValue, const std::string& inPath, const sxDNSContent& inServer) const
	{
		expectObject(inValue, inPath);
		expectKeys(inValue, inPath,
		           {"id", "name", "view", "type", "category", "enabled", "flags", "locked", "options", "optionsFlag",
		            "reloadFails", "saveErrors", "zoneFile", "firstRecordId", "records"});
		require(inValue, inPath, "id");
		require(inValue, inPath, "name");
		sxZone theZone;
		theZone.itsId = getNumber(inValue, inPath, "id", 0, 0xFFFFFFFEu);
		theZone.itsName = getText(inValue, inPath, "name");
		if (theZone.itsName.size() < 2 || theZone.itsName.back() != '.')
			refuse(member(inPath, "name"), "an absolute zone name (ending in a dot) expected");
		theZone.itsView = getText(inValue, inPath, "view");
		if (!theZone.itsView.empty() &&
		    std::find(inServer.itsViews.begin(), inServer.itsViews.end(), theZone.itsView) == inServer.itsViews.end())
			refuse(member(inPath, "view"), "a view of the server expected");
		theZone.itsType = static_cast<un8>(getNumber(inValue, inPath, "type", 0, 7));
		theZone.itsCategory = getNumber(inValue, inPath, "category", 1);
		theZone.itsEnabled = getFlag(inValue, inPath, "enabled", true);
		fixedArray(inValue, inPath, "flags", theZone.itsFlags,
		           [this](const Json::Value& inElement, const std::string& inElementPath) {
			           return flag(inElement, inElementPath);
		           });
		forEach(inValue, "locked", inPath, [&](const Json::Value& inElement, const std::string& inElementPath) {
			theZone.itsLockedIds.push_back(number(inElement, inElementPath, 0xFFFFFFFEu));
		});
		theZone.itsOptions = properties(inValue, inPath, "options");
		theZone.itsOptionsFlag = getFlag(inValue, inPath, "optionsFlag", true);
		theZone.itsReloadFails = getFlag(inValue, inPath, "reloadFails", false);
		theZone.itsSaveErrors = texts(inValue, inPath, "saveErrors");

		if (inValue.isMember("zoneFile") && inValue.isMember("records"))
			refuse(inPath, "zoneFile or records expected, not both");
		if (inValue.isMember("zoneFile"))
		{
			require(inValue, inPath, "firstRecordId");
			const un32 theFirst = getNumber(inValue, inPath, "firstRecordId", 0, 0xFFFFFFFEu);
			theZone.itsRecords = readZoneFile(inValue["zoneFile"], member(inPath, "zoneFile"), theZone.itsName);
			if (theZone.itsRecords.size() > 0xFFFFFFFEu - theFirst)
				refuse(member(inPath, "firstRecordId"), "room for an ID per record expected");
			for (size_t i = 0; i < theZone.itsRecords.size(); ++i)
				theZone.itsRecords[i].itsId = theFirst + static_cast<un32>(i);
		}
		else if (inValue.isMember("firstRecordId"))
			refuse(member(inPath, "firstRecordId"), "only with a zoneFile");
		forEach(inValue, "records", inPath, [&](const Json::Value& inElement, const std::string& inElementPath) {
			theZone.itsRecords.push_back(readRecord(inElement, inElementPath));
		});
		return theZone;
	}

	sxRecord readRecord(const Json::Value& inValue, const std::string& inPath) const
	{
		expectObject(inValue, inPath);
		expectKeys(inValue, inPath, {"id", "name", "ttl", "type", "data", "comment", "aging", "enabled"});
		require(inValue, inPath, "id");
		require(inValue, inPath, "type");
		sxRecord theRecord;
		theRecord.itsId = getNumber(inValue, inPath, "id", 0, 0xFFFFFFFEu);
		theRecord.itsName = getText(inValue, inPath, "name");
		theRecord.itsTTL = getText(inValue, inPath, "ttl");
		theRecord.itsType = static_cast<un16>(getNumber(inValue, inPath, "type", 0, 0xFFFF));
		theRecord.itsData = getText(inValue, inPath, "data");
		theRecord.itsComment = getText(inValue, inPath, "comment");
		theRecord.itsAging = getNumber(inValue, inPath, "aging", 0);
		theRecord.itsEnabled = getFlag(inValue, inPath, "enabled", true);
		return theRecord;
	}

	// A zone file beside the fixture, read with the zone name as origin; $INCLUDE is refused.
	std::vector<sxRecord> readZoneFile(const Json::Value& inValue, const std::string& inPath,
	                                   const std::string& inZone) const
	{
		const std::string theName = text(inValue, inPath);
		if (theName.empty() || theName[0] == '.' || theName.find('/') != std::string::npos)
			refuse(inPath, "the name of a file beside the fixture expected");
		const size_t theSlash = itsFileName.rfind('/');
		const std::string thePath =
		    theSlash == std::string::npos ? theName : itsFileName.substr(0, theSlash + 1) + theName;
		std::ifstream theFile(thePath, std::ios::binary);
		if (!theFile)
			refuse(inPath, "the zone file \"" + thePath + "\" cannot be read");
		theFile.seekg(0, std::ios::end);
		if (static_cast<un64>(theFile.tellg()) > kMaxZoneFileSize)
			refuse(inPath, "a zone file of at most 256 MiB expected");
		theFile.seekg(0, std::ios::beg);
		std::vector<sxRecord> theRecords;
		try
		{
			qvMasterFileParser theParser(&theFile, theName, inZone, true, true);
			theParser.itsCommentRecords = false;
			theParser.itsEmptyLineRecords = false;
			sxRecord theRecord;
			qvResRecType theType = kUnknownRecord;
			while (theParser.getNextRecord(theRecord.itsName, theRecord.itsTTL, theType, theRecord.itsData,
			                               theRecord.itsComment, theRecord.itsAging, theRecord.itsEnabled))
			{
				if (theRecords.size() >= kMaxZoneRecords)
					refuse(inPath, "at most " + std::to_string(kMaxZoneRecords) + " records expected");
				theRecord.itsType = static_cast<un16>(theType);
				theRecords.push_back(theRecord);
			}
			// The zone's default TTL travels as a record of its own, first.
			if (!theParser.defaultTTL().empty())
			{
				sxRecord theDefault;
				theDefault.itsType = kRecordTypeDefaultTTL;
				theDefault.itsTTL = theParser.defaultTTL();
				theRecords.insert(theRecords.begin(), theDefault);
			}
		}
		catch (const qvException& theException)
		{
			if (theException.code() == 2049)
				throw;
			refuse(inPath, theException.what());
		}
		return theRecords;
	}

	void readIPAM(const Json::Value& inValue, const std::string& inPath, sxDataSet& ioData) const
	{
		expectObject(inValue, inPath);
		expectKeys(inValue, inPath, {"ranges"});
		forEach(inValue, "ranges", inPath, [&](const Json::Value& inElement, const std::string& inElementPath) {
			expectObject(inElement, inElementPath);
			expectKeys(inElement, inElementPath, {"id", "first", "last"});
			require(inElement, inElementPath, "id");
			require(inElement, inElementPath, "first");
			require(inElement, inElementPath, "last");
			sxIPRange theRange;
			theRange.itsId = getNumber(inElement, inElementPath, "id", 0, 0xFFFFFFFEu);
			theRange.itsFirst = address(inElement["first"], member(inElementPath, "first"));
			theRange.itsLast = address(inElement["last"], member(inElementPath, "last"));
			if (theRange.itsFirst.isIPv4() != theRange.itsLast.isIPv4() ||
			    std::memcmp(theRange.itsFirst.getAddress(), theRange.itsLast.getAddress(), 16) > 0)
				refuse(member(inElementPath, "last"), "an address of the first's kind, not below it, expected");
			ioData.itsIPRanges.push_back(theRange);
		});
	}

	sxHistoryEntry readHistoryEntry(const Json::Value& inValue, const std::string& inPath) const
	{
		expectObject(inValue, inPath);
		expectKeys(inValue, inPath, {"objectName", "objectId", "objectType", "time", "user", "comment", "data"});
		require(inValue, inPath, "objectId");
		require(inValue, inPath, "objectType");
		sxHistoryEntry theEntry;
		theEntry.itsObjectName = getText(inValue, inPath, "objectName");
		theEntry.itsObjectId = getNumber(inValue, inPath, "objectId", 0, 0xFFFFFFFEu);
		theEntry.itsObjectType = getNumber(inValue, inPath, "objectType", 0, kMaxObjectType);
		theEntry.itsTime = getNumber(inValue, inPath, "time", 0);
		theEntry.itsUserName = getText(inValue, inPath, "user");
		theEntry.itsComment = getText(inValue, inPath, "comment");
		theEntry.itsData = getText(inValue, inPath, "data");
		return theEntry;
	}

	void readSystemLog(const Json::Value& inValue, const std::string& inPath, sxSystemLog& outLog) const
	{
		expectObject(inValue, inPath);
		expectKeys(inValue, inPath, {"columns", "rows"});
		outLog.itsColumns = texts(inValue, inPath, "columns");
		forEach(inValue, "rows", inPath, [&](const Json::Value& inRow, const std::string& inRowPath) {
			if (!inRow.isArray() || inRow.size() != outLog.itsColumns.size())
				refuse(inRowPath, "an array of one field per column expected");
			std::vector<sxField> theRow;
			for (Json::ArrayIndex i = 0; i < inRow.size(); ++i)
				theRow.push_back(readField(inRow[i], element(inRowPath, i)));
			outLog.itsRows.push_back(std::move(theRow));
		});
	}

	// {"text": "..."}, {"u32": 5}: one key naming the field's wire type.
	sxField readField(const Json::Value& inValue, const std::string& inPath) const
	{
		expectObject(inValue, inPath);
		expectKeys(inValue, inPath, {"u8", "u16", "u32", "i32", "bool", "text", "time", "address"});
		if (inValue.size() != 1)
			refuse(inPath, "exactly one of u8, u16, u32, i32, bool, text, time and address expected");
		sxField theField;
		const std::string theKey = inValue.getMemberNames()[0];
		const std::string thePath = member(inPath, theKey);
		const Json::Value& theValue = inValue[theKey];
		if (theKey == "u8" || theKey == "u16" || theKey == "u32" || theKey == "time")
		{
			theField.itsKind = theKey == "u8"    ? sxField::field_u8
			                   : theKey == "u16" ? sxField::field_u16
			                   : theKey == "u32" ? sxField::field_u32
			                                     : sxField::field_time;
			theField.itsNumber = number(theValue, thePath,
			                            theKey == "u8" ? 0xFF : theKey == "u16" ? 0xFFFF : 0xFFFFFFFFu);
		}
		else if (theKey == "i32")
		{
			if (!theValue.isInt())
				refuse(thePath, "a whole number from -2147483648 to 2147483647 expected");
			theField.itsKind = sxField::field_i32;
			theField.itsNumber = static_cast<un32>(theValue.asInt());
		}
		else if (theKey == "bool")
		{
			theField.itsKind = sxField::field_bool;
			theField.itsNumber = flag(theValue, thePath) ? 1 : 0;
		}
		else if (theKey == "text")
		{
			theField.itsKind = sxField::field_text;
			theField.itsText = text(theValue, thePath);
		}
		else
		{
			theField.itsKind = sxField::field_address;
			theField.itsAddress = address(theValue, thePath);
		}
		return theField;
	}

	void checkDNSReferences(sxDataSet& ioData) const
	{
		std::set<un32> theZoneIds;
		std::set<un32> theRecordIds;
		for (size_t i = 0; i < ioData.itsZones.size(); ++i)
		{
			const sxZone& theZone = ioData.itsZones[i];
			const std::string& thePath = itsZonePaths[i];
			if (!theZoneIds.insert(theZone.itsId).second)
				refuse(member(thePath, "id"), "the ID of another zone");
			std::set<un32> theOwn;
			for (size_t j = 0; j < theZone.itsRecords.size(); ++j)
			{
				const un32 theId = theZone.itsRecords[j].itsId;
				if (!theRecordIds.insert(theId).second)
					refuse(itsZoneFromFile[i] ? member(thePath, "firstRecordId")
					                          : member(element(member(thePath, "records"), static_cast<Json::ArrayIndex>(j)), "id"),
					       "the ID of another record (" + std::to_string(theId) + ")");
				theOwn.insert(theId);
			}
			for (size_t j = 0; j < theZone.itsLockedIds.size(); ++j)
				if (theOwn.count(theZone.itsLockedIds[j]) == 0)
					refuse(element(member(thePath, "locked"), static_cast<Json::ArrayIndex>(j)),
					       "no record of the zone has this ID");
			ioData.itsLastZoneId = std::max(ioData.itsLastZoneId, theZone.itsId);
			if (!theRecordIds.empty())
				ioData.itsLastRecordId = std::max(ioData.itsLastRecordId, *theRecordIds.rbegin());
		}
		std::set<un32> theRangeIds;
		for (size_t i = 0; i < ioData.itsIPRanges.size(); ++i)
			if (!theRangeIds.insert(ioData.itsIPRanges[i].itsId).second)
				refuse(member(element("ipam.ranges", static_cast<Json::ArrayIndex>(i)), "id"), "the ID of another range");
	}

	// An error: its code (from 1), its message and the values of its message's parameters.
	void readError(const Json::Value& inError, const std::string& inPath, un16& outCode, std::string& outMessage,
	               std::map<char, std::string>& outParameters) const
	{
		expectObject(inError, inPath);
		expectKeys(inError, inPath, {"code", "message", "parameters"});
		require(inError, inPath, "code");
		outCode = static_cast<un16>(getNumber(inError, inPath, "code", 0, 0xFFFF));
		if (outCode == 0)
			refuse(member(inPath, "code"), "an error code from 1 expected");
		outMessage = getText(inError, inPath, "message");
		for (const auto& [theLetter, theValue] : pairs(inError, inPath, "parameters"))
		{
			if (theLetter.size() != 1)
				refuse(member(member(inPath, "parameters"), theLetter), "a parameter name of one character expected");
			outParameters[theLetter[0]] = theValue;
		}
	}

	// Exactly one of "answer" (an XML document whose top element is the command's name followed
	// by "Response") and "error", in the object's keys.
	sxXMLAnswer readXMLAnswer(const Json::Value& inValue, const std::string& inPath, const std::string& inCommand) const
	{
		sxXMLAnswer theAnswer;
		if (inValue.isMember("answer") == inValue.isMember("error"))
			refuse(inPath, "exactly one of answer and error expected");
		if (inValue.isMember("error"))
		{
			readError(inValue["error"], member(inPath, "error"), theAnswer.itsCode, theAnswer.itsMessage,
			          theAnswer.itsParameters);
			return theAnswer;
		}
		const std::string thePath = member(inPath, "answer");
		theAnswer.itsDocument = getText(inValue, inPath, "answer");
		TiXmlDocument theDocument;
		theDocument.Parse(theAnswer.itsDocument.c_str());
		if (theDocument.Error())
			refuse(thePath, std::string("no XML document: ") + theDocument.ErrorDesc());
		const TiXmlElement* const theTop = theDocument.RootElement();
		if (!theTop || theTop->ValueStr() != inCommand + "Response" || theTop->NextSiblingElement())
			refuse(thePath, "one top element " + inCommand + "Response expected");
		return theAnswer;
	}

	void readXMLCommands(const Json::Value& inValue, const std::string& inPath, sxXMLCommands& outCommands) const
	{
		expectObject(inValue, inPath);
		expectKeys(inValue, inPath, {"session", "commands"});
		outCommands.itsSession = getText(inValue, inPath, "session", sxXMLCommands::kDefaultSession);
		if (outCommands.itsSession.empty())
			refuse(member(inPath, "session"), "a session token expected");
		if (!inValue.isMember("commands"))
			return;
		const std::string theCommandsPath = member(inPath, "commands");
		const Json::Value& theCommands = inValue["commands"];
		expectObject(theCommands, theCommandsPath);
		for (const std::string& theName : theCommands.getMemberNames())
		{
			const std::string thePath = member(theCommandsPath, theName);
			if (theName.empty() || theName.find('\0') != std::string::npos)
				refuse(thePath, "an XML command name expected");
			const Json::Value& theValue = theCommands[theName];
			expectObject(theValue, thePath);
			expectKeys(theValue, thePath, {"answer", "error", "argument", "cases"});
			sxXMLCommand theCommand;
			theCommand.itsHasAnswer = theValue.isMember("answer") || theValue.isMember("error");
			if (theCommand.itsHasAnswer)
				theCommand.itsAnswer = readXMLAnswer(theValue, thePath, theName);
			if (theValue.isMember("argument") != theValue.isMember("cases"))
				refuse(thePath, "both argument and cases, or neither, expected");
			if (theValue.isMember("cases"))
			{
				theCommand.itsArgument = getText(theValue, thePath, "argument");
				if (theCommand.itsArgument.empty())
					refuse(member(thePath, "argument"), "an element name expected");
				const std::string theCasesPath = member(thePath, "cases");
				const Json::Value& theCases = theValue["cases"];
				expectObject(theCases, theCasesPath);
				for (const std::string& theText : theCases.getMemberNames())
				{
					const std::string theCasePath = member(theCasesPath, theText);
					expectObject(theCases[theText], theCasePath);
					expectKeys(theCases[theText], theCasePath, {"answer", "error"});
					theCommand.itsCases[theText] = readXMLAnswer(theCases[theText], theCasePath, theName);
				}
			}
			else if (!theCommand.itsHasAnswer)
				refuse(thePath, "an answer, an error or cases expected");
			outCommands.itsCommands[theName] = std::move(theCommand);
		}
	}

	void checkReferences(const sxDataSet& inData) const
	{
		std::set<un32> theIds;
		std::set<std::string> theNames;
		for (size_t i = 0; i < inData.itsUsers.size(); ++i)
		{
			const std::string thePath = element("users", static_cast<Json::ArrayIndex>(i));
			if (!theIds.insert(inData.itsUsers[i].itsId).second)
				refuse(member(thePath, "id"), "the ID of another user");
			if (!theNames.insert(inData.itsUsers[i].itsName).second)
				refuse(member(thePath, "name"), "the name of another user");
		}
		std::set<un32> theGroupIds;
		for (size_t i = 0; i < inData.itsGroups.size(); ++i)
		{
			const std::string thePath = element("groups", static_cast<Json::ArrayIndex>(i));
			if (!theGroupIds.insert(inData.itsGroups[i].itsId).second)
				refuse(member(thePath, "id"), "the ID of another group");
			const std::vector<un32>& theMembers = inData.itsGroups[i].itsMembers;
			for (size_t j = 0; j < theMembers.size(); ++j)
				if (theIds.count(theMembers[j]) == 0)
					refuse(element(member(thePath, "members"), static_cast<Json::ArrayIndex>(j)), "no user has this ID");
		}
		for (size_t i = 0; i < inData.itsConsoleSessions.size(); ++i)
			if (theIds.count(inData.itsConsoleSessions[i].itsUserId) == 0)
				refuse(member(element("sessions", static_cast<Json::ArrayIndex>(i)), "user"), "no user has this ID");
		for (const auto& [theKey, theList] : {std::make_pair("dnsServers", &inData.itsDNSServers),
		                                       std::make_pair("dhcpServers", &inData.itsDHCPServers)})
		{
			std::set<un32> theServerIds;
			for (size_t i = 0; i < theList->size(); ++i)
				if (!theServerIds.insert((*theList)[i].itsId).second)
					refuse(member(element(theKey, static_cast<Json::ArrayIndex>(i)), "id"), "the ID of another server");
		}
	}

	const std::string& itsFileName;
	const std::map<std::string, un16>& itsRequestTypes;
	// The key path of each zone read, in data-set order, and whether its records came from a file.
	mutable std::vector<std::string> itsZonePaths;
	mutable std::vector<bool> itsZoneFromFile;
};
}

namespace sxFixture
{
sxDataSet parse(const std::string& inText, const std::string& inFileName,
                const std::map<std::string, un16>& inRequestTypes)
{
	Json::CharReaderBuilder theBuilder;
	theBuilder["collectComments"] = false;
	theBuilder["rejectDupKeys"] = true;
	theBuilder["failIfExtra"] = true;
	const std::unique_ptr<Json::CharReader> theReader(theBuilder.newCharReader());
	Json::Value theRoot;
	std::string theErrors;
	if (!theReader->parse(inText.data(), inText.data() + inText.size(), &theRoot, &theErrors))
		throw qvException(1793, "Fixture \"$f\" is no JSON: $r", 'f', inFileName, 'r', theErrors);
	return Reader(inFileName, inRequestTypes).read(theRoot);
}

sxDataSet load(const std::string& inPath, const std::map<std::string, un16>& inRequestTypes)
{
	std::ifstream theFile(inPath, std::ios::binary);
	if (!theFile)
		throw qvException(2049, "Fixture \"$f\" cannot be read.", 'f', inPath);
	std::string theText;
	char theBuffer[65536];
	while (theFile.read(theBuffer, sizeof(theBuffer)) || theFile.gcount() > 0)
	{
		theText.append(theBuffer, static_cast<size_t>(theFile.gcount()));
		if (theText.size() > kMaxFileSize)
			throw qvException(2049, "Fixture \"$f\" is larger than 16 MiB.", 'f', inPath);
	}
	return parse(theText, inPath, inRequestTypes);
}
}
