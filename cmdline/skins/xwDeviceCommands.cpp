// The device and host commands of qvcmd: listHosts prints the addresses of one IP range that carry
// a host name or a custom property; addDevice, modifyDevice and removeDevice send one IPAM device
// request each.
#include <iostream>
#include <string>
#include <vector>

#include "controllers/qvDialogManager.h"
#include "controllers/xwApplication.h"
#include "controllers/xwCustomFieldUtil.h"
#include "controllers/xwIPAMRangeListWindow.h"
#include "engine/xwConfiguration.h"
#include "engine/xwIPAMRange.h"
#include "engine/xwThreadLauncher.h"
#include "messages/qvMessage.h"
#include "netrequests/vuzNReqIPAMAddDevice.h"
#include "netrequests/vuzNReqIPAMGetDeviceList.h"
#include "netrequests/vuzNReqIPAMGetRangeBlocks.h"
#include "netrequests/vuzNReqIPAMModifyDevice.h"
#include "netrequests/vuzNReqIPAMRemoveDevice.h"
#include "skins/xwApplicationSkin.h"
#include "threads/xwCommandThread.h"
#include "util/qvMessageReporter.h"
#include "util/qvStringUtils.h"
#include "xwCmdlineParser.h"

namespace
{
constexpr const char* kDeviceProgressText = "Loading custom properties";
// Above this many addresses listHosts asks before it loads a range.
constexpr un32 kLargeRangeAddresses = 4095;
// Two less than kNameColumn, so a cut list of names still leaves two blanks before the next
// column.
constexpr size_t kHostNamesLength = 28;
constexpr int kAddressColumn = 17;
constexpr int kLastSeenColumn = 33;
constexpr int kNameColumn = 30;
constexpr int kFieldColumn = 20;

// Runs a device request on a command thread of its own (the request stays the caller's) and waits;
// whether the thread succeeded.
bool runDeviceRequest(qvNetRequest& ioRequest)
{
	// Callers pass the address of a request on their own stack; waiting here keeps that object
	// alive for as long as the thread uses it.
	return xwApplicationSkin::startAndWaitForThread(new xwCommandThread(&ioRequest, false, false, std::string(), 0),
	                                         qvMessage(kDeviceProgressText), gApp, xwThreadLauncher::flags_window);
}

// The address word: false (reported) when it is missing or no legal address.
bool readDeviceAddress(std::istream& inStream, qvIPv6& outAddress)
{
	std::string theWord;
	// Three failures are told apart: a word that cannot be read, a word that is empty, and a word
	// that is no legal address. Each has its own message, and the last one shows the typed word.
	if (!xwCmdlineParser::readWord(inStream, theWord))
		return xwCmdlineParser::reportFailure(qvMessage(xwCmdlineParser::kIncorrectArgumentText));
	if (theWord.empty())
		return xwCmdlineParser::reportFailure(qvMessage(xwCmdlineParser::kMissingArgumentText));
	// Parsing alone is not enough: a text can be accepted by set() and still give an address that
	// isLegal() refuses.
	if (!outAddress.set(theWord) || !outAddress.isLegal())
		return xwCmdlineParser::reportFailure(qvMessage(xwCmdlineParser::kIllegalAddressText, 'i', theWord));
	return true;
}
}

// ---- the host list

xwApplicationSkin::OutputHosts::OutputHosts(std::vector<xwIPAMRangeListInterface::entry>* outEntries)
    : itsEntries(outEntries)
{
}

// Appends a copy to the caller's vector. doCmdListHosts hands this collector to the device list
// request, and the vector has to outlive it.
void xwApplicationSkin::OutputHosts::addIPAMEntry(const entry& inEntry)
{
	itsEntries->push_back(inEntry);
}

xwApplicationSkin::hostTable::hostTable(bool inDetailed, const qvDate& inToday)
    : itsDetailed(inDetailed), itsToday(inToday)
{
	// Read once for the whole table, so the header and all rows work from the same definitions
	// even if the configuration changes while printing.
	gConfig.getCustomFieldDefinition(objectType_ipAddress, itsDefinitions);
}

// The columns must stay in the order and widths that printRow uses: address, last seen if
// detailed, name, then one column for each custom property.
void xwApplicationSkin::hostTable::printHeader(std::ostream& outStream) const
{
	outStream << '\n';
	leftAlignString(outStream, "Address:", kAddressColumn, false);
	if (itsDetailed)
		leftAlignString(outStream, "Last Seen:", kLastSeenColumn, false);
	leftAlignString(outStream, "Name:", kNameColumn, false);
	for (const vuzCustomField& theDefinition : itsDefinitions)
		leftAlignString(outStream, theDefinition.name + ":", kFieldColumn, false);
	outStream << "\n\n";
}

