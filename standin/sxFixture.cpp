/*
 * Turns the JSON text of a fixture into an sxDataSet or throws a qvException. load reads the file
 * and hands its text to parse, which runs the JSON parser and then a Reader made for that one
 * document. Reader walks the sections in a fixed order and fills the data set through small typed
 * getters that check as they convert, noting user names and key paths on the way. Its check
 * methods run last, because they compare IDs across sections, and they also set the counters from
 * which new IDs continue. The first fault ends the reading, so a caller gets a finished data set
 * or none.
 */
#include "sxFixture.h"

#include <json/json.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <memory>
#include <map>
#include <set>
#include <sstream>

#include <tinyxml.h>

#include "handlers/sxDataCommands.h"
#include "handlers/sxXMLChangeHandlers.h"
#include "messages/qvException.h"
#include "parser/qvMasterFileParser.h"
#include "util/qvIPv6.h"

namespace
{
// The largest fixture file read.
constexpr size_t kMaxFileSize = 16u * 1024u * 1024u;
// The largest zone file read beside it, and the most records it may give.
constexpr un64 kMaxZoneFileSize = 256u * 1024u * 1024u;
// 4,194,304 records. The limit counts what the parser gives; the default-TTL record that
// readZoneFile may put in front comes on top of it.
constexpr size_t kMaxZoneRecords = 4u * 1024u * 1024u;
// The highest object-type code.
constexpr un32 kMaxObjectType = 40;
// The type of the XML command request, which the faults of one command hold for.
constexpr un16 kXMLCommandType = 10;

// Reads one parsed document into one data set. It keeps references to the file name and the two
// tables, so these must outlive it. The notes it collects (user names, zone paths, scope paths)
// belong to the data set being filled, so one Reader serves one call of read: a second call would
// add to the notes of the first and put their positions out of step.
class Reader
{
public:
	// The first table gives a request type's number by its name; the second gives, by that number,
	// the field names that a payload expectation may use. A type without an entry in the second
	// table cannot have an expectation.
	Reader(const std::string& inFileName, const std::map<std::string, un16>& inRequestTypes,
	       const std::map<un16, std::vector<std::string>>& inPayloadFields)
	    : itsFileName(inFileName), itsRequestTypes(inRequestTypes), itsPayloadFields(inPayloadFields)
	{
	}

	// The order of the sections matters: users come before the servers, ranges and faults, because
	// those may name users and are checked against itsUserNames while they are read. Moving
	// "users" further down would make such fixtures fail with "no user has this name".
	sxDataSet read(const Json::Value& inRoot)
	{
		sxDataSet theData;
		// The top object has the empty path. member then gives the bare key, such as "server", and
		// refuse shows the empty path itself as "(top)".
		expectObject(inRoot, "");
		expectKeys(inRoot, "", {"server", "users", "groups", "sessions", "dnsServers", "dhcpServers", "faults",
		                        "expectedPayloads", "ipam", "history", "systemLog", "xmlCommands", "settings",
		                        "customFields", "folders", "filters", "ad", "repository"});
		if (inRoot.isMember("server"))
			readServer(inRoot["server"], "server", theData.itsServer);
		forEach(inRoot, "users", "", [&](const Json::Value& inValue, const std::string& inPath) {
			theData.itsUsers.push_back(readUser(inValue, inPath));
			// A set takes a name given twice without a word; checkReferences refuses the duplicate
			// later, with the path of the second user.
			itsUserNames.insert(theData.itsUsers.back().itsName);
		});
		forEach(inRoot, "groups", "", [&](const Json::Value& inValue, const std::string& inPath) {
			theData.itsGroups.push_back(readGroup(inValue, inPath));
		});
		forEach(inRoot, "sessions", "", [&](const Json::Value& inValue, const std::string& inPath) {
			theData.itsConsoleSessions.push_back(readConsoleSession(inValue, inPath));
		});
		// Both calls get the same JSON value. readServerEntry has to come first: it checks that
		// the value is an object, that its keys are known and that it has an ID, and
		// readDNSContent reads on without repeating those tests.
		forEach(inRoot, "dnsServers", "", [&](const Json::Value& inValue, const std::string& inPath) {
			theData.itsDNSServers.push_back(readServerEntry(inValue, inPath, true));
			readDNSContent(inValue, inPath, theData);
		});
		// As with the DNS servers, readServerEntry makes sure of the object, the ID and the name
		// before readDHCPServer reads the rest. The short record in itsDHCPServers and the full
		// one in itsDHCP.itsServers are added in step, so they have the same positions.
		forEach(inRoot, "dhcpServers", "", [&](const Json::Value& inValue, const std::string& inPath) {
			theData.itsDHCPServers.push_back(readServerEntry(inValue, inPath, false));
			readDHCPServer(inValue, inPath, theData.itsDHCP);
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
		forEach(inRoot, "expectedPayloads", "", [&](const Json::Value& inValue, const std::string& inPath) {
			theData.itsExpectedPayloads.push_back(readExpectedPayload(inValue, inPath));
		});
		if (inRoot.isMember("xmlCommands"))
			readXMLCommands(inRoot["xmlCommands"], "xmlCommands", theData.itsXMLCommands);
		readLoading(inRoot, theData.itsLoading);
		// These need the finished lists: a group names users, and a server's custom-field value
		// names a definition from another section. The last three also write to the data set,
		// setting the counters for new IDs and the monitoring flag of ranges, so leaving one out
		// would do more than lose a check.
		checkReferences(theData);
		checkDNSReferences(theData);
		checkDHCPReferences(theData);
		checkIPAMReferences(theData);
		return theData;
	}

	// The common exit for a fault in the fixture's content. Being [[noreturn]], it can end a
	// branch without a return value after it. The letters f, p and r pair with the placeholders in
	// the message. readZoneFile relies on the code 2049 to tell these refusals from the parser's
	// own exceptions, so the two places must change together.
	[[noreturn]] void refuse(const std::string& inPath, const std::string& inReason) const
	{
		throw qvException(2049, "Fixture \"$f\": $p: $r", 'f', itsFileName, 'p', inPath.empty() ? "(top)" : inPath,
		                  'r', inReason);
	}

private:
	// Builds the key paths that refusals show: member("ipam", "ranges") gives "ipam.ranges", and
	// element with index 2 then gives "ipam.ranges[2]". With an empty path the key stands alone,
	// so a top-level key gets no leading dot.
	static std::string member(const std::string& inPath, const std::string& inKey)
	{
		return inPath.empty() ? inKey : inPath + "." + inKey;
	}
	static std::string element(const std::string& inPath, Json::ArrayIndex inIndex)
	{
		return inPath + "[" + std::to_string(inIndex) + "]";
	}

	// Has to run before a value is asked for members: JsonCpp treats a lookup by key in an array,
	// a text or a number as a logic error, which would surface without the key path.
	void expectObject(const Json::Value& inValue, const std::string& inPath) const
	{
		if (!inValue.isObject())
			refuse(inPath, "an object expected");
	}
	// Refusing unknown keys keeps a misspelt optional key from silently falling back to its
	// default: "protocolVerson" is reported instead of leaving the version at 4128. A key that a
	// read method newly asks for must therefore also be added to the list handed in here.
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
	// Needed where a default would hide an omission, since the getters turn a missing key into
	// their default. Presence is the whole test: "id": null passes here and is refused by the
	// getter that follows, because null is no number.
	void require(const Json::Value& inValue, const std::string& inPath, const char* inKey) const
	{
		if (!inValue.isMember(inKey))
			refuse(member(inPath, inKey), "missing");
	}

	// Calls inBody with each element and its path, counted from 0. A missing key counts as an
	// empty list, while a key with something other than an array is refused. inBody returns
	// nothing; to stop early it refuses, which throws out of the loop.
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

	// isUInt must come first: it turns down -1, 1.5 and 4294967296, for which asUInt would throw
	// an exception of its own. Callers reading IDs pass 0xFFFFFFFE as the maximum, which keeps out
	// 0xFFFFFFFF, the value of kNoID.
	un32 number(const Json::Value& inValue, const std::string& inPath, un32 inMax) const
	{
		if (!inValue.isUInt() || inValue.asUInt() > inMax)
			refuse(inPath, "a whole number from 0 to " + std::to_string(inMax) + " expected");
		return inValue.asUInt();
	}
	// The default applies to a missing key alone; a key with a wrong value is refused. The default
	// itself is not held against inMax, so a caller may pass one outside the range that the
	// fixture can give, as the folders' parent ID or a device's interface ID show by defaulting to
	// 0xFFFFFFFF.
	un32 getNumber(const Json::Value& inObject, const std::string& inPath, const char* inKey, un32 inDefault,
	               un32 inMax = std::numeric_limits<un32>::max()) const
	{
		return inObject.isMember(inKey) ? number(inObject[inKey], member(inPath, inKey), inMax) : inDefault;
	}
	// JSON true and false are the accepted spellings. 0 and 1 are refused, so a number that
	// slipped into a list of flags is noticed.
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
		// JSON can spell a NUL as an escape, so the parser alone does not keep it out. The search
		// works because std::string carries its length and does not end at the first NUL.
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
	// The fixed-length counterpart of forEach. A missing key leaves outArray as the caller
	// initialised it, so the defaults in the data types stand: a range without "flags" keeps its
	// six true and two false. A key that is present must give exactly N elements, since a shorter
	// list is refused and not padded. inElement converts and checks one element and gets its path
	// for the refusal.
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
	// Turns a JSON object into a list of key and text. JsonCpp keeps an object's members sorted by
	// key, so the pairs come out in key order: {"b": "1", "a": "2"} gives a, then b. A key given
	// twice does not reach this point, because parse has the JSON parser reject it.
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
		expectKeys(inValue, inPath,
		           {"protocolVersion", "build", "initialState", "loginText", "loginFlag", "sessionNumbers",
		            "loginTime", "dhcpServerLines", "dhcpServerChangeLines", "newDHCPServerState",
		            "newDHCPServerEnabled"});
		// The maximum handed to getNumber makes the narrowing cast exact: 65536 is refused here
		// instead of becoming 0. The other casts to un8 and un16 in this class rest on the same
		// pairing, so a cast and its maximum must be changed together.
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
		// Has to be read before the change lines, which copy it when they have no key of their
		// own. An empty list under "dhcpServerChangeLines" counts as given, so changes then answer
		// no lines at all.
		outServer.itsDHCPServerLines = texts(inValue, inPath, "dhcpServerLines");
		// Without lines of their own, changes answer the lines of an addition.
		outServer.itsDHCPServerChangeLines = inValue.isMember("dhcpServerChangeLines")
		                                         ? texts(inValue, inPath, "dhcpServerChangeLines")
		                                         : outServer.itsDHCPServerLines;
		outServer.itsNewDHCPServerState = static_cast<un8>(getNumber(inValue, inPath, "newDHCPServerState", 0, 0xFF));
		outServer.itsNewDHCPServerEnabled = getFlag(inValue, inPath, "newDHCPServerEnabled", false);
	}

	sxConsoleSession readConsoleSession(const Json::Value& inValue, const std::string& inPath) const
	{
		expectObject(inValue, inPath);
		expectKeys(inValue, inPath, {"user", "address", "loginTime", "clientType"});
		require(inValue, inPath, "user");
		require(inValue, inPath, "address");
		sxConsoleSession theSession;
		// Whether a user has this ID is settled in checkReferences. The default 0 does not come
		// into play, because require has already refused a session without the key.
		theSession.itsUserId = getNumber(inValue, inPath, "user", 0, 0xFFFFFFFEu);
		theSession.itsAddress = address(inValue["address"], member(inPath, "address"));
		theSession.itsLoginTime = getNumber(inValue, inPath, "loginTime", 0);
		theSession.itsClientType = getNumber(inValue, inPath, "clientType", 1);
		return theSession;
	}

	// Reads one user. That the ID and the name belong to no other user is left to checkReferences,
	// which sees the whole list. "password" must be present though its text may be empty, whereas
	// the name must have at least one character.
	sxUser readUser(const Json::Value& inValue, const std::string& inPath) const
	{
		expectObject(inValue, inPath);
		expectKeys(inValue, inPath,
		           {"id", "serial", "name", "password", "kind", "fullName", "description", "texts", "lastLogin",
		            "privileges", "configuration", "sessionProperties", "sessionFlag", "readOnly"});
		require(inValue, inPath, "id");
		require(inValue, inPath, "name");
		require(inValue, inPath, "password");
		sxUser theUser;
		theUser.itsId = getNumber(inValue, inPath, "id", 0, 0xFFFFFFFEu);
		theUser.itsSerial = getNumber(inValue, inPath, "serial", 0);
		theUser.itsName = getText(inValue, inPath, "name");
		// In a fault, an empty user name means that the fault holds for the requests of every
		// user. A user with an empty name could not be told from that.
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
		// Objects, not arrays: both are written as {"key": "text"} in the fixture and arrive as
		// pairs in key order.
		theUser.itsConfiguration = pairs(inValue, inPath, "configuration");
		theUser.itsSessionProperties = pairs(inValue, inPath, "sessionProperties");
		theUser.itsSessionFlag = getFlag(inValue, inPath, "sessionFlag", false);
		theUser.itsReadOnly = getFlag(inValue, inPath, "readOnly", false);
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
		// The members are user IDs, taken here as plain numbers in range; checkReferences compares
		// them with the users.
		forEach(inValue, "members", inPath, [&](const Json::Value& inElement, const std::string& inElementPath) {
			theGroup.itsMembers.push_back(number(inElement, inElementPath, 0xFFFFFFFEu));
		});
		return theGroup;
	}

	// Reads what DNS and DHCP servers have in common. For a DNS server it also checks the complete
	// key list, including the keys that readDNSContent and readServerRecord use later, so a new
	// DNS server key has to be entered here although it is read elsewhere.
	sxManagedServer readServerEntry(const Json::Value& inValue, const std::string& inPath, bool inDNS) const
	{
		expectObject(inValue, inPath);
		if (inDNS)
			expectKeys(inValue, inPath,
			           {"id", "name", "address", "views", "zones", "statistics", "options", "optionsFlag", "notifyFails",
			            "log", "logPageSize", "proxyName", "secondAddress", "platform", "state", "statusText", "port",
			            "usable", "enabled", "type", "subType", "texts", "flags", "customFieldValues", "viewIds",
			            "defaultViewId", "reconnectFails", "modTime", "newZoneFlags", "reloadFails"});
		// The keys of a DHCP server are checked by readDHCPServer.
		require(inValue, inPath, "id");
		require(inValue, inPath, "name");
		sxManagedServer theServer;
		theServer.itsId = getNumber(inValue, inPath, "id", 0, 0xFFFFFFFEu);
		theServer.itsName = getText(inValue, inPath, "name");
		theServer.itsAddress = getText(inValue, inPath, "address");
		// Parsed for the check and then dropped: the data set keeps the address as the text the
		// fixture gave. A missing or empty address passes.
		qvIPv6 theAddress;
		if (!theServer.itsAddress.empty() && (!theAddress.set(theServer.itsAddress) || !theAddress.isLegal()))
			refuse(member(inPath, "address"), "an IPv4 or IPv6 address expected");
		return theServer;
	}

	// A request type given by its name or number: whether it is one the stand-in answers.
	bool requestType(const Json::Value& inType, un16& outType) const
	{
		// A text is looked up as a name, so "10" in quotes is not taken as the number 10. A plain
		// number must occur among the codes of the table, which takes a walk because the map is
		// keyed by name. outType already holds the number when that walk fails, so callers have to
		// go by the returned flag.
		if (inType.isString())
		{
			const auto theEntry = itsRequestTypes.find(inType.asString());
			if (theEntry == itsRequestTypes.end())
				return false;
			outType = theEntry->second;
			return true;
		}
		if (!inType.isUInt() || inType.asUInt() > 0xFFFF)
			return false;
		outType = static_cast<un16>(inType.asUInt());
		for (const auto& [theName, theCode] : itsRequestTypes)
			if (theCode == outType)
				return true;
		return false;
	}

	// A fault comes in two forms: for a request type, or for one XML command, whose type is then
	// fixed to the XML command request. Optional keys narrow it to one call and one user, and one
	// of three keys says what happens. The lookups in sxDataSet depend on the empty and zero
	// values left here when a key is missing.
	sxFault readFault(const Json::Value& inValue, const std::string& inPath) const
	{
		expectObject(inValue, inPath);
		expectKeys(inValue, inPath, {"type", "command", "call", "user", "error", "delay", "close"});
		sxFault theFault;
		const std::string theTypePath = member(inPath, "type");
		// On a const value, JsonCpp's operator[] answers a null value for a missing key and adds
		// nothing, so this line may stand before the test for the key.
		const Json::Value& theType = inValue["type"];
		bool theKnown = false;
		if (inValue.isMember("command"))
		{
			// A fault of one XML command.
			if (inValue.isMember("type"))
				refuse(theTypePath, "no type for the fault of an XML command");
			// An empty command name is what marks a fault as one for a whole request type, so it
			// cannot name a command. The name is not compared with the commands of the fixture's
			// "xmlCommands" section.
			theFault.itsCommand = getText(inValue, inPath, "command");
			if (theFault.itsCommand.empty())
				refuse(member(inPath, "command"), "an XML command name expected");
			theFault.itsType = kXMLCommandType;
			theKnown = true;
		}
		else if (!inValue.isMember("type"))
			refuse(theTypePath, "missing");
		else
			theKnown = requestType(theType, theFault.itsType);
		if (!theKnown)
			refuse(theTypePath, "the name or number of an answered request type expected");
		// In the data set, call 0 means every call, which a fixture expresses by leaving the key
		// out. Writing "call": 0 is refused, as calls are counted from 1; "call": 3 makes the
		// fault hold for the third call.
		theFault.itsCall = getNumber(inValue, inPath, "call", 0);
		if (inValue.isMember("call") && theFault.itsCall == 0)
			refuse(member(inPath, "call"), "a call number from 1 expected");
		// A missing key leaves the empty text, which stands for every user. A given name must be
		// among the users, whose section has been read by now.
		theFault.itsUser = getText(inValue, inPath, "user");
		if (inValue.isMember("user") && itsUserNames.count(theFault.itsUser) == 0)
			refuse(member(inPath, "user"), "no user has this name");

		// Each test counts as 0 or 1: "error" together with "close" gives 2, a fault with none of
		// the keys gives 0, and both are refused. The branches below can therefore take the first
		// key they find.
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
			// A delay of 0 is accepted and kMaxDelay, 60000, is the largest. The test for the
			// connect request needs itsType, which has been set above in both forms of a fault.
			theFault.itsDelay = getNumber(inValue, inPath, "delay", 0, sxFault::kMaxDelay);
			// The connect request is answered on the connection's own thread, which a delay would hold.
			if (theFault.itsType == 2)
				refuse(member(inPath, "delay"), "no delay for the connect request");
		}
		else
		{
			// "close": false would describe a fault that does nothing, so the value has to be
			// true; a fixture without the fault leaves the entry out.
			if (!flag(inValue["close"], member(inPath, "close")))
				refuse(member(inPath, "close"), "true expected");
			theFault.itsKind = sxFault::fault_close;
		}
		return theFault;
	}

