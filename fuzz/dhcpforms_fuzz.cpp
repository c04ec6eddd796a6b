// The argument forms of qvcmd's DHCP and IPAM commands, through the readers their handlers apply
// before anything is looked up on or sent to a server: the reservation, pool and exclusion forms of
// scope, addScope's subnet, server, title and custom fields, addDHCPServer's server, proxy, type and
// sign-on items, ipRanges' filters, the range word and items of addIPRange and modifyIPRange, the
// address and custom properties of addDevice and modifyDevice, the option and property items of
// scope and DHCPServer (on an option editor), and the words of scopes and removeScope through the
// command table's parser. The cache holds custom-field definitions of ranges, addresses and DHCP
// servers of every kind, so that the custom-field items are read as a connected client reads them.
// Only qvException may leave a reader; what a reader accepts must satisfy what it checked.
//
// Input: the form (one byte), then the command's argument text.
#include <algorithm>
#include <sstream>

#include "controllers/xwCustomFieldUtil.h"
#include "engine/xwConfiguration.h"
#include "engine/xwIPAMRange.h"
#include "messages/qvException.h"
#include "qvFlavour.h"
#include "qvFuzz.h"
#include "qvFuzzOptionEditor.h"
#include "skins/xwApplicationSkin.h"
#include "util/qvMessageReporter.h"
#include "util/qvStringParser.h"
#include "util/qvStringUtils.h"
#include "xwCmdlineParser.h"