std::string xwApplicationSkin::hostTable::lastSeenText(const xwIPAMRangeListInterface::entry& inEntry) const
{
	const qvDate theSeen = inEntry.lastSeen.getDate();
	// The first day of Unix time stands for "never seen". Only the day is compared, so the time of
	// day makes no difference.
	if (theSeen.daysSince1900() == qvDate(1, 1, 1970).daysSince1900())
		return "*Never*";
	const std::string theKind = xwIPAMRangeListWindow::discoveryKindText(inEntry.discoveryType);
	// An address seen on the day given to the constructor shows "Today at" and the time; any other
	// shows date and time. The kind of discovery follows after a blank, unless its text is empty.
	std::string theText = theSeen.daysSince1900() == itsToday.daysSince1900()
	                          ? "Today at " + inEntry.lastSeen.getTime().asString(":", true, true)
	                          : inEntry.lastSeen.asString(static_cast<qvDate::dateFormat>(0), true, false, true);
	if (!theKind.empty())
		theText += " " + theKind;
	return theText;
}

// Prints one address, or nothing at all when it has neither a DNS name nor a custom property with
// a value.
void xwApplicationSkin::hostTable::printRow(std::ostream& outStream, const xwIPAMRangeListInterface::entry& inEntry)
{
	if (inEntry.dnsNames.empty())
	{
		// Values can be present but empty, so the size of the list is not enough; one value that
		// is not empty keeps the row.
		bool theHasValue = false;
		for (const vuzCustomFieldValue& theValue : inEntry.customValues)
			if (!theValue.value.empty())
			{
				theHasValue = true;
				break;
			}
		if (!theHasValue)
			return;
	}
	leftAlignString(outStream, inEntry.addr.dottedFormat(), kAddressColumn, false);
	if (itsDetailed)
		leftAlignString(outStream, lastSeenText(inEntry), kLastSeenColumn, false);
	// The buffer is a member reused from row to row, so it must be emptied or the names of the
	// previous address would appear again.
	itsNames.clear();
	// Joins names with commas and stops once 28 characters are reached. "alpha.example.com" (17)
	// and "beta.example.com" (16) make 34 with the comma, so the loop ends and the text is cut to
	// "alpha.example.com,beta.examp".
	for (const std::string& theName : inEntry.dnsNames)
	{
		if (!itsNames.empty())
			itsNames += ',';
		itsNames += theName;
		if (itsNames.size() >= kHostNamesLength)
			break;
	}
	if (itsNames.size() > kHostNamesLength)
		itsNames.resize(kHostNamesLength);
	leftAlignString(outStream, itsNames, kNameColumn, false);
	if (!itsDefinitions.empty())
	{
		itsFields.clear();
		// Brings the definitions and this address's values together. The entries must come out in
		// the order of itsDefinitions, or values would stand under the wrong heading; the vector
		// is cleared first because it too is reused.
		xwCustomFieldUtil::muxCustomFields(itsDefinitions, inEntry.customValues, itsFields, true);
		for (const xwCustomFieldUtil::fieldEntry& theField : itsFields)
			leftAlignString(outStream, theField.value, kFieldColumn, false);
	}
	outStream << '\n';
}

// Runs in three stages: read options and range, ask about a large range, then load all entries and
// print them. Nothing is printed until loading has succeeded, so a failure leaves no partial
// table.
bool xwApplicationSkin::doCmdListHosts(std::istream& inArguments)
{
	if (!xwCmdlineParser::checkIPAMAccess())
		return false;
	// Without prompting the command behaves as if -f had been given.
	bool theSkipQuestion = !shouldPromptUser();
	bool theDetailed = false;
	std::string theWord;
	if (!xwCmdlineParser::readWord(inArguments, theWord))
		return xwCmdlineParser::reportFailure(qvMessage(xwCmdlineParser::kIncorrectArgumentText));
	// Options are accepted only before the range, in any order: "-d -f lan" sets both and leaves
	// "lan" in theWord. A word that starts with a dash but is neither option is passed over.
	while (!theWord.empty() && theWord[0] == '-')
	{
		if (qvStringUtils::stringCompare(theWord.c_str(), "-f", false) == 0)
			theSkipQuestion = true;
		else if (qvStringUtils::stringCompare(theWord.c_str(), "-d", false) == 0)
			theDetailed = true;
		if (!xwCmdlineParser::readWord(inArguments, theWord))
			return xwCmdlineParser::reportFailure(qvMessage(xwCmdlineParser::kIncorrectArgumentText));
	}
	// Also catches a command that has options but no range.
	if (theWord.empty())
		return xwCmdlineParser::reportFailure(qvMessage(xwCmdlineParser::kMissingArgumentText));
	const xwIPAMRange theRange = getIPAMRange(theWord);

	// The range's blocks are fetched only to work out its size, so this request is saved when no
	// question would be asked.
	if (!theSkipQuestion)
	{
		bool theShowLastSeen = false;
		std::vector<xwAddrBlock> theBlocks;
		vuzNReqIPAMGetRangeBlocks theRequest(theRange.rangeId, theShowLastSeen, theBlocks);
		const bool theLoaded = startAndWaitForThread(new xwCommandThread(&theRequest, false, false, std::string(), 0),
		                                             xwThreadLauncher::flags_commandHandler);
		// A message in the queue counts as a failure even when the thread reports success.
		if (!theLoaded || qvMessageReporter::queuedCount() != 0)
			return false;
		// Only IPv4 ranges are counted; an IPv6 range is loaded without a question.
		if (theRange.isIPv4())
		{
			const un32 theCount = xwIPAMRangeListWindow::calcAddressCount(theBlocks);
			// 4095 addresses load at once, 4096 bring up the question. A "no" ends the command
			// with true, as it is not an error.
			if (theCount > kLargeRangeAddresses &&
			    !qvDialogManager::askUser(qvMessage("The range \"$n\" can contain up to $d devices.  Loading it may "
			                                        "take a long time.  Do you want to continue?",
			                                        'n', theRange.itsTitle, 'd', std::to_string(theCount))))
				return true;
		}
	}

	// Declared outside the block because the entries are still needed after the collector and the
	// request that filled them are gone.
	std::vector<xwIPAMRangeListInterface::entry> theEntries;
	{
		OutputHosts theCollector(&theEntries);
		vuzNReqIPAMGetDeviceList theRequest(&theCollector, theRange.rangeId);
		if (!startAndWaitForThread(new xwCommandThread(&theRequest, false, false, std::string(), 0),
		                           xwThreadLauncher::flags_commandHandler))
			return false;
	}
	// "Today" is the date of the printed times: both are UTC.
	qvDate theToday;
	theToday.getCurrentDate(true);
	hostTable theTable(theDetailed, theToday);
	theTable.printHeader(std::cout);
	for (const xwIPAMRangeListInterface::entry& theEntry : theEntries)
		theTable.printRow(std::cout, theEntry);
	std::cout.flush();
	return true;
}