	// Reads the field values that a request's payload is compared with. Field names are checked
	// now, against the table for the request type, so a misspelt name fails when the fixture is
	// read and not in the middle of a run.
	sxExpectedPayload readExpectedPayload(const Json::Value& inValue, const std::string& inPath) const
	{
		expectObject(inValue, inPath);
		expectKeys(inValue, inPath, {"type", "call", "fields"});
		require(inValue, inPath, "type");
		require(inValue, inPath, "fields");
		sxExpectedPayload theExpected;
		const std::string theTypePath = member(inPath, "type");
		if (!requestType(inValue["type"], theExpected.itsType))
			refuse(theTypePath, "the name or number of an answered request type expected");
		// Two conditions hold for the type: it is one that is answered, and it has a list of
		// payload fields. theNames is that list, used below to check each field name.
		const auto theNames = itsPayloadFields.find(theExpected.itsType);
		if (theNames == itsPayloadFields.end())
			refuse(theTypePath, "a request type whose payload is checked expected");
		theExpected.itsCall = getNumber(inValue, inPath, "call", 0);
		if (inValue.isMember("call") && theExpected.itsCall == 0)
			refuse(member(inPath, "call"), "a call number from 1 expected");

		const std::string theFieldsPath = member(inPath, "fields");
		const Json::Value& theFields = inValue["fields"];
		expectObject(theFields, theFieldsPath);
		// Without a field there would be nothing to compare, so the entry is refused instead of
		// being kept as one that holds for every payload.
		if (theFields.empty())
			refuse(theFieldsPath, "at least one field expected");
		for (const std::string& theName : theFields.getMemberNames())
		{
			const std::string theFieldPath = member(theFieldsPath, theName);
			if (std::find(theNames->second.begin(), theNames->second.end(), theName) == theNames->second.end())
				refuse(theFieldPath, "one of the payload's fields expected");
			// Values are kept as text, so 5 and "5" give the same expectation, and a list is
			// written as a text joined by commas. Negative numbers, fractions and true or false
			// are refused; where a field needs them, the fixture has to give them as text.
			const Json::Value& theField = theFields[theName];
			if (theField.isString())
				theExpected.itsFields[theName] = theField.asString();
			else if (theField.isUInt())
				theExpected.itsFields[theName] = std::to_string(theField.asUInt());
			else
				refuse(theFieldPath, "a text or a number from 0 expected");
		}
		return theExpected;
	}

	// ---- the configuration-loading sections

	template <size_t N>
	void flags(const Json::Value& inObject, const std::string& inPath, const char* inKey, std::array<bool, N>& outFlags) const
	{
		// N follows from the array it fills, so the length a fixture must give is set by the data
		// type: six flags for a zone's access, eight for a range's flags. Changing the size of
		// such a member changes what fixtures must contain. textArray and numberArray work the
		// same way.
		fixedArray(inObject, inPath, inKey, outFlags, [this](const Json::Value& inElement, const std::string& inElementPath) {
			return flag(inElement, inElementPath);
		});
	}
	template <size_t N>
	void textArray(const Json::Value& inObject, const std::string& inPath, const char* inKey,
	               std::array<std::string, N>& outTexts) const
	{
		fixedArray(inObject, inPath, inKey, outTexts, [this](const Json::Value& inElement, const std::string& inElementPath) {
			return text(inElement, inElementPath);
		});
	}
	template <size_t N>
	void numberArray(const Json::Value& inObject, const std::string& inPath, const char* inKey,
	                 std::array<un32, N>& outNumbers) const
	{
		fixedArray(inObject, inPath, inKey, outNumbers, [this](const Json::Value& inElement, const std::string& inElementPath) {
			return number(inElement, inElementPath, std::numeric_limits<un32>::max());
		});
	}
	// A missing key gives a default-constructed address, while a present one must hold a legal
	// address. Callers for which an address is compulsory have to call require first.
	qvIPv6 getAddress(const Json::Value& inObject, const std::string& inPath, const char* inKey) const
	{
		return inObject.isMember(inKey) ? address(inObject[inKey], member(inPath, inKey)) : qvIPv6();
	}
	// [{"field": 3, "value": "text"}, ...]
	std::vector<sxCustomFieldValue> customFieldValues(const Json::Value& inObject, const std::string& inPath,
	                                                  const char* inKey = "customFieldValues") const
	{
		// The field number is required, but a missing "value" becomes the empty text. Whether the
		// number names a defined custom field is not tested here; checkDHCPReferences does that
		// for the values of DHCP servers. The devices pass their own key, "customValues".
		std::vector<sxCustomFieldValue> theValues;
		forEach(inObject, inKey, inPath, [&](const Json::Value& inElement, const std::string& inElementPath) {
			expectObject(inElement, inElementPath);
			expectKeys(inElement, inElementPath, {"field", "value"});
			require(inElement, inElementPath, "field");
			theValues.push_back({getNumber(inElement, inElementPath, "field", 0), getText(inElement, inElementPath, "value")});
		});
		return theValues;
	}
	// [{"number": 1, "text": "a"}, ...]
	std::vector<sxNumberedText> numberedTexts(const Json::Value& inObject, const std::string& inPath, const char* inKey) const
	{
		// Neither key is required: {"text": "a"} gives the number 0 with "a", and an empty object
		// gives 0 with the empty text. The order of the array is kept.
		std::vector<sxNumberedText> theTexts;
		forEach(inObject, inKey, inPath, [&](const Json::Value& inElement, const std::string& inElementPath) {
			expectObject(inElement, inElementPath);
			expectKeys(inElement, inElementPath, {"number", "text"});
			theTexts.push_back({getNumber(inElement, inElementPath, "number", 0), getText(inElement, inElementPath, "text")});
		});
		return theTexts;
	}