namespace
{
typedef xwApplicationSkin skin;

vuzCustomField customField(un32 inID, un32 inObjectType, const std::string& inName, un32 inType, bool inMandatory,
                           un32 inReadOnly = 0)
{
	vuzCustomField theField;
	theField.fieldId = inID;
	theField.objectType = inObjectType;
	theField.name = inName;
	theField.fieldType = inType;
	theField.mandatory = inMandatory;
	theField.readOnly = inReadOnly;
	return theField;
}

// The definitions a connected client has cached, set once.
void cacheDefinitions()
{
	vuzCustomField theList = customField(105, objectType_range, "Zone kind", 0, false);
	theList.strictList = true;
	theList.listItems = {{0, "inside"}, {0, "outside"}, {0, "dmz"}};
	gConfig.setCustomFieldDefinition(
	    objectType_range, {customField(101, objectType_range, "Title", 0, false),
	                       customField(102, objectType_range, "Location", 0, false),
	                       customField(103, objectType_range, "VLAN", 3, false),
	                       customField(104, objectType_range, "Gateway", 2, false), theList,
	                       customField(106, objectType_range, "Audited", 1, false),
	                       customField(107, objectType_range, "Owner", 0, false, 1)});
	gConfig.setCustomFieldDefinition(objectType_ipAddress,
	                                 {customField(201, objectType_ipAddress, "Name", 0, false),
	                                  customField(202, objectType_ipAddress, "Rack", 3, false),
	                                  customField(203, objectType_ipAddress, "Switch", 2, false)});
	gConfig.setCustomFieldDefinition(objectType_dhcpServer,
	                                 {customField(301, objectType_dhcpServer, "Site", 0, true),
	                                  customField(302, objectType_dhcpServer, "Backup", 1, false)});
}

// Runs a reader: only qvException may leave it; whether it returned.
template <class Call>
bool readerReturns(Call inCall, const std::string& inLine)
{
	try
	{
		inCall();
		return true;
	}
	catch (const qvException& inError)
	{
		QV_FUZZ_CHECK(inError.code() != 0, inLine + " -> " + inError.what());
	}
	catch (const std::exception& inError)
	{
		qvFuzzFailed(__FILE__, __LINE__, "only qvException", inLine + " -> " + inError.what());
	}
	return false;
}

bool isNormalMAC(const std::string& inMAC)
{
	std::string theAgain;
	return qvStringParser::getNormalizedMACAddress(inMAC, theAgain) && theAgain == inMAC;
}

// What the range items' reader checks: every custom value of the kind is a field of the kind with
// a legal value, no mandatory one empty.
void checkCustomValues(un32 inObjectType, const std::vector<vuzCustomFieldValue>& inValues,
                       const std::string& inLine)
{
	std::vector<vuzCustomField> theDefinitions;
	gConfig.getCustomFieldDefinition(inObjectType, theDefinitions);
	for (const vuzCustomFieldValue& theValue : inValues)
		QV_FUZZ_CHECK(xwCustomFieldUtil::findDef(theValue.fieldId, theDefinitions) != nullptr, inLine);
	std::vector<xwCustomFieldUtil::fieldEntry> theEntries;
	xwCustomFieldUtil::muxCustomFields(inObjectType, inValues, theEntries);
	for (const xwCustomFieldUtil::fieldEntry& theEntry : theEntries)
		if (!theEntry.value.empty())
			QV_FUZZ_CHECK(xwCustomFieldUtil::isLegalValue(&theEntry, theEntry.value),
			              inLine + " field " + theEntry.name + " = " + theEntry.value);
	QV_FUZZ_CHECK(!xwCustomFieldUtil::hasEmptyMandatoryFields(theEntries), inLine);
}

// What the command table's parser checks of the custom values it took: fields of the kind, none
// read-only, a list-bound text one of its items, with inMandatory no mandatory field left out. (The
// kinds of the values are the central server's to check.)
void checkParsedCustomValues(un32 inObjectType, const std::vector<vuzCustomFieldValue>& inValues, bool inMandatory,
                             const std::string& inLine)
{
	std::vector<vuzCustomField> theDefinitions;
	gConfig.getCustomFieldDefinition(inObjectType, theDefinitions);
	for (const vuzCustomFieldValue& theValue : inValues)
	{
		const vuzCustomField* const theDefinition = xwCustomFieldUtil::findDef(theValue.fieldId, theDefinitions);
		QV_FUZZ_CHECK(theDefinition != nullptr && theDefinition->readOnly == 0, inLine);
		if (theDefinition->fieldType == 0 && theDefinition->strictList)
		{
			bool theListed = false;
			for (const vuzCustomFieldListItem& theItem : theDefinition->listItems)
				theListed = theListed || qvStringUtils::lowercase(theItem.text1) == qvStringUtils::lowercase(theValue.value);
			QV_FUZZ_CHECK(theListed, inLine + " field " + theDefinition->name + " = " + theValue.value);
		}
	}
	if (inMandatory)
		for (const vuzCustomField& theDefinition : theDefinitions)
			if (theDefinition.mandatory)
				QV_FUZZ_CHECK(std::any_of(inValues.begin(), inValues.end(),
				                          [&theDefinition](const vuzCustomFieldValue& inValue) {
					                          return inValue.fieldId == theDefinition.fieldId;
				                          }),
				              inLine + " field " + theDefinition.name);
}

void readReservation(const std::string& inLine)
{
	std::istringstream theStream(inLine);
	skin::reservationArguments theArguments;
	bool theAccepted = false;
	if (!readerReturns([&] { theAccepted = skin::readReservationArguments(theStream, theArguments); }, inLine) ||
	    !theAccepted)
		return;
	QV_FUZZ_CHECK(isNormalMAC(theArguments.mac), inLine + " -> " + theArguments.mac);
	QV_FUZZ_CHECK(theArguments.type == qvStringUtils::uppercase(theArguments.type), inLine);
}

void readScopeRange(const std::string& inLine, bool inPeer)
{
	std::istringstream theStream(inLine);
	skin::scopeRangeArguments theArguments;
	if (!readerReturns([&] { skin::readScopeRangeArguments(theStream, inPeer, theArguments); }, inLine))
		return;
	QV_FUZZ_CHECK(inPeer || theArguments.peer.empty(), inLine);
}

void readAddScope(const std::string& inLine)
{
	std::istringstream theStream(inLine);
	skin::addScopeArguments theArguments;
	if (!readerReturns([&] { skin::readAddScopeArguments(theStream, theArguments); }, inLine))
		return;
	QV_FUZZ_CHECK(theArguments.maskLength >= 96 && theArguments.maskLength <= 128, inLine);
	QV_FUZZ_CHECK(theArguments.first.isIPv4(), inLine);
	// The first address of its block.
	const un32 theHostBits = 128u - theArguments.maskLength;
	const un32 theHostMask = theHostBits >= 32 ? 0xFFFFFFFFu : (1u << theHostBits) - 1u;
	QV_FUZZ_CHECK((theArguments.first.asIPAddress().asNumber() & theHostMask) == 0, inLine);
	QV_FUZZ_CHECK(!theArguments.server.empty(), inLine);
	checkParsedCustomValues(objectType_range, theArguments.customFields, false, inLine);
	QV_FUZZ_CHECK(!xwCustomFieldUtil::hasEmptyMandatoryFields(theArguments.entries), inLine);
}

void readAddDHCPServer(const std::string& inLine)
{
	std::istringstream theStream(inLine);
	skin::dhcpServerArguments theArguments;
	if (!readerReturns([&] { skin::readAddDHCPServerArguments(theStream, theArguments); }, inLine))
		return;
	QV_FUZZ_CHECK(!theArguments.name.empty(), inLine);
	QV_FUZZ_CHECK(theArguments.serverType == voskDHCPServerType_microsoft ||
	                  theArguments.serverType == voskDHCPServerType_isc ||
	                  theArguments.serverType == voskDHCPServerType_cisco,
	              inLine);
	if (theArguments.serverType == voskDHCPServerType_isc)
		QV_FUZZ_CHECK(theArguments.proxy.empty(), inLine);
	if (theArguments.serverType == voskDHCPServerType_cisco)
		QV_FUZZ_CHECK(!theArguments.user.empty() && !theArguments.password.empty(), inLine);
	else
		QV_FUZZ_CHECK(theArguments.user.empty() && theArguments.password.empty(), inLine);
	checkParsedCustomValues(objectType_dhcpServer, theArguments.customFields, true, inLine);
}

void readRangeFilters(const std::string& inLine)
{
	std::istringstream theStream(inLine);
	std::vector<skin::rangeFilter> theFilters;
	bool theDetailed = false;
	bool theFromTo = false;
	bool theAccepted = false;
	if (!readerReturns([&] { theAccepted = skin::readIPRangeFilters(theStream, theFilters, theDetailed, theFromTo); },
	                   inLine) ||
	    !theAccepted)
		return;
	QV_FUZZ_CHECK(theFilters.size() <= inLine.size(), inLine);
	for (const skin::rangeFilter& theFilter : theFilters)
	{
		QV_FUZZ_CHECK(theFilter.itsLabel.find(':') == std::string::npos, inLine);
		QV_FUZZ_CHECK(theFilter.itsValue.find(']') == std::string::npos, inLine);
		for (const std::string* const theText : {&theFilter.itsLabel, &theFilter.itsValue})
			QV_FUZZ_CHECK(theText->empty() || (theText->back() != ' ' && theText->back() != '\t'), inLine);
	}
}

void readIPRange(const std::string& inLine)
{
	// The range word as the handler reads it, then its items on a range of those bounds.
	std::istringstream theStream(inLine);
	std::string theWord;
	if (!xwCmdlineParser::readWord(theStream, theWord) || theWord.empty())
		return;
	qvIPv6 theFrom;
	qvIPv6 theTo;
	xwIPAMRange theRange(static_cast<ipamRangeType>(0));
	if (qvStringParser::parseIPRange(theWord, theFrom, theTo))
	{
		QV_FUZZ_CHECK(theFrom <= theTo, inLine);
		theRange.setFromTo(theFrom, theTo);
	}
	// The range as the handler hands it over: an IPv6 one is no subnet and assigns nothing.
	if (!theRange.isIPv4())
		theRange.autoAssign = theRange.subnet = false;
	std::string theComment;
	bool theAccepted = false;
	if (!readerReturns([&] { theAccepted = skin::readIPRangeItems(theStream, theRange, theComment); }, inLine) ||
	    !theAccepted)
		return;
	checkCustomValues(objectType_range, theRange.itsCustomFields, inLine);
	if (!theRange.isIPv4())
		QV_FUZZ_CHECK(!theRange.subnet && !theRange.autoAssign, inLine);
}

void readDevice(const std::string& inLine)
{
	std::istringstream theStream(inLine);
	qvIPv6 theAddress;
	std::vector<vuzCustomFieldValue> theValues;
	bool theAccepted = false;
	if (!readerReturns([&] { theAccepted = skin::parseDeviceParameters(theStream, theAddress, theValues); }, inLine) ||
	    !theAccepted)
		return;
	QV_FUZZ_CHECK(theAddress.isLegal() && !theValues.empty(), inLine);
	std::vector<vuzCustomField> theDefinitions;
	gConfig.getCustomFieldDefinition(objectType_ipAddress, theDefinitions);
	for (const vuzCustomFieldValue& theValue : theValues)
		QV_FUZZ_CHECK(xwCustomFieldUtil::findDef(theValue.fieldId, theDefinitions) != nullptr, inLine);
}

void readOptionItem(const std::string& inLine)
{
	optioneditor::editor theEditor({optioneditor::valueList()}, optioneditor::someDefinitions());
	std::istringstream theStream(inLine);
	std::string theComment;
	readerReturns([&] { theEditor.itsView.setOptionItem(theStream, theComment); }, inLine);
}

void readPropertyItems(const std::string& inLine)
{
	optioneditor::propertyEditor theEditor({optioneditor::valueList()}, optioneditor::someDefinitions());
	optioneditor::propertyEditor theCustom({optioneditor::valueList()}, optioneditor::definitionsOf("::12"));
	std::istringstream theStream(inLine);
	std::string theComment;
	bool theAccepted = false;
	if (!readerReturns([&] { theAccepted = theEditor.itsView.setPropertyItems(theStream, &theCustom.itsView, theComment); },
	                   inLine) ||
	    !theAccepted)
		return;
	QV_FUZZ_CHECK(theStream.peek() == std::char_traits<char>::eof(), inLine);
}

// The words of scopes and removeScope through the command table's parser.
void readScopeWords(const std::string& inLine)
{
	xwCmdlineParser::argVector theWords;
	if (readerReturns([&] { xwCmdlineParser::parse(inLine, 0, 3, theWords); }, inLine))
	{
		xwCmdlineParser::extractOption("-s", theWords);
		xwCmdlineParser::extractOption("-d", theWords);
		QV_FUZZ_CHECK(theWords.size() <= 3, inLine);
	}
	xwCmdlineParser::argVector theArgs;
	xwCmdlineParser::itemMap theItems;
	if (!readerReturns([&] { xwCmdlineParser::parse(inLine, 1, 1, "|server,sc", theArgs, theItems); }, inLine))
		return;
	QV_FUZZ_CHECK(theArgs.size() == 1, inLine);
	for (const auto& theItem : theItems)
		QV_FUZZ_CHECK(theItem.first == "server" || theItem.first == "sc", inLine);
	readerReturns(
	    [&] {
		    const qvIPAddress theAddress = xwCmdlineParser::argAsIPv4(theArgs[0]);
		    qvIPv6 theAgain;
		    QV_FUZZ_CHECK(theAgain.set(theAddress.dottedFormat()) && theAgain.isIPv4(), inLine);
	    },
	    inLine);
}

void (*const kForms[])(const std::string&) = {
    readReservation,
    [](const std::string& inLine) { readScopeRange(inLine, false); },
    [](const std::string& inLine) { readScopeRange(inLine, true); },
    readAddScope,
    readAddDHCPServer,
    readRangeFilters,
    readIPRange,
    readDevice,
    readOptionItem,
    readPropertyItems,
    readScopeWords,
};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
	qvFuzzSetUp();
	static const bool sSetUp = (qvSetLibraryFlavour(qvLibraryFlavour::client), cacheDefinitions(), true);
	(void)sSetUp;

	qvFuzzData theData(inData, inSize);
	const un32 theForm = theData.takeIndex(sizeof kForms / sizeof kForms[0]);
	// A command's arguments are what the loop reads into its buffer: one line, up to a byte 0.
	std::string theLine = theData.takeRest();
	theLine.resize(std::min(theLine.find_first_of(std::string("\n\0", 2)), theLine.size()));
	if (theLine.size() >= xwApplicationSkin::kLineBufferSize)
		theLine.resize(xwApplicationSkin::kLineBufferSize - 1);
	kForms[theForm](theLine);

	// The readers' messages are dropped, so that they do not pile up from input to input.
	qvMessageReporter::messageLevel theLevel;
	qvMessage theMessage;
	while (qvMessageReporter::getFirstMessage(theLevel, theMessage))
	{
	}
	return 0;
}