// ---- devices

bool xwApplicationSkin::parseDeviceParameters(std::istream& inArguments, qvIPv6& outAddress,
                                              std::vector<vuzCustomFieldValue>& outValues)
{
	// Cleared first, so the final test for an empty list sees only what this call has read.
	outValues.clear();
	if (!readDeviceAddress(inArguments, outAddress))
		return false;
	std::vector<vuzCustomField> theDefinitions;
	gConfig.getCustomFieldDefinition(objectType_ipAddress, theDefinitions);
	// Blanks are skipped here and after each item, so that peek() sees either the start of an item
	// or the end; otherwise a trailing blank would be taken for another item.
	xwCmdlineParser::skipBlanks(inArguments);
	while (inArguments.peek() != std::char_traits<char>::eof())
	{
		std::string theName;
		std::string theValue;
		if (!xwCmdlineParser::parseItem(inArguments, theName) ||
		    !xwCmdlineParser::parseItemValue(inArguments, theName, theValue))
			return xwCmdlineParser::reportFailure(qvMessage(xwCmdlineParser::kIncorrectArgumentText));
		// A name that matches no defined property rejects the whole command, so nothing is sent
		// for a mistyped one.
		const vuzCustomField* const theDefinition = xwCustomFieldUtil::findDef(theName, theDefinitions);
		if (!theDefinition)
			return xwCmdlineParser::reportFailure(qvMessage(xwCmdlineParser::kIncorrectArgumentText));
		vuzCustomFieldValue theField;
		theField.fieldId = theDefinition->fieldId;
		// A flag property takes the value that checkedFlagValue returns; other types take the text
		// as typed.
		theField.value = theDefinition->fieldType == xwCustomFieldUtil::kFlagFieldType
		                     ? xwCustomFieldUtil::checkedFlagValue(theDefinition->name, theValue)
		                     : theValue;
		// There is no test for repeats: a property named twice gives two entries, in the order
		// typed.
		outValues.push_back(theField);
		xwCmdlineParser::skipBlanks(inArguments);
	}
	// At least one custom property is required.
	if (outValues.empty())
		return xwCmdlineParser::reportFailure(qvMessage(xwCmdlineParser::kIncorrectArgumentText));
	return true;
}

// Serves both addDevice and modifyDevice, which take the same arguments. The access check and the
// parsing come first, so no request is built from a faulty command line.
bool xwApplicationSkin::doCmdAddModifyDevice(std::istream& inArguments)
{
	if (!xwCmdlineParser::checkIPAMAccess())
		return false;
	qvIPv6 theAddress;
	std::vector<vuzCustomFieldValue> theValues;
	if (!parseDeviceParameters(inArguments, theAddress, theValues))
		return false;
	// The ID of the running command selects the request; any other ID, or no current command at
	// all, means modify.
	if (itsCurrentCommand && itsCurrentCommand->commandID == kAddDeviceCommandID)
	{
		vuzNReqIPAMAddDevice theRequest(theAddress, theValues);
		return runDeviceRequest(theRequest);
	}
	vuzNReqIPAMModifyDevice theRequest(theAddress, theValues);
	return runDeviceRequest(theRequest);
}

// Needs the address alone and does not look at words that follow it.
bool xwApplicationSkin::doCmdRemoveDevice(std::istream& inArguments)
{
	if (!xwCmdlineParser::checkIPAMAccess())
		return false;
	qvIPv6 theAddress;
	if (!readDeviceAddress(inArguments, theAddress))
		return false;
	vuzNReqIPAMRemoveDevice theRequest(theAddress);
	return runDeviceRequest(theRequest);
}