	// Fills the part of a DNS server that its record in the DNS-data reply needs. itsViews must be
	// filled before the call, since the view IDs are laid out against it; readServerEntry has
	// already checked the keys.
	void readServerRecord(const Json::Value& inValue, const std::string& inPath, sxDNSContent& ioServer) const
	{
		ioServer.itsProxyName = getText(inValue, inPath, "proxyName");
		ioServer.itsSecondAddress = getAddress(inValue, inPath, "secondAddress");
		ioServer.itsPlatform = static_cast<un8>(getNumber(inValue, inPath, "platform", 0, 0xFF));
		ioServer.itsState = static_cast<un8>(getNumber(inValue, inPath, "state", 1, 0xFF));
		ioServer.itsStatusText = getText(inValue, inPath, "statusText");
		ioServer.itsPort = static_cast<un16>(getNumber(inValue, inPath, "port", 53, 0xFFFF));
		ioServer.itsUsable = getFlag(inValue, inPath, "usable", true);
		ioServer.itsEnabled = getFlag(inValue, inPath, "enabled", true);
		ioServer.itsType = static_cast<un8>(getNumber(inValue, inPath, "type", 0, 0xFF));
		ioServer.itsSubType = static_cast<un8>(getNumber(inValue, inPath, "subType", 0, 0xFF));
		textArray(inValue, inPath, "texts", ioServer.itsTexts);
		flags(inValue, inPath, "flags", ioServer.itsFlags);
		ioServer.itsCustomFieldValues = customFieldValues(inValue, inPath);
		ioServer.itsDefaultViewId = getNumber(inValue, inPath, "defaultViewId", 0);
		// Views are numbered from 1 by position, and "viewIds" then replaces those numbers. Two
		// views get 1 and 2, or 7 and 9 with "viewIds": [7, 9]. The list must be as long as the
		// views, because the loop below writes into the entries made here.
		for (size_t i = 0; i < ioServer.itsViews.size(); ++i)
			ioServer.itsViewIds.push_back(static_cast<un32>(i + 1));
		if (inValue.isMember("viewIds"))
		{
			const std::string thePath = member(inPath, "viewIds");
			if (!inValue["viewIds"].isArray() || inValue["viewIds"].size() != ioServer.itsViews.size())
				refuse(thePath, "one ID per view expected");
			for (Json::ArrayIndex i = 0; i < inValue["viewIds"].size(); ++i)
				ioServer.itsViewIds[i] = number(inValue["viewIds"][i], element(thePath, i), 0xFFFFFFFEu);
		}
	}

	// The keys read here are checked in readZone, so a new one has to be added to the list there.
	// Each has a default, and a zone that gives none of them is complete.
	void readZoneRecord(const Json::Value& inValue, const std::string& inPath, sxZone& ioZone) const
	{
		ioZone.itsZoneScope = getText(inValue, inPath, "zoneScope");
		ioZone.itsReplicationGroup = getText(inValue, inPath, "replicationGroup");
		ioZone.itsADIntegrated = getFlag(inValue, inPath, "adIntegrated", false);
		ioZone.itsSigned = getFlag(inValue, inPath, "signed", false);
		ioZone.itsKSK = getText(inValue, inPath, "ksk");
		ioZone.itsZSK = getText(inValue, inPath, "zsk");
		flags(inValue, inPath, "access", ioZone.itsAccess);
		ioZone.itsCustomFieldValues = customFieldValues(inValue, inPath);
	}

	// Reads the range beyond its ID and its two addresses. readIPAM checks the keys beforehand and
	// holds the list that a new key must join.
	void readRangeRecord(const Json::Value& inValue, const std::string& inPath, sxIPRange& ioRange) const
	{
		numberArray(inValue, inPath, "numbers", ioRange.itsNumbers);
		forEach(inValue, "blocks", inPath, [&](const Json::Value& inElement, const std::string& inElementPath) {
			expectObject(inElement, inElementPath);
			expectKeys(inElement, inElementPath, {"first", "last"});
			// Both ends are compulsory. Without these two lines getAddress would fill a missing
			// end with a default address, and the block would pass unnoticed.
			require(inElement, inElementPath, "first");
			require(inElement, inElementPath, "last");
			ioRange.itsBlocks.emplace_back(getAddress(inElement, inElementPath, "first"),
			                               getAddress(inElement, inElementPath, "last"));
		});
		ioRange.itsRangeType = getNumber(inValue, inPath, "rangeType", 0);
		flags(inValue, inPath, "rangeFlags", ioRange.itsRangeFlags);
		// Read by hand because getNumber ends at 32 bits: 4294967296 is valid here and would be
		// refused there. Without the key the member keeps its initial 0.
		if (inValue.isMember("number64"))
		{
			if (!inValue["number64"].isUInt64())
				refuse(member(inPath, "number64"), "a whole number from 0 expected");
			ioRange.itsNumber64 = inValue["number64"].asUInt64();
		}
		ioRange.itsFlag5 = getFlag(inValue, inPath, "flag5", false);
		numberArray(inValue, inPath, "utilization", ioRange.itsUtilization);
		forEach(inValue, "discovery", inPath, [&](const Json::Value& inElement, const std::string& inElementPath) {
			expectObject(inElement, inElementPath);
			expectKeys(inElement, inElementPath, {"texts", "address", "numbers"});
			std::array<std::string, 4> theTexts;
			std::array<un32, 2> theNumbers{0, 0};
			textArray(inElement, inElementPath, "texts", theTexts);
			numberArray(inElement, inElementPath, "numbers", theNumbers);
			// The members are set by position, with the fixture's four texts spread among them:
			// text 0, the address, texts 1 and 2, the two numbers, text 3. A change to the member
			// order of sxIPRange::discovery has to be followed here, since several neighbours
			// share a type and the compiler would not object.
			ioRange.itsDiscovery.push_back({theTexts[0], getAddress(inElement, inElementPath, "address"), theTexts[1],
			                                theTexts[2], theNumbers[0], theNumbers[1], theTexts[3]});
		});
		ioRange.itsTime = getNumber(inValue, inPath, "time", 0);
		flags(inValue, inPath, "flags", ioRange.itsFlags);
		ioRange.itsCustomFieldValues = customFieldValues(inValue, inPath);
		flags(inValue, inPath, "accessBits", ioRange.itsAccessBits);
		accessByUser(inValue, inPath, "accessBitsByUser", ioRange.itsAccessBitsByUser);
		ioRange.itsShowLastSeen = getFlag(inValue, inPath, "showLastSeen", false);
	}

	void readZoneNames(const Json::Value& inValue, const std::string& inPath, sxLoadingData& ioData) const
	{
		// The list sits under "ipam" in the fixture but goes to the loading data. The zone ID is
		// required, yet it is not compared with the zones of the DNS servers, so a name may be
		// given for a zone that no server of the fixture holds.
		forEach(inValue, "zoneNames", inPath, [&](const Json::Value& inElement, const std::string& inElementPath) {
			expectObject(inElement, inElementPath);
			expectKeys(inElement, inElementPath, {"zoneId", "texts", "flag"});
			require(inElement, inElementPath, "zoneId");
			sxZoneName theName;
			theName.itsZoneId = getNumber(inElement, inElementPath, "zoneId", 0, 0xFFFFFFFEu);
			textArray(inElement, inElementPath, "texts", theName.itsTexts);
			theName.itsFlag = getFlag(inElement, inElementPath, "flag", false);
			ioData.itsZoneNames.push_back(theName);
		});
	}

	sxCustomField readCustomField(const Json::Value& inValue, const std::string& inPath) const
	{
		expectObject(inValue, inPath);
		expectKeys(inValue, inPath,
		           {"id", "name", "fieldType", "flag", "mandatory", "readOnly", "default", "multiLine", "strictList",
		            "number", "text", "cloudTags", "listItems"});
		require(inValue, inPath, "id");
		require(inValue, inPath, "name");
		sxCustomField theField;
		theField.itsId = getNumber(inValue, inPath, "id", 0, 0xFFFFFFFEu);
		theField.itsName = getText(inValue, inPath, "name");
		theField.itsFieldType = getNumber(inValue, inPath, "fieldType", 0);
		theField.itsFlag = getFlag(inValue, inPath, "flag", false);
		theField.itsMandatory = getFlag(inValue, inPath, "mandatory", false);
		// A number although its neighbours are flags: true is refused here, and 1 is the kind of
		// value expected.
		theField.itsReadOnly = getNumber(inValue, inPath, "readOnly", 0);
		theField.itsDefault = getText(inValue, inPath, "default");
		theField.itsMultiLine = getFlag(inValue, inPath, "multiLine", false);
		theField.itsStrictList = getFlag(inValue, inPath, "strictList", false);
		theField.itsNumber = getNumber(inValue, inPath, "number", 0);
		theField.itsText = getText(inValue, inPath, "text");
		theField.itsCloudTags = numberedTexts(inValue, inPath, "cloudTags");
		theField.itsListItems = numberedTexts(inValue, inPath, "listItems");
		return theField;
	}

	// Forests hold sites and sites hold subnets, read by nested callbacks that each get the path
	// built so far, so a fault deep inside is shown as, for example,
	// "ad.forests[0].sites[1].subnets[2].texts".
	sxADForest readForest(const Json::Value& inValue, const std::string& inPath) const
	{
		expectObject(inValue, inPath);
		expectKeys(inValue, inPath, {"id", "texts", "flag", "sites"});
		require(inValue, inPath, "id");
		sxADForest theForest;
		theForest.itsId = getNumber(inValue, inPath, "id", 0, 0xFFFFFFFEu);
		textArray(inValue, inPath, "texts", theForest.itsTexts);
		theForest.itsFlag = getFlag(inValue, inPath, "flag", false);
		forEach(inValue, "sites", inPath, [&](const Json::Value& inSite, const std::string& inSitePath) {
			expectObject(inSite, inSitePath);
			expectKeys(inSite, inSitePath, {"id", "name", "description", "location", "subnets"});
			require(inSite, inSitePath, "id");
			sxADSite theSite;
			theSite.itsId = getNumber(inSite, inSitePath, "id", 0, 0xFFFFFFFEu);
			theSite.itsName = getText(inSite, inSitePath, "name");
			theSite.itsDescription = getText(inSite, inSitePath, "description");
			theSite.itsLocation = getText(inSite, inSitePath, "location");
			forEach(inSite, "subnets", inSitePath, [&](const Json::Value& inSubnet, const std::string& inSubnetPath) {
				expectObject(inSubnet, inSubnetPath);
				expectKeys(inSubnet, inSubnetPath, {"numbers", "texts"});
				sxADSubnet theSubnet;
				numberArray(inSubnet, inSubnetPath, "numbers", theSubnet.itsNumbers);
				textArray(inSubnet, inSubnetPath, "texts", theSubnet.itsTexts);
				theSite.itsSubnets.push_back(theSubnet);
			});
			// Moved, because a site brings its whole list of subnets; theSite is not used
			// afterwards.
			theForest.itsSites.push_back(std::move(theSite));
		});
		return theForest;
	}

