#include "sxFixture.h"

#include <json/json.h>

#include <fstream>
#include <initializer_list>
#include <limits>
#include <memory>
#include <set>
#include <sstream>

#include <tinyxml.h>

#include "messages/qvException.h"
#include "util/qvIPv6.h"

namespace
{
// The largest fixture file read.
constexpr size_t kMaxFileSize = 16u * 1024u * 1024u;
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
		expectKeys(inRoot, "", {"server", "users", "groups", "dnsServers", "dhcpServers", "faults", "xmlCommands"});
		if (inRoot.isMember("server"))
			readServer(inRoot["server"], "server", theData.itsServer);
		forEach(inRoot, "users", "", [&](const Json::Value& inValue, const std::string& inPath) {
			theData.itsUsers.push_back(readUser(inValue, inPath));
		});
		forEach(inRoot, "groups", "", [&](const Json::Value& inValue, const std::string& inPath) {
			theData.itsGroups.push_back(readGroup(inValue, inPath));
		});
		forEach(inRoot, "dnsServers", "", [&](const Json::Value& inValue, const std::string& inPath) {
			theData.itsDNSServers.push_back(readServerEntry(inValue, inPath));
		});
		forEach(inRoot, "dhcpServers", "", [&](const Json::Value& inValue, const std::string& inPath) {
			theData.itsDHCPServers.push_back(readServerEntry(inValue, inPath));
		});
		forEach(inRoot, "faults", "", [&](const Json::Value& inValue, const std::string& inPath) {
			theData.itsFaults.push_back(readFault(inValue, inPath));
		});
		if (inRoot.isMember("xmlCommands"))
			readXMLCommands(inRoot["xmlCommands"], "xmlCommands", theData.itsXMLCommands);
		checkReferences(theData);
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
		expectKeys(inValue, inPath, {"protocolVersion", "build", "initialState", "loginText", "loginFlag", "sessionNumbers"});
		outServer.itsProtocolVersion = static_cast<un16>(getNumber(inValue, inPath, "protocolVersion", 4128, 0xFFFF));
		outServer.itsBuild = getText(inValue, inPath, "build");
		outServer.itsInitialState = getFlag(inValue, inPath, "initialState", false);
		outServer.itsLoginText = getText(inValue, inPath, "loginText");
		outServer.itsLoginFlag = getFlag(inValue, inPath, "loginFlag", false);
		fixedArray(inValue, inPath, "sessionNumbers", outServer.itsSessionNumbers,
		           [this](const Json::Value& inElement, const std::string& inElementPath) {
			           return number(inElement, inElementPath, std::numeric_limits<un32>::max());
		           });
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

	sxManagedServer readServerEntry(const Json::Value& inValue, const std::string& inPath) const
	{
		expectObject(inValue, inPath);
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