	// Reads the top-level sections that go to the loading data: settings, custom fields, filters,
	// folders, the directory forests and the repository. The zone names of the same structure come
	// through readIPAM instead.
	void readLoading(const Json::Value& inRoot, sxLoadingData& outData) const
	{
		// Names the client does not know are allowed: the stand-in hands out what it is given.
		outData.itsSettings = pairs(inRoot, "", "settings");
		// Ascending by name. Names differ from one another, as the JSON parser rejects a key given
		// twice, so the values do not influence the order.
		std::sort(outData.itsSettings.begin(), outData.itsSettings.end());
		std::set<un32> theKinds;
		forEach(inRoot, "customFields", "", [&](const Json::Value& inValue, const std::string& inPath) {
			expectObject(inValue, inPath);
			expectKeys(inValue, inPath, {"objectType", "fields", "texts", "flag"});
			require(inValue, inPath, "objectType");
			sxCustomFields theKind;
			theKind.itsObjectType = getNumber(inValue, inPath, "objectType", 0, kMaxObjectType);
			// insert reports false in its second member when the value is there already. One entry
			// per object type is the rule because the fields are looked up by that type, as
			// checkDHCPReferences does; the fields of a second entry would be out of reach.
			if (!theKinds.insert(theKind.itsObjectType).second)
				refuse(member(inPath, "objectType"), "the object kind of another entry");
			// Made anew for each object type, so a field ID has to be unique within its type and
			// may return in another.
			std::set<un32> theIds;
			forEach(inValue, "fields", inPath, [&](const Json::Value& inField, const std::string& inFieldPath) {
				theKind.itsFields.push_back(readCustomField(inField, inFieldPath));
				if (!theIds.insert(theKind.itsFields.back().itsId).second)
					refuse(member(inFieldPath, "id"), "the ID of another field");
			});
			theKind.itsTexts = texts(inValue, inPath, "texts");
			theKind.itsFlag = getFlag(inValue, inPath, "flag", false);
			outData.itsCustomFields.push_back(std::move(theKind));
		});
		// Outside the callback, so that it lasts over the whole list and a filter is compared with
		// those before it.
		std::set<un32> theFilterIds;
		forEach(inRoot, "filters", "", [&](const Json::Value& inValue, const std::string& inPath) {
			expectObject(inValue, inPath);
			expectKeys(inValue, inPath, {"id", "flag", "filter"});
			require(inValue, inPath, "id");
			sxFilter theFilter{getNumber(inValue, inPath, "id", 0, 0xFFFFFFFEu), getFlag(inValue, inPath, "flag", false),
			                   getText(inValue, inPath, "filter")};
			if (!theFilterIds.insert(theFilter.itsId).second)
				refuse(member(inPath, "id"), "the ID of another filter");
			outData.itsFilters.push_back(theFilter);
		});
		std::set<un32> theFolderIds;
		forEach(inRoot, "folders", "", [&](const Json::Value& inValue, const std::string& inPath) {
			expectObject(inValue, inPath);
			expectKeys(inValue, inPath, {"id", "parentId", "objectType", "name", "members"});
			require(inValue, inPath, "id");
			require(inValue, inPath, "name");
			sxFolder theFolder;
			theFolder.itsId = getNumber(inValue, inPath, "id", 0, 0xFFFFFFFEu);
			// 0xFFFFFFFF, the default, marks a folder without a parent and is passed over in the
			// check below. A fixture may also write it out, since the number has no smaller
			// maximum here, unlike a folder's own ID.
			theFolder.itsParentId = getNumber(inValue, inPath, "parentId", 0xFFFFFFFFu);
			theFolder.itsObjectType = getNumber(inValue, inPath, "objectType", 0, kMaxObjectType);
			theFolder.itsName = getText(inValue, inPath, "name");
			forEach(inValue, "members", inPath, [&](const Json::Value& inElement, const std::string& inElementPath) {
				theFolder.itsMembers.push_back(number(inElement, inElementPath, 0xFFFFFFFEu));
			});
			if (!theFolderIds.insert(theFolder.itsId).second)
				refuse(member(inPath, "id"), "the ID of another folder");
			outData.itsFolders.push_back(std::move(theFolder));
		});
		// A pass of its own after the list is complete, so a folder may stand before its parent in
		// the fixture. With folders 1 (parent 2) and 2 (no parent), a test inside the first loop
		// would refuse folder 1, as 2 is not known at that moment.
		for (size_t i = 0; i < outData.itsFolders.size(); ++i)
			if (outData.itsFolders[i].itsParentId != 0xFFFFFFFFu && theFolderIds.count(outData.itsFolders[i].itsParentId) == 0)
				refuse(member(element("folders", static_cast<Json::ArrayIndex>(i)), "parentId"), "no folder has this ID");
		if (inRoot.isMember("ad"))
		{
			const Json::Value& theAD = inRoot["ad"];
			expectObject(theAD, "ad");
			expectKeys(theAD, "ad", {"forests"});
			forEach(theAD, "forests", "ad", [&](const Json::Value& inValue, const std::string& inPath) {
				outData.itsADForests.push_back(readForest(inValue, inPath));
			});
		}
		if (inRoot.isMember("repository"))
		{
			const Json::Value& theRepository = inRoot["repository"];
			expectObject(theRepository, "repository");
			expectKeys(theRepository, "repository", {"version", "components"});
			outData.itsRepository.itsVersion = getText(theRepository, "repository", "version");
			outData.itsRepository.itsComponents = texts(theRepository, "repository", "components");
		}
	}

	// ---- the DNS side

	qvIPv6 address(const Json::Value& inValue, const std::string& inPath) const
	{
		// set has to accept the text and isLegal the address that comes of it; text has refused
		// values that are no text before that. This is the common way in for addresses, and
		// getAddress and ipv4Address build on it.
		qvIPv6 theAddress;
		if (!theAddress.set(text(inValue, inPath)) || !theAddress.isLegal())
			refuse(inPath, "an IPv4 or IPv6 address expected");
		return theAddress;
	}
	std::vector<std::string> texts(const Json::Value& inObject, const std::string& inPath, const char* inKey) const
	{
		// Empty texts pass and the order is kept. A caller that needs more tests the result
		// itself, as readDNSContent does for view names.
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
		// Starts from 4 bytes and adds, for each pair, the two texts with one byte apiece for the
		// NUL that ends them. The single pair "a" and "bc" comes to 4 + 1 + 2 + 2 = 9, and an
		// empty list to 4. The result has to agree with how pairs are really sent, or the limit on
		// the statistics means nothing.
		size_t theSize = 4;
		for (const auto& [theKey, theValue] : inPairs)
			theSize += theKey.size() + theValue.size() + 2;
		return theSize;
	}

	// Reads what a DNS server holds. The views come first, because the view IDs and the zones are
	// checked against them, and the content moves into the data set last, once readZone no longer
	// needs it.
	void readDNSContent(const Json::Value& inValue, const std::string& inPath, sxDataSet& ioData) const
	{
		const un32 theServerId = getNumber(inValue, inPath, "id", 0, 0xFFFFFFFEu);
		sxDNSContent theContent;
		theContent.itsViews = texts(inValue, inPath, "views");
		// The search covers the names before position i and yields that position when it finds
		// nothing: for i = 2 it looks at 0 and 1. An empty name is refused because an empty view
		// text in a zone means the unnamed view.
		for (size_t i = 0; i < theContent.itsViews.size(); ++i)
			if (theContent.itsViews[i].empty() ||
			    std::find(theContent.itsViews.begin(), theContent.itsViews.begin() + static_cast<long>(i),
			              theContent.itsViews[i]) != theContent.itsViews.begin() + static_cast<long>(i))
				refuse(element(member(inPath, "views"), static_cast<Json::ArrayIndex>(i)),
				       "a view name, not empty and not given twice, expected");
		// Measured after reading, as the size depends on the whole set: 16384 bytes as sent still
		// pass, 16385 do not.
		theContent.itsStatistics = properties(inValue, inPath, "statistics");
		// The statistics reply is read packet by packet: it must fit into one.
		if (wireSize(theContent.itsStatistics) > sxDNSContent::kMaxStatisticsSize)
			refuse(member(inPath, "statistics"),
			       "at most " + std::to_string(sxDNSContent::kMaxStatisticsSize) + " bytes as sent expected");
		theContent.itsOptions = properties(inValue, inPath, "options");
		theContent.itsOptionsFlag = getFlag(inValue, inPath, "optionsFlag", true);
		theContent.itsNotifyFails = getFlag(inValue, inPath, "notifyFails", false);
		theContent.itsReloadFails = getFlag(inValue, inPath, "reloadFails", false);
		theContent.itsReconnectFails = getFlag(inValue, inPath, "reconnectFails", false);
		fixedArray(inValue, inPath, "newZoneFlags", theContent.itsNewZoneFlags,
		           [this](const Json::Value& inElement, const std::string& inElementPath) {
			           return flag(inElement, inElementPath);
		           });
		// 1000 is also the member's own initial value; the two should stay equal, so that servers
		// with and without a fixture entry start alike.
		theContent.itsModTime = getNumber(inValue, inPath, "modTime", 1000);
		theContent.itsLog = getText(inValue, inPath, "log");
		theContent.itsLogPageSize = getNumber(inValue, inPath, "logPageSize", 0);
		readServerRecord(inValue, inPath, theContent);
		// The zones of the servers share one list in the data set, and itsZonePaths and
		// itsZoneFromFile run parallel to it: entry i of each describes zone i. All three grow
		// together here, and checkDNSReferences depends on that to report a fault at the right
		// place. The server ID is set here because readZone gets the server's content but not its
		// ID.
		forEach(inValue, "zones", inPath, [&](const Json::Value& inElement, const std::string& inElementPath) {
			sxZone theZone = readZone(inElement, inElementPath, theContent);
			theZone.itsServerId = theServerId;
			ioData.itsZones.push_back(std::move(theZone));
			itsZonePaths.push_back(inElementPath);
			itsZoneFromFile.push_back(inElement.isMember("zoneFile"));
		});
		// Another server with the same ID would replace this content, but checkReferences refuses
		// such a fixture before the data set is handed out.
		ioData.itsDNSContent[theServerId] = std::move(theContent);
	}

	// Reads one zone with its records, which come either from the fixture or from a zone file.
	// inServer supplies the view names the zone may use, so its views must be complete. IDs are
	// tested for range here and for duplicates in checkDNSReferences.
	sxZone readZone(const Json::Value& inValue, const std::string& inPath, const sxDNSContent& inServer) const
	{
		expectObject(inValue, inPath);
		expectKeys(inValue, inPath,
		           {"id", "name", "view", "type", "category", "enabled", "flags", "locked", "options", "optionsFlag",
		            "reloadFails", "savedCategory", "saveErrors", "zoneFile", "firstRecordId", "records", "zoneScope", "replicationGroup",
		            "adIntegrated", "signed", "ksk", "zsk", "access", "customFieldValues"});
		require(inValue, inPath, "id");
		require(inValue, inPath, "name");
		sxZone theZone;
		theZone.itsId = getNumber(inValue, inPath, "id", 0, 0xFFFFFFFEu);
		theZone.itsName = getText(inValue, inPath, "name");
		// "example.com." passes; "example.com" lacks the dot, and "." alone is too short. The size
		// is tested first, which also keeps back() from being called on an empty text.
		if (theZone.itsName.size() < 2 || theZone.itsName.back() != '.')
			refuse(member(inPath, "name"), "an absolute zone name (ending in a dot) expected");
		// An empty view is the server's unnamed one and needs no entry in its list. Other names
		// have to match a view exactly, including case.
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
		// These are record IDs. The zone's records have not been read at this point, so
		// checkDNSReferences tests later that each one belongs to the zone.
		forEach(inValue, "locked", inPath, [&](const Json::Value& inElement, const std::string& inElementPath) {
			theZone.itsLockedIds.push_back(number(inElement, inElementPath, 0xFFFFFFFEu));
		});
		theZone.itsOptions = properties(inValue, inPath, "options");
		theZone.itsOptionsFlag = getFlag(inValue, inPath, "optionsFlag", true);
		theZone.itsReloadFails = getFlag(inValue, inPath, "reloadFails", false);
		theZone.itsSavedCategory = getNumber(inValue, inPath, "savedCategory", 0);
		theZone.itsSaveErrors = texts(inValue, inPath, "saveErrors");
		readZoneRecord(inValue, inPath, theZone);

		// The two sources exclude each other because their IDs come about differently: records in
		// the fixture bring their own, while those of a file are numbered from "firstRecordId".
		if (inValue.isMember("zoneFile") && inValue.isMember("records"))
			refuse(inPath, "zoneFile or records expected, not both");
		if (inValue.isMember("zoneFile"))
		{
			require(inValue, inPath, "firstRecordId");
			const un32 theFirst = getNumber(inValue, inPath, "firstRecordId", 0, 0xFFFFFFFEu);
			theZone.itsRecords = readZoneFile(inValue["zoneFile"], member(inPath, "zoneFile"), theZone.itsName);
			// Subtracting on the right avoids a sum that could wrap around in 32 bits. From
			// 0xFFFFFFFC there is room for 2 records, with the IDs 0xFFFFFFFC and 0xFFFFFFFD; a
			// third is refused. IDs thus stay below kNoID.
			if (theZone.itsRecords.size() > 0xFFFFFFFEu - theFirst)
				refuse(member(inPath, "firstRecordId"), "room for an ID per record expected");
			// Numbered in list order, and a default-TTL record stands first in that list. With
			// "firstRecordId": 100 and a default TTL in the file, that record gets 100 and the
			// first ordinary record 101; without one, the first ordinary record gets 100.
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

	// ID and type are compulsory; the other keys may be missing. The data stays the text that was
	// given and is not checked against the record type, and neither the owner name nor the TTL is
	// interpreted.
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
		// The name may hold no slash and may not begin with a dot, which rules out "../x" and
		// absolute paths: the file has to lie in the fixture's own directory.
		const std::string theName = text(inValue, inPath);
		if (theName.empty() || theName[0] == '.' || theName.find('/') != std::string::npos)
			refuse(inPath, "the name of a file beside the fixture expected");
		// Takes the directory from the fixture's path, slash included: "data/a.json" with "b.zone"
		// gives "data/b.zone". When the fixture's path has no slash, the zone file is looked for
		// in the working directory too.
		const size_t theSlash = itsFileName.rfind('/');
		const std::string thePath =
		    theSlash == std::string::npos ? theName : itsFileName.substr(0, theSlash + 1) + theName;
		std::ifstream theFile(thePath, std::ios::binary);
		if (!theFile)
			refuse(inPath, "the zone file \"" + thePath + "\" cannot be read");
		// Jumping to the end makes tellg give the size before a byte is read. If it fails it gives
		// -1, which as an unsigned 64-bit number is larger than the limit, so that case is refused
		// as well.
		theFile.seekg(0, std::ios::end);
		if (static_cast<un64>(theFile.tellg()) > kMaxZoneFileSize)
			refuse(inPath, "a zone file of at most 256 MiB expected");
		// The parser reads on from wherever the stream stands, so without this it would find the
		// end of the file and give no records.
		theFile.seekg(0, std::ios::beg);
		std::vector<sxRecord> theRecords;
		try
		{
			qvMasterFileParser theParser(&theFile, theName, inZone, true, true);
			theParser.itsCommentRecords = false;
			theParser.itsEmptyLineRecords = false;
			// One record serves the whole loop: getNextRecord fills its members by reference and
			// push_back stores a copy. itsId is not among them and stays kNoID until readZone
			// numbers the records.
			sxRecord theRecord;
			qvResRecType theType = kUnknownRecord;
			while (theParser.getNextRecord(theRecord.itsName, theRecord.itsTTL, theType, theRecord.itsData,
			                               theRecord.itsComment, theRecord.itsAging, theRecord.itsEnabled))
			{
				// Tested before a record is added, so exactly kMaxZoneRecords pass and the next
				// one is refused. The exception starts inside the try block and leaves through the
				// rethrow below.
				if (theRecords.size() >= kMaxZoneRecords)
					refuse(inPath, "at most " + std::to_string(kMaxZoneRecords) + " records expected");
				theRecord.itsType = static_cast<un16>(theType);
				theRecords.push_back(theRecord);
			}
			// The zone's default TTL travels as a record of its own, first.
			if (!theParser.defaultTTL().empty())
			{
				// Asked for after the loop, when the parser has gone through the file. The extra
				// record has a type and a TTL, while its name and data are empty; putting it at
				// the front moves the others up by one before they get their IDs.
				sxRecord theDefault;
				theDefault.itsType = kRecordTypeDefaultTTL;
				theDefault.itsTTL = theParser.defaultTTL();
				theRecords.insert(theRecords.begin(), theDefault);
			}
		}
		catch (const qvException& theException)
		{
			// Code 2049 is what refuse throws, and such an exception already names the key path,
			// so it goes on unchanged. An exception with another code comes from the parser and is
			// wrapped, with its text as the reason and the path of "zoneFile" in front.
			if (theException.code() == 2049)
				throw;
			refuse(inPath, theException.what());
		}
		return theRecords;
	}

	// Reads address ranges, zone names, devices, ping answers, the export and the scope monitors,
	// spread over three parts of the data set. It needs the users' names, since a range may give
	// access flags by user.
	void readIPAM(const Json::Value& inValue, const std::string& inPath, sxDataSet& ioData) const
	{
		expectObject(inValue, inPath);
		expectKeys(inValue, inPath, {"ranges", "zoneNames", "devices", "pingAnswers", "export", "scopeMonitors"});
		readZoneNames(inValue, inPath, ioData.itsLoading);
		readDevices(inValue, inPath, ioData.itsIPAM);
		forEach(inValue, "ranges", inPath, [&](const Json::Value& inElement, const std::string& inElementPath) {
			expectObject(inElement, inElementPath);
			expectKeys(inElement, inElementPath,
			           {"id", "first", "last", "numbers", "blocks", "rangeType", "rangeFlags", "number64", "flag5",
			            "utilization", "discovery", "time", "flags", "customFieldValues", "accessBits", "accessBitsByUser",
			            "showLastSeen"});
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
			readRangeRecord(inElement, inElementPath, theRange);
			ioData.itsIPRanges.push_back(theRange);
		});
	}

	// The devices in the device row's names, the addresses that answer a ping, the export text
	// and the scope monitors.
	void readDevices(const Json::Value& inValue, const std::string& inPath, sxIPAMData& ioData) const
	{
		// Together with the ID set below it finds duplicates: emplace and insert both report false
		// when the key is present. A device therefore shares neither its ID nor its address with
		// another one.
		std::map<qvIPv6, std::string> theAddresses;
		std::set<un32> theIds;
		forEach(inValue, "devices", inPath, [&](const Json::Value& inElement, const std::string& inElementPath) {
			expectObject(inElement, inElementPath);
			expectKeys(inElement, inElementPath,
			           {"id", "addr", "claimed", "dnsNames", "discoveryType", "lastSeen", "lastChecked", "macAddress",
			            "ptrStatus", "deviceName", "interfaceName", "deviceID", "interfaceID", "typeCode", "inUse",
			            "typeText", "aging", "state", "platform", "cloudDNSName", "publicAddress", "customValues"});
			require(inElement, inElementPath, "id");
			require(inElement, inElementPath, "addr");
			sxDevice theDevice;
			theDevice.itsId = getNumber(inElement, inElementPath, "id", 0, 0xFFFFFFFEu);
			if (!theIds.insert(theDevice.itsId).second)
				refuse(member(inElementPath, "id"), "the ID of another device");
			theDevice.itsAddress = address(inElement["addr"], member(inElementPath, "addr"));
			if (!theAddresses.emplace(theDevice.itsAddress, inElementPath).second)
				refuse(member(inElementPath, "addr"), "the address of another device");
			theDevice.itsClaimed = getFlag(inElement, inElementPath, "claimed", false);
			theDevice.itsDNSNames = texts(inElement, inElementPath, "dnsNames");
			theDevice.itsDiscoveryType = static_cast<un8>(getNumber(inElement, inElementPath, "discoveryType", 0, 0xFF));
			theDevice.itsLastSeen = getNumber(inElement, inElementPath, "lastSeen", 0);
			theDevice.itsLastChecked = getNumber(inElement, inElementPath, "lastChecked", 0);
			theDevice.itsMacAddress = getText(inElement, inElementPath, "macAddress");
			theDevice.itsPtrStatus = static_cast<un8>(getNumber(inElement, inElementPath, "ptrStatus", 0, 0xFF));
			theDevice.itsDeviceName = getText(inElement, inElementPath, "deviceName");
			theDevice.itsInterfaceName = getText(inElement, inElementPath, "interfaceName");
			// Without a key these two IDs are kNoID and not 0, because 0 is a number that an ID
			// can have.
			theDevice.itsDeviceId = getNumber(inElement, inElementPath, "deviceID", kNoID);
			theDevice.itsInterfaceId = getNumber(inElement, inElementPath, "interfaceID", kNoID);
			theDevice.itsTypeCode = getNumber(inElement, inElementPath, "typeCode", 0);
			theDevice.itsInUse = getFlag(inElement, inElementPath, "inUse", false);
			theDevice.itsTypeText = getText(inElement, inElementPath, "typeText");
			theDevice.itsAging = getNumber(inElement, inElementPath, "aging", 0);
			theDevice.itsState = getText(inElement, inElementPath, "state");
			theDevice.itsPlatform = getText(inElement, inElementPath, "platform");
			theDevice.itsCloudDNSName = getText(inElement, inElementPath, "cloudDNSName");
			theDevice.itsPublicAddress = getAddress(inElement, inElementPath, "publicAddress");
			theDevice.itsCustomValues = customFieldValues(inElement, inElementPath, "customValues");
			// Keeps the highest device ID met so far: devices 4, 9 and 2 leave 9, whatever their
			// order in the fixture.
			ioData.itsLastDeviceId = std::max(ioData.itsLastDeviceId, theDevice.itsId);
			ioData.itsDevices.push_back(std::move(theDevice));
		});
		// Devices are kept in ascending address order, whatever the order in the fixture. The
		// addresses are all different by now, so the result is definite although std::sort does
		// not preserve the order of equal elements. Code that adds devices elsewhere has to keep
		// to this order if it is to hold.
		std::sort(ioData.itsDevices.begin(), ioData.itsDevices.end(),
		          [](const sxDevice& inA, const sxDevice& inB) { return inA.itsAddress < inB.itsAddress; });
		// An address that answers a ping needs no device: the list is not compared with the
		// devices above.
		forEach(inValue, "pingAnswers", inPath, [&](const Json::Value& inElement, const std::string& inElementPath) {
			ioData.itsPingAnswers.insert(address(inElement, inElementPath));
		});
		// The presence of the key is kept apart from the text, because an export that is empty and
		// no export at all would otherwise look the same.
		ioData.itsHasExport = inValue.isMember("export");
		ioData.itsExport = getText(inValue, inPath, "export");
		forEach(inValue, "scopeMonitors", inPath, [&](const Json::Value& inElement, const std::string& inElementPath) {
			expectObject(inElement, inElementPath);
			expectKeys(inElement, inElementPath, {"id", "flags", "numbers", "texts"});
			require(inElement, inElementPath, "id");
			// A monitor is filed under the ID of the range it belongs to. Ranges are read after
			// this, so the match is made in checkIPAMReferences, and a monitor whose ID fits no
			// range stays without complaint.
			const un32 theId = getNumber(inElement, inElementPath, "id", 0, 0xFFFFFFFEu);
			sxScopeMonitor theMonitor;
			flags(inElement, inElementPath, "flags", theMonitor.itsFlags);
			numberArray(inElement, inElementPath, "numbers", theMonitor.itsNumbers);
			textArray(inElement, inElementPath, "texts", theMonitor.itsTexts);
			if (!ioData.itsScopeMonitors.emplace(theId, theMonitor).second)
				refuse(member(inElementPath, "id"), "the ID of another scope monitor");
		});
	}

	// A range that a scope monitor names shows the monitoring flag (the eighth after its record);
	// new server IDs continue above the highest DNS or DHCP server ID.
	void checkIPAMReferences(sxDataSet& ioData) const
	{
		// Overrules the fixture: a range whose "flags" give false in the eighth place still gets
		// true when a monitor names it. In the other direction nothing happens, so a true without
		// a monitor stands.
		for (sxIPRange& theRange : ioData.itsIPRanges)
			if (ioData.itsIPAM.itsScopeMonitors.count(theRange.itsId) != 0)
				theRange.itsFlags[7] = true;
		// The list of pointers lets one loop serve both vectors without copying them. DNS servers
		// 3 and 8 with DHCP server 5 leave 8, and the first new server of either kind gets 9.
		for (const std::vector<sxManagedServer>* theList : {&ioData.itsDNSServers, &ioData.itsDHCPServers})
			for (const sxManagedServer& theServer : *theList)
				ioData.itsLastServerId = std::max(ioData.itsLastServerId, theServer.itsId);
	}

	// The object's ID and type are required but not looked up, and the user's name is not compared
	// with the users either, so the history may tell of objects and people that the rest of the
	// fixture does not have.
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
		expectKeys(inValue, inPath, {"filtered", "columns", "rows"});
		outLog.itsFiltered = getFlag(inValue, inPath, "filtered", true);
		// Read before the rows, because their length is measured against it. Without "columns"
		// only empty rows would pass.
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
		// This also makes the access to the first member name below valid, as an empty object
		// would have none.
		if (inValue.size() != 1)
			refuse(inPath, "exactly one of u8, u16, u32, i32, bool, text, time and address expected");
		sxField theField;
		const std::string theKey = inValue.getMemberNames()[0];
		const std::string thePath = member(inPath, theKey);
		const Json::Value& theValue = inValue[theKey];
		if (theKey == "u8" || theKey == "u16" || theKey == "u32" || theKey == "time")
		{
			// A time uses the full 32-bit range like a u32 and differs in the kind alone. The
			// maximum below follows from the same key, so 256 is refused as a u8 and accepted as a
			// u16.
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
			// Negative numbers are kept in the unsigned member as their two's complement: -1
			// becomes 4294967295. The kind tells a reader of the field to turn it back.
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
			// Address is what remains, since expectKeys let through no other key. A further kind
			// added to that list without a branch of its own would be read as an address.
			theField.itsKind = sxField::field_address;
			theField.itsAddress = address(theValue, thePath);
		}
		return theField;
	}

	// Checks the IDs of zones, records, locked records and ranges once the servers have been read,
	// and raises the counters for new zones and records to the highest IDs found. itsZonePaths and
	// itsZoneFromFile supply the places for the refusals, by the position of the zone.
	void checkDNSReferences(sxDataSet& ioData) const
	{
		// A zone ID names one zone; the instances of a directory-integrated zone on several
		// servers share it.
		std::map<un32, std::vector<const sxZone*>> theZoneIds;
		std::set<un32> theRecordIds;
		for (size_t i = 0; i < ioData.itsZones.size(); ++i)
		{
			const sxZone& theZone = ioData.itsZones[i];
			const std::string& thePath = itsZonePaths[i];
			// Holds the earlier zones with this ID. The new one must agree with all of them: both
			// directory-integrated, same name, different server. Zone 5 named "example.com." may
			// thus stand on servers 1 and 2 when it is integrated on both, but not twice on server
			// 1, nor under another name.
			std::vector<const sxZone*>& theSharing = theZoneIds[theZone.itsId];
			for (const sxZone* const theOther : theSharing)
				if (!theZone.itsADIntegrated || !theOther->itsADIntegrated || theOther->itsName != theZone.itsName ||
				    theOther->itsServerId == theZone.itsServerId)
					refuse(member(thePath, "id"), "the ID of another zone");
			// The pointers stay valid because the list of zones neither grows nor shrinks during
			// this method.
			theSharing.push_back(&theZone);
			std::set<un32> theOwn;
			for (size_t j = 0; j < theZone.itsRecords.size(); ++j)
			{
				// Record IDs are unique over the whole fixture, so even two instances of one
				// shared zone need different ones. Records from a zone file have no place of their
				// own in the JSON text; their duplicates are reported at "firstRecordId", with the
				// ID in the reason.
				const un32 theId = theZone.itsRecords[j].itsId;
				if (!theRecordIds.insert(theId).second)
					refuse(itsZoneFromFile[i] ? member(thePath, "firstRecordId")
					                          : member(element(member(thePath, "records"), static_cast<Json::ArrayIndex>(j)), "id"),
					       "the ID of another record (" + std::to_string(theId) + ")");
				theOwn.insert(theId);
			}
			// theOwn holds the IDs of this zone alone, so a locked ID that belongs to a record of
			// another zone is refused.
			for (size_t j = 0; j < theZone.itsLockedIds.size(); ++j)
				if (theOwn.count(theZone.itsLockedIds[j]) == 0)
					refuse(element(member(thePath, "locked"), static_cast<Json::ArrayIndex>(j)),
					       "no record of the zone has this ID");
			ioData.itsLastZoneId = std::max(ioData.itsLastZoneId, theZone.itsId);
			// The set is sorted, so its last element is the highest ID so far. Fixtures without
			// records leave it empty, and there rbegin must not be dereferenced.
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
		// Shared by the faults and the XML answers, which keep an error in the same three values.
		expectObject(inError, inPath);
		expectKeys(inError, inPath, {"code", "message", "parameters"});
		require(inError, inPath, "code");
		outCode = static_cast<un16>(getNumber(inError, inPath, "code", 0, 0xFFFF));
		// Code 0 is what an XML answer with a document has, since readXMLAnswer leaves it at its
		// initial value, so an error may not use it.
		if (outCode == 0)
			refuse(member(inPath, "code"), "an error code from 1 expected");
		outMessage = getText(inError, inPath, "message");
		// The loop keeps the temporary list from pairs alive until it ends. Size is counted in
		// bytes, so a name outside ASCII has more than one and is refused; the map is keyed by a
		// single char.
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
		// Equal flags mean both keys or neither, and both cases are refused.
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
		// The document is parsed for the checks alone: the answer keeps the text exactly as the
		// fixture gave it. An XML fault is thereby found when the fixture is read and not when the
		// command is called.
		TiXmlDocument theDocument;
		theDocument.Parse(theAnswer.itsDocument.c_str());
		if (theDocument.Error())
			refuse(thePath, std::string("no XML document: ") + theDocument.ErrorDesc());
		// For a command "GetZone" the top element must be "GetZoneResponse". The sibling test is
		// needed because TinyXML accepts several top elements in one document and RootElement
		// gives just the first.
		const TiXmlElement* const theTop = theDocument.RootElement();
		if (!theTop || theTop->ValueStr() != inCommand + "Response" || theTop->NextSiblingElement())
			refuse(thePath, "one top element " + inCommand + "Response expected");
		return theAnswer;
	}

	void readXMLCommands(const Json::Value& inValue, const std::string& inPath, sxXMLCommands& outCommands) const
	{
		expectObject(inValue, inPath);
		expectKeys(inValue, inPath, {"session", "commands"});
		// A missing key gives the default token, while an empty one is refused. This stands before
		// the return below, so the token is set even when the section lists no commands.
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
			expectKeys(theValue, thePath, {"answer", "error", "argument", "cases", "expect"});
			sxXMLCommand theCommand;
			theCommand.itsExpect = getText(theValue, thePath, "expect");
			// Empty, whether missing or written so, means that the body is not compared, and there
			// is nothing to parse. Otherwise the expected body must be one element with the
			// command's own name, without the "Response" of the answers.
			if (!theCommand.itsExpect.empty())
			{
				TiXmlDocument theExpected;
				theExpected.Parse(theCommand.itsExpect.c_str());
				const TiXmlElement* const theTop = theExpected.RootElement();
				if (theExpected.Error() || !theTop || theTop->ValueStr() != theName || theTop->NextSiblingElement())
					refuse(member(thePath, "expect"), "one top element " + theName + " expected");
			}
			// The command's own answer is optional when it has cases: it then serves the argument
			// texts that no case holds. It has to be noted as a flag, because an answer member
			// exists either way and sxXMLCommand::find must know whether it was given.
			theCommand.itsHasAnswer = theValue.isMember("answer") || theValue.isMember("error");
			if (theCommand.itsHasAnswer)
				theCommand.itsAnswer = readXMLAnswer(theValue, thePath, theName);
			// The two keys depend on each other: the cases are chosen by the text of the element
			// that "argument" names.
			if (theValue.isMember("argument") != theValue.isMember("cases"))
				refuse(thePath, "both argument and cases, or neither, expected");
			// Without cases and without an answer, an entry makes sense only for a command that
			// one of the two handler classes takes care of; it can then still set the expected
			// body. For other names it would leave the command with nothing to answer, so it is
			// refused.
			if (theValue.isMember("cases"))
			{
				theCommand.itsArgument = getText(theValue, thePath, "argument");
				if (theCommand.itsArgument.empty())
					refuse(member(thePath, "argument"), "an element name expected");
				const std::string theCasesPath = member(thePath, "cases");
				const Json::Value& theCases = theValue["cases"];
				expectObject(theCases, theCasesPath);
				// The key of a case is the argument text it stands for, compared exactly. Each
				// case gives an answer or an error of its own, under the same rules as the command
				// itself.
				for (const std::string& theText : theCases.getMemberNames())
				{
					const std::string theCasePath = member(theCasesPath, theText);
					expectObject(theCases[theText], theCasePath);
					expectKeys(theCases[theText], theCasePath, {"answer", "error"});
					theCommand.itsCases[theText] = readXMLAnswer(theCases[theText], theCasePath, theName);
				}
			}
			else if (!theCommand.itsHasAnswer && !sxDataCommands::handles(theName) &&
			         !sxXMLChangeHandlers::changes(theName))
				refuse(thePath, "an answer, an error or cases expected");
			outCommands.itsCommands[theName] = std::move(theCommand);
		}
	}

	// ---- the DHCP side

	// The addresses of pools, exclusions and reservations travel as IPv4 addresses.
	qvIPv6 ipv4Address(const Json::Value& inValue, const std::string& inPath) const
	{
		const qvIPv6 theAddress = address(inValue, inPath);
		if (!theAddress.isIPv4())
			refuse(inPath, "an IPv4 address expected");
		return theAddress;
	}
	int64 getInt64(const Json::Value& inObject, const std::string& inPath, const char* inKey, int64 inDefault) const
	{
		// Needed beside getNumber because limits of a field may be negative or exceed 32 bits.
		// isInt64 is tested before asInt64, which would throw its own exception for a value
		// outside the range.
		if (!inObject.isMember(inKey))
			return inDefault;
		if (!inObject[inKey].isInt64())
			refuse(member(inPath, inKey), "a whole number from -9223372036854775808 to 9223372036854775807 expected");
		return inObject[inKey].asInt64();
	}
	// The type byte of a client identifier: generic, DUID, client-ID, MAC, circuit-ID or flex-ID.
	un8 clientIdType(const Json::Value& inObject, const std::string& inPath) const
	{
		// A missing key gives 80. The test by list follows the test by maximum, so 300 is refused
		// as out of range and 2 as not among the allowed values; both keep the cast exact.
		const un32 theType = getNumber(inObject, inPath, "clientIdType", 80, 0xFF);
		if (theType != 0 && theType != 1 && theType != 61 && theType != 80 && theType != 82 && theType != 100)
			refuse(member(inPath, "clientIdType"), "one of 0, 1, 61, 80, 82 and 100 expected");
		return static_cast<un8>(theType);
	}

	sxFieldValues fieldValues(const Json::Value& inObject, const std::string& inPath, const char* inKey) const
	{
		// The ID is a text and required; a missing value is the empty text. The order of the
		// fixture is kept and an ID may occur more than once, since nothing compares the entries.
		sxFieldValues theValues;
		forEach(inObject, inKey, inPath, [&](const Json::Value& inElement, const std::string& inElementPath) {
			expectObject(inElement, inElementPath);
			expectKeys(inElement, inElementPath, {"id", "value", "flag"});
			require(inElement, inElementPath, "id");
			theValues.push_back({getText(inElement, inElementPath, "id"), getText(inElement, inElementPath, "value"),
			                     getFlag(inElement, inElementPath, "flag", false)});
		});
		return theValues;
	}

	sxFieldDefs fieldDefs(const Json::Value& inObject, const std::string& inPath, const char* inKey) const
	{
		sxFieldDefs theDefs;
		forEach(inObject, inKey, inPath, [&](const Json::Value& inElement, const std::string& inElementPath) {
			expectObject(inElement, inElementPath);
			expectKeys(inElement, inElementPath,
			           {"type", "id", "label", "auxText1", "auxFlag", "mandatory", "default", "minimum", "maximum",
			            "arrayMinimum", "arrayMaximum", "textOption", "requireFQDN", "auxText2", "picklist"});
			require(inElement, inElementPath, "type");
			require(inElement, inElementPath, "id");
			sxFieldDef theDef;
			theDef.itsType = getNumber(inElement, inElementPath, "type", 0);
			theDef.itsId = getText(inElement, inElementPath, "id");
			theDef.itsLabel = getText(inElement, inElementPath, "label");
			theDef.itsAuxText1 = getText(inElement, inElementPath, "auxText1");
			theDef.itsAuxFlag = getFlag(inElement, inElementPath, "auxFlag", false);
			theDef.itsMandatory = getFlag(inElement, inElementPath, "mandatory", false);
			theDef.itsDefault = getText(inElement, inElementPath, "default");
			// The defaults of the four limits are read from theDef itself, so they are defined in
			// one place, the initial values of sxFieldDef. The call works because the argument is
			// evaluated before the result is assigned.
			theDef.itsMinimum = getInt64(inElement, inElementPath, "minimum", theDef.itsMinimum);
			theDef.itsMaximum = getInt64(inElement, inElementPath, "maximum", theDef.itsMaximum);
			theDef.itsArrayMinimum = getNumber(inElement, inElementPath, "arrayMinimum", theDef.itsArrayMinimum);
			theDef.itsArrayMaximum = getNumber(inElement, inElementPath, "arrayMaximum", theDef.itsArrayMaximum);
			theDef.itsTextOption = getFlag(inElement, inElementPath, "textOption", false);
			theDef.itsRequireFQDN = getFlag(inElement, inElementPath, "requireFQDN", false);
			theDef.itsAuxText2 = getText(inElement, inElementPath, "auxText2");
			theDef.itsPicklist = texts(inElement, inElementPath, "picklist");
			theDefs.push_back(std::move(theDef));
		});
		return theDefs;
	}

	// The options of a server, scope or reservation: "options", "optionsTag" and "singleOptions"
	// (value lists by decimal option number).
	void readOptions(const Json::Value& inObject, const std::string& inPath, sxOptionHolder& outHolder) const
	{
		// The holder is the part that servers, scopes and reservations share, which is why the one
		// method serves all three. Its callers list the three keys themselves.
		outHolder.itsOptions = fieldValues(inObject, inPath, "options");
		outHolder.itsOptionsTag = getNumber(inObject, inPath, "optionsTag", 0);
		if (!inObject.isMember("singleOptions"))
			return;
		const std::string thePath = member(inPath, "singleOptions");
		const Json::Value& theOptions = inObject["singleOptions"];
		expectObject(theOptions, thePath);
		for (const std::string& theKey : theOptions.getMemberNames())
		{
			un32 theNumber = 0;
			// Length and digits are tested before std::stoull, so it can neither throw nor
			// overflow: ten digits give at most 9999999999, which fits 64 bits. The last
			// comparison then brings the number down to 32 bits and refuses "4294967296".
			if (theKey.empty() || theKey.size() > 10 || theKey.find_first_not_of("0123456789") != std::string::npos ||
			    std::stoull(theKey) > 0xFFFFFFFFull)
				refuse(member(thePath, theKey), "a decimal option number expected");
			theNumber = static_cast<un32>(std::stoull(theKey));
			// "7" and "07" are different keys for the JSON parser but the same option number, so
			// its rejection of duplicate keys does not cover this case.
			if (outHolder.itsSingleOptions.count(theNumber) != 0)
				refuse(member(thePath, theKey), "an option number not given twice expected");
			// The object of options serves as the parent and the number as the key, so the values
			// are read as an ordinary list and a fault is shown under, for example,
			// "singleOptions.7[0]".
			outHolder.itsSingleOptions[theNumber] = fieldValues(theOptions, thePath, theKey.c_str());
		}
	}

	// No key is compulsory. The role and the two ports fall back to the initial values of
	// sxFailoverPeer, the texts to empty ones.
	sxFailoverPeer readFailoverPeer(const Json::Value& inValue, const std::string& inPath) const
	{
		expectObject(inValue, inPath);
		expectKeys(inValue, inPath, {"name", "role", "address", "port", "peerAddress", "peerPort", "values"});
		sxFailoverPeer thePeer;
		thePeer.itsName = getText(inValue, inPath, "name");
		thePeer.itsRole = getFlag(inValue, inPath, "role", thePeer.itsRole);
		thePeer.itsAddress = getText(inValue, inPath, "address");
		thePeer.itsPort = static_cast<un16>(getNumber(inValue, inPath, "port", thePeer.itsPort, 0xFFFF));
		thePeer.itsPeerAddress = getText(inValue, inPath, "peerAddress");
		thePeer.itsPeerPort = static_cast<un16>(getNumber(inValue, inPath, "peerPort", thePeer.itsPeerPort, 0xFFFF));
		fixedArray(inValue, inPath, "values", thePeer.itsValues,
		           [this](const Json::Value& inElement, const std::string& inElementPath) {
			           return number(inElement, inElementPath, std::numeric_limits<un32>::max());
		           });
		// The fourth of them travels as a u16.
		if (thePeer.itsValues[3] > 0xFFFF)
			refuse(element(member(inPath, "values"), 3), "a whole number from 0 to 65535 expected");
		return thePeer;
	}

	template <size_t N>
	void accessFlags(const Json::Value& inObject, const std::string& inPath, std::array<bool, N>& outFlags) const
	{
		// The flags come under "access"; without the key the object keeps the flags it was
		// initialised with. N differs by object, and a scope has nine, as many as are sent with
		// it.
		fixedArray(inObject, inPath, "access", outFlags,
		           [this](const Json::Value& inElement, const std::string& inElementPath) {
			           return flag(inElement, inElementPath);
		           });
	}

	// {"<user name>": [N flags], ...}: the flags of those users in place of the object's.
	template <size_t N>
	void accessByUser(const Json::Value& inObject, const std::string& inPath, const char* inKey,
	                  std::map<std::string, std::array<bool, N>>& outFlags) const
	{
		// The type of outFlags fixes N, so a user's flags have the same number as the object's own
		// and replace them as a whole; a list that gives fewer is refused and not completed from
		// the object's.
		if (!inObject.isMember(inKey))
			return;
		const std::string thePath = member(inPath, inKey);
		const Json::Value& theUsers = inObject[inKey];
		expectObject(theUsers, thePath);
		for (const std::string& theUser : theUsers.getMemberNames())
		{
			// The names can be checked at once because the users are read before servers and
			// ranges.
			if (itsUserNames.count(theUser) == 0)
				refuse(member(thePath, theUser), "no user has this name");
			// operator[] creates the entry, with flags that start as false, and fixedArray then
			// overwrites all N of them. The key is known to be present, as it comes from the
			// object's own list of names.
			std::array<bool, N>& theFlags = outFlags[theUser];
			fixedArray(theUsers, thePath, theUser.c_str(), theFlags,
			           [this](const Json::Value& inElement, const std::string& inElementPath) {
				           return flag(inElement, inElementPath);
			           });
		}
	}

	// Reads a DHCP server in full; readServerEntry has tested the object and the compulsory keys.
	// Scopes and what belongs to them go into flat lists of sxDHCPData and point back by ID, so
	// the server itself holds no list of them.
	void readDHCPServer(const Json::Value& inValue, const std::string& inPath, sxDHCPData& ioData) const
	{
		expectKeys(inValue, inPath,
		           {"id", "name", "address", "secondAddress", "texts", "port", "serverType", "serverSubType", "numbers",
		            "state", "flag", "access", "accessByUser", "customFieldValues", "failoverPeers", "optionDefinitions",
		            "propertyDefinitions", "scopePropertyDefinitions", "properties", "propertiesReload", "options",
		            "optionsTag", "singleOptions", "scopes"});
		sxDHCPServer theServer;
		theServer.itsId = getNumber(inValue, inPath, "id", 0, 0xFFFFFFFEu);
		theServer.itsName = getText(inValue, inPath, "name");
		theServer.itsAddress = getAddress(inValue, inPath, "address");
		theServer.itsSecondAddress = getAddress(inValue, inPath, "secondAddress");
		fixedArray(inValue, inPath, "texts", theServer.itsTexts,
		           [this](const Json::Value& inElement, const std::string& inElementPath) {
			           return text(inElement, inElementPath);
		           });
		theServer.itsPort = static_cast<un16>(getNumber(inValue, inPath, "port", 0, 0xFFFF));
		theServer.itsServerType = getNumber(inValue, inPath, "serverType", 0);
		theServer.itsServerSubType = getNumber(inValue, inPath, "serverSubType", 0);
		fixedArray(inValue, inPath, "numbers", theServer.itsNumbers,
		           [this](const Json::Value& inElement, const std::string& inElementPath) {
			           return number(inElement, inElementPath, std::numeric_limits<un32>::max());
		           });
		theServer.itsState = static_cast<un8>(getNumber(inValue, inPath, "state", 0, 0xFF));
		theServer.itsFlag = getFlag(inValue, inPath, "flag", false);
		accessFlags(inValue, inPath, theServer.itsAccess);
		accessByUser(inValue, inPath, "accessByUser", theServer.itsAccessByUser);
		theServer.itsCustomFields = customFieldValues(inValue, inPath);
		forEach(inValue, "failoverPeers", inPath, [&](const Json::Value& inElement, const std::string& inElementPath) {
			theServer.itsFailoverPeers.push_back(readFailoverPeer(inElement, inElementPath));
		});
		theServer.itsOptionDefinitions = fieldDefs(inValue, inPath, "optionDefinitions");
		theServer.itsPropertyDefinitions = fieldDefs(inValue, inPath, "propertyDefinitions");
		theServer.itsScopePropertyDefinitions = fieldDefs(inValue, inPath, "scopePropertyDefinitions");
		theServer.itsProperties = fieldValues(inValue, inPath, "properties");
		theServer.itsPropertiesReload = getFlag(inValue, inPath, "propertiesReload", false);
		readOptions(inValue, inPath, theServer);
		// Scopes come last because readScope copies the server's ID and address, which have to be
		// set by then. theServer moves into the list only after that.
		forEach(inValue, "scopes", inPath, [&](const Json::Value& inElement, const std::string& inElementPath) {
			readScope(inElement, inElementPath, theServer, ioData);
		});
		ioData.itsServers.push_back(std::move(theServer));
	}

	// Reads one scope and appends its pools, exclusions, reservations and leases to the lists of
	// the data set, tied to it by its ID. The scope's own members must be set before those parts
	// are read, since they copy from it.
	void readScope(const Json::Value& inValue, const std::string& inPath, const sxDHCPServer& inServer,
	               sxDHCPData& ioData) const
	{
		expectObject(inValue, inPath);
		expectKeys(inValue, inPath,
		           {"id", "rangeId", "from", "to", "name", "description", "enabled", "superscope", "poolSize",
		            "freeAddresses", "lastValue", "access", "accessByUser", "customFieldValues", "properties", "options",
		            "optionsTag",
		            "singleOptions", "pools", "exclusions", "reservations", "leases"});
		require(inValue, inPath, "id");
		require(inValue, inPath, "from");
		require(inValue, inPath, "to");
		sxScope theScope;
		theScope.itsId = getNumber(inValue, inPath, "id", 0, 0xFFFFFFFEu);
		// Without the key the scope names no address range. kNoID says so, and checkDHCPReferences
		// leaves it out when it looks for the highest range ID.
		theScope.itsRangeId = getNumber(inValue, inPath, "rangeId", kNoID);
		theScope.itsFrom = address(inValue["from"], member(inPath, "from"));
		theScope.itsTo = address(inValue["to"], member(inPath, "to"));
		// Equal ends pass, giving a scope of one address. IPv6 is accepted here, unlike in the
		// pools, exclusions and reservations below.
		if (theScope.itsFrom.isIPv4() != theScope.itsTo.isIPv4() || theScope.itsTo < theScope.itsFrom)
			refuse(member(inPath, "to"), "an address of the first's kind, not below it, expected");
		theScope.itsServerId = inServer.itsId;
		theScope.itsServerAddress = inServer.itsAddress;
		theScope.itsName = getText(inValue, inPath, "name");
		theScope.itsDescription = getText(inValue, inPath, "description");
		theScope.itsEnabled = getNumber(inValue, inPath, "enabled", 1);
		theScope.itsSuperscope = getText(inValue, inPath, "superscope");
		theScope.itsPoolSize = getNumber(inValue, inPath, "poolSize", 0);
		theScope.itsFreeAddresses = getNumber(inValue, inPath, "freeAddresses", 0);
		theScope.itsLastValue = getNumber(inValue, inPath, "lastValue", 0);
		accessFlags(inValue, inPath, theScope.itsAccess);
		accessByUser(inValue, inPath, "accessByUser", theScope.itsAccessByUser);
		theScope.itsCustomFields = customFieldValues(inValue, inPath);
		// The properties that are the scope's name and description give them; the texts are kept
		// there only.
		theScope.itsProperties = fieldValues(inValue, inPath, "properties");
		// A name or description can arrive twice, as the scope's own key and as a property. The
		// text ends up in the scope and the property stays in the list with an empty value, so its
		// flag and position survive. A name property "Lab" without a "name" key sets the scope's
		// name to "Lab"; with "name": "Office" beside it the two contradict each other and the
		// fixture is refused.
		for (size_t i = 0; i < theScope.itsProperties.size(); ++i)
		{
			sxFieldValue& theProperty = theScope.itsProperties[i];
			const bool theName = theProperty.itsId == kNameProperty;
			if (!theName && theProperty.itsId != kDescriptionProperty)
				continue;
			std::string& theText = theName ? theScope.itsName : theScope.itsDescription;
			// Asks for the key and not for a non-empty text: a scope that says "name": "" has
			// given a name, and a property with another text contradicts it.
			if (inValue.isMember(theName ? "name" : "description") && theText != theProperty.itsValue)
				refuse(element(member(inPath, "properties"), static_cast<Json::ArrayIndex>(i)),
				       std::string("the scope's ") + (theName ? "name" : "description") + " or none expected");
			theText = std::move(theProperty.itsValue);
			theProperty.itsValue.clear();
		}
		readOptions(inValue, inPath, theScope);

		forEach(inValue, "pools", inPath, [&](const Json::Value& inElement, const std::string& inElementPath) {
			expectObject(inElement, inElementPath);
			expectKeys(inElement, inElementPath, {"id", "start", "end", "texts"});
			require(inElement, inElementPath, "id");
			require(inElement, inElementPath, "start");
			require(inElement, inElementPath, "end");
			sxPool thePool;
			thePool.itsId = getNumber(inElement, inElementPath, "id", 0, 0xFFFFFFFEu);
			// The link to the scope. Neither the fixture nor this list repeats the pool's server;
			// it is reached through the scope.
			thePool.itsScopeId = theScope.itsId;
			thePool.itsStart = ipv4Address(inElement["start"], member(inElementPath, "start"));
			thePool.itsEnd = ipv4Address(inElement["end"], member(inElementPath, "end"));
			fixedArray(inElement, inElementPath, "texts", thePool.itsTexts,
			           [this](const Json::Value& inText, const std::string& inTextPath) { return text(inText, inTextPath); });
			ioData.itsPools.push_back(std::move(thePool));
		});
		forEach(inValue, "exclusions", inPath, [&](const Json::Value& inElement, const std::string& inElementPath) {
			expectObject(inElement, inElementPath);
			expectKeys(inElement, inElementPath, {"id", "start", "end"});
			require(inElement, inElementPath, "id");
			require(inElement, inElementPath, "start");
			require(inElement, inElementPath, "end");
			sxExclusion theExclusion;
			theExclusion.itsId = getNumber(inElement, inElementPath, "id", 0, 0xFFFFFFFEu);
			theExclusion.itsScopeId = theScope.itsId;
			theExclusion.itsStart = ipv4Address(inElement["start"], member(inElementPath, "start"));
			theExclusion.itsEnd = ipv4Address(inElement["end"], member(inElementPath, "end"));
			ioData.itsExclusions.push_back(theExclusion);
		});
		forEach(inValue, "reservations", inPath, [&](const Json::Value& inElement, const std::string& inElementPath) {
			ioData.itsReservations.push_back(readReservation(inElement, inElementPath, theScope));
		});
		forEach(inValue, "leases", inPath, [&](const Json::Value& inElement, const std::string& inElementPath) {
			expectObject(inElement, inElementPath);
			expectKeys(inElement, inElementPath, {"address", "name", "expiry", "texts", "clientIdType", "clientId"});
			require(inElement, inElementPath, "address");
			sxLease theLease;
			theLease.itsScopeId = theScope.itsId;
			theLease.itsAddress = address(inElement["address"], member(inElementPath, "address"));
			// A lease has five texts, two of which have keys of their own: the name at 0 and the
			// expiry at 2. The three from "texts" fill the gaps, so ["a", "b", "c"] goes to 1, 3
			// and 4. Without that key the three stay empty.
			theLease.itsTexts[0] = getText(inElement, inElementPath, "name");
			theLease.itsTexts[2] = getText(inElement, inElementPath, "expiry");
			std::array<std::string, 3> theOthers;
			fixedArray(inElement, inElementPath, "texts", theOthers,
			           [this](const Json::Value& inText, const std::string& inTextPath) { return text(inText, inTextPath); });
			theLease.itsTexts[1] = theOthers[0];
			theLease.itsTexts[3] = theOthers[1];
			theLease.itsTexts[4] = theOthers[2];
			theLease.itsClientIdType = clientIdType(inElement, inElementPath);
			theLease.itsClientId = getText(inElement, inElementPath, "clientId");
			ioData.itsLeases.push_back(std::move(theLease));
		});
		// Done last, since the callbacks above read the scope's ID and moving empties the object.
		// The path is added in the same step, so position i in itsScopePaths belongs to scope i.
		ioData.itsScopes.push_back(std::move(theScope));
		itsScopePaths.push_back(inPath);
	}

	// The server and scope IDs are copied from the scope and cannot be given in the fixture, so a
	// reservation agrees with its scope from the start.
	sxReservation readReservation(const Json::Value& inValue, const std::string& inPath, const sxScope& inScope) const
	{
		expectObject(inValue, inPath);
		expectKeys(inValue, inPath,
		           {"id", "number", "name", "clientIdType", "clientId", "addresses", "description", "protocol",
		            "ddnsHostName", "filename", "serverName", "nextServer", "options", "optionsTag", "singleOptions"});
		require(inValue, inPath, "id");
		sxReservation theReservation;
		theReservation.itsId = getNumber(inValue, inPath, "id", 0, 0xFFFFFFFEu);
		theReservation.itsServerId = inScope.itsServerId;
		theReservation.itsScopeId = inScope.itsId;
		theReservation.itsNumber = getNumber(inValue, inPath, "number", kNoID);
		theReservation.itsName = getText(inValue, inPath, "name");
		theReservation.itsClientIdType = clientIdType(inValue, inPath);
		theReservation.itsClientId = getText(inValue, inPath, "clientId");
		// The list may be empty or missing, in which case the reservation has no address. Each
		// address given has to be IPv4.
		forEach(inValue, "addresses", inPath, [&](const Json::Value& inElement, const std::string& inElementPath) {
			theReservation.itsAddresses.push_back(ipv4Address(inElement, inElementPath));
		});
		theReservation.itsDescription = getText(inValue, inPath, "description");
		theReservation.itsProtocol = getText(inValue, inPath, "protocol");
		theReservation.itsDDNSHostName = getText(inValue, inPath, "ddnsHostName");
		theReservation.itsFilename = getText(inValue, inPath, "filename");
		theReservation.itsServerName = getText(inValue, inPath, "serverName");
		theReservation.itsNextServer = getText(inValue, inPath, "nextServer");
		readOptions(inValue, inPath, theReservation);
		return theReservation;
	}

	// IDs given once per kind; custom-field values of servers name a custom field of DHCP servers; new IDs
	// continue above the highest (new range IDs also above the IPAM ranges').
	void checkDHCPReferences(sxDataSet& ioData) const
	{
		sxDHCPData& theDHCP = ioData.itsDHCP;
		// Stays empty when the fixture defines no custom fields for DHCP servers; a value on any
		// DHCP server is then refused.
		std::set<un32> theFieldIds;
		if (const sxCustomFields* theKind = ioData.itsLoading.findCustomFields(kObjectTypeDHCPServer))
			for (const sxCustomField& theField : theKind->itsFields)
				theFieldIds.insert(theField.itsId);
		// Each entry of "dhcpServers" became one server in the same order, so the position in the
		// list is also the index to show in the path.
		for (size_t i = 0; i < theDHCP.itsServers.size(); ++i)
		{
			const std::vector<sxCustomFieldValue>& theValues = theDHCP.itsServers[i].itsCustomFields;
			for (size_t j = 0; j < theValues.size(); ++j)
				if (theFieldIds.count(theValues[j].itsField) == 0)
					refuse(member(element(member(element("dhcpServers", static_cast<Json::ArrayIndex>(i)), "customFieldValues"),
					                      static_cast<Json::ArrayIndex>(j)),
					              "field"),
					       "no DHCP custom field has this ID");
		}
		std::set<un32> theScopeIds;
		for (size_t i = 0; i < theDHCP.itsScopes.size(); ++i)
		{
			const sxScope& theScope = theDHCP.itsScopes[i];
			if (!theScopeIds.insert(theScope.itsId).second)
				refuse(member(itsScopePaths[i], "id"), "the ID of another scope");
			theDHCP.itsLastScopeId = std::max(theDHCP.itsLastScopeId, theScope.itsId);
			// kNoID has to be left out: it is the highest 32-bit number, so it would become the
			// counter and the next increment would wrap around to 0.
			if (theScope.itsRangeId != kNoID)
				theDHCP.itsLastRangeId = std::max(theDHCP.itsLastRangeId, theScope.itsRangeId);
		}
		// Scopes and address ranges draw on the same range IDs. With a scope on range 12 and an
		// IPAM range 20 the counter ends at 20, so a new range cannot take the number of an
		// existing one.
		for (const sxIPRange& theRange : ioData.itsIPRanges)
			theDHCP.itsLastRangeId = std::max(theDHCP.itsLastRangeId, theRange.itsId);
		// The path of an element is found again by its position among its scope's elements.
		const auto theUnique = [this, &theDHCP](const auto& inList, const char* inKey, const char* inWhat, un32& outLast) {
			// Unique IDs are asked for over the whole list, across scopes, and the highest goes
			// into the counter that is passed in. The list is flat, while a path needs the
			// position within the scope, so the positions are counted per scope.
			std::set<un32> theIds;
			std::map<un32, Json::ArrayIndex> thePositions;
			for (const auto& theEntry : inList)
			{
				// Counts up from 0 for each scope and yields the number before the increase:
				// entries of the scopes 1, 1, 2 get the positions 0, 1, 0, which are their indexes
				// in the fixture's arrays.
				const Json::ArrayIndex thePosition = thePositions[theEntry.itsScopeId]++;
				if (!theIds.insert(theEntry.itsId).second)
				{
					// Done only for a refusal, so the linear search costs nothing in a good
					// fixture. It leads to the right scope because the scope IDs were found to be
					// unique above; the check of the scopes has to stay in front.
					size_t theScope = 0;
					while (theScope < theDHCP.itsScopes.size() && theDHCP.itsScopes[theScope].itsId != theEntry.itsScopeId)
						++theScope;
					refuse(member(element(member(itsScopePaths.at(theScope), inKey), thePosition), "id"),
					       std::string("the ID of another ") + inWhat);
				}
				outLast = std::max(outLast, theEntry.itsId);
			}
		};
		// Each kind has its own numbers, so a pool and an exclusion may share an ID. Leases are
		// not checked, as they carry none.
		theUnique(theDHCP.itsPools, "pools", "pool", theDHCP.itsLastPoolId);
		theUnique(theDHCP.itsExclusions, "exclusions", "exclusion", theDHCP.itsLastExclusionId);
		theUnique(theDHCP.itsReservations, "reservations", "reservation", theDHCP.itsLastReservationId);
	}

	void checkReferences(const sxDataSet& inData) const
	{
		// Kept for the whole method: the groups' members and the console sessions are looked up
		// among these user IDs.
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
		// Separate from the user IDs, so a group and a user may have the same number.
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
		// The pairs join each list with its key for the path. The set inside the loop starts
		// afresh, so a DNS server and a DHCP server may share an ID; the counter for new servers
		// nevertheless stays above both kinds.
		for (const auto& [theKey, theList] : {std::make_pair("dnsServers", &inData.itsDNSServers),
		                                       std::make_pair("dhcpServers", &inData.itsDHCPServers)})
		{
			std::set<un32> theServerIds;
			for (size_t i = 0; i < theList->size(); ++i)
				if (!theServerIds.insert((*theList)[i].itsId).second)
					refuse(member(element(theKey, static_cast<Json::ArrayIndex>(i)), "id"), "the ID of another server");
		}
	}

	// These three are references, so a Reader must not outlive the arguments of its constructor;
	// parse uses it as a temporary within one statement.
	const std::string& itsFileName;
	const std::map<std::string, un16>& itsRequestTypes;
	const std::map<un16, std::vector<std::string>>& itsPayloadFields;
	// The key path of each zone read, in data-set order, and whether its records came from a file.
	mutable std::vector<std::string> itsZonePaths;
	// Mutable so that the const read methods can add to it while they fill the data set.
	mutable std::vector<bool> itsZoneFromFile;
	// The key path of each DHCP scope read, in data-set order.
	mutable std::vector<std::string> itsScopePaths;
	// The names of the users read.
	std::set<std::string> itsUserNames;
};
}

namespace sxFixture
{
// Two codes separate the faults: 1793 for text that is not JSON, 2049 from Reader for JSON that is
// no proper fixture. inFileName serves the messages and also gives the directory in which zone
// files are looked for, so even for text from memory it decides where those are found.
sxDataSet parse(const std::string& inText, const std::string& inFileName,
                const std::map<std::string, un16>& inRequestTypes,
                const std::map<un16, std::vector<std::string>>& inPayloadFields)
{
	Json::CharReaderBuilder theBuilder;
	theBuilder["collectComments"] = false;
	// Without this JsonCpp would keep the last of two equal keys and drop the first in silence.
	// pairs and the readers of commands and users depend on keys being unique.
	theBuilder["rejectDupKeys"] = true;
	// Anything but white space or comments after the closing brace makes the parse fail, so a
	// fixture that was joined from two documents is not read halfway.
	theBuilder["failIfExtra"] = true;
	const std::unique_ptr<Json::CharReader> theReader(theBuilder.newCharReader());
	Json::Value theRoot;
	std::string theErrors;
	if (!theReader->parse(inText.data(), inText.data() + inText.size(), &theRoot, &theErrors))
		throw qvException(1793, "Fixture \"$f\" is no JSON: $r", 'f', inFileName, 'r', theErrors);
	return Reader(inFileName, inRequestTypes, inPayloadFields).read(theRoot);
}

sxDataSet load(const std::string& inPath, const std::map<std::string, un16>& inRequestTypes,
               const std::map<un16, std::vector<std::string>>& inPayloadFields)
{
	std::ifstream theFile(inPath, std::ios::binary);
	if (!theFile)
		throw qvException(2049, "Fixture \"$f\" cannot be read.", 'f', inPath);
	std::string theText;
	char theBuffer[65536];
	// The last read usually comes up short and fails, although it has delivered bytes, so gcount
	// is asked as well. A file of 100000 bytes gives 65536, then 34464 with a failed read, then 0,
	// which ends the loop.
	while (theFile.read(theBuffer, sizeof(theBuffer)) || theFile.gcount() > 0)
	{
		theText.append(theBuffer, static_cast<size_t>(theFile.gcount()));
		// Checked after each block, so an oversized file is given up at most 64 KiB past the limit
		// and is not first read to its end.
		if (theText.size() > kMaxFileSize)
			throw qvException(2049, "Fixture \"$f\" is larger than 16 MiB.", 'f', inPath);
	}
	return parse(theText, inPath, inRequestTypes, inPayloadFields);
}
}
