// The CSV commands of qvcmd: exportdata writes the IP ranges ("subnets") of the address management
// into a comma-separated file, or has the central server's device export streamed into one
// ("devices"); importdata reads such files, prints the problems of each line, and sends the valid
// ranges or devices to the central server in one bulk request. Files are opened by the path as
// typed, nothing expanded.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "controllers/xwApplication.h"
#include "engine/xwConfiguration.h"
#include "engine/xwIPAMRange.h"
#include "engine/xwThreadLauncher.h"
#include "messages/qvMessage.h"
#include "netrequests/vuzNReqGetCustomFields.h"
#include "netrequests/vuzNReqGetIPAMRanges.h"
#include "netrequests/vuzNReqIPAMBulkAddDevice.h"
#include "netrequests/vuzNReqIPAMBulkCreateRange.h"
#include "netrequests/vuzNReqIPAMExportAllDevices.h"
#include "skins/xwApplicationSkin.h"
#include "threads/xwCommandThread.h"
#include "users/xwUserInfo.h"
#include "util/qvStream.h"
#include "util/qvStringUtils.h"
#include "xwCmdlineParser.h"
#include "xwIPDataFile.h"

namespace
{
constexpr const char* kReloadFailedText =
    "The import is done, but the IP ranges could not be read again: the ranges this session shows may be out of date.";

bool isKind(const std::string& inWord, const char* inKind)
{
	return qvStringUtils::stringCompare(inWord.c_str(), inKind, false) == 0;
}

// Runs the requests of a command on one command thread that owns them and waits.
bool runCSVThread(xwCommandThread* inThread)
{
	return xwApplicationSkin::startAndWaitForThread(inThread, xwThreadLauncher::flags_commandHandler);
}

// The lines of the refused items after the count of those imported.
template <class Item, class Describe>
void printImportOutcome(const std::vector<Item>& inItems, const std::vector<vuzImportDataCreateFailure>& inFailures,
                        const char* inTitle, const char* inColumns, Describe inDescribe)
{
	std::cout << '\n'
	          << "Successfully imported " << (inItems.size() - std::min(inItems.size(), inFailures.size()))
	          << " items of " << inItems.size() << ".\n";
	if (!inFailures.empty())
	{
		std::cout << inTitle << '\n' << inColumns << '\n';
		for (const vuzImportDataCreateFailure& theFailure : inFailures)
		{
			// The index comes from the peer: one that names no item sent stands in for the item.
			const std::string theItem = theFailure.index < inItems.size() ? inDescribe(inItems[theFailure.index])
			                                                              : std::to_string(theFailure.index);
			std::cout << theItem << ", \"" << theFailure.error.buildMessage() << "\"\n";
		}
	}
	std::cout.flush();
}

bool exportSubnets(const std::string& inPath)
{
	std::vector<vuzCustomField> theFields;
	std::set<std::string> theTexts;
	bool theFlag = false;
	std::vector<xwIPAMRange> theRanges;
	xwCommandThread* const theThread =
	    new xwCommandThread(new vuzNReqGetCustomFields(objectType_range, theFields, theTexts, theFlag), true, false,
	                        std::string(), 0);
	theThread->addRequest(new vuzNReqGetIPAMRanges(theRanges), false, true);
	if (!runCSVThread(theThread))
		return false;
	std::ofstream theFile(inPath, std::ios::out | std::ios::trunc | std::ios::binary);
	if (!theFile.is_open())
		return xwCmdlineParser::reportFailure(qvMessage(xwIPDataFile::kWriteErrorText, 'f', inPath));
	xwIPDataFile::writeRanges(theFile, theFields, theRanges);
	theFile.flush();
	const bool theWritten = theFile.good();
	theFile.close();
	if (!theWritten || theFile.fail())
		return xwCmdlineParser::reportFailure(qvMessage(xwIPDataFile::kWriteErrorText, 'f', inPath));
	return true;
}

bool exportDevices(const std::string& inPath)
{
	// The request opens the file (1538, nothing sent, when it does not open) and streams the
	// central server's export into it.
	return runCSVThread(new xwCommandThread(new vuzNReqIPAMExportAllDevices(inPath), true, false, std::string(), 0));
}

// The IDs of the cached ranges that hold the devices the central server took: the innermost
// range of each address.
std::vector<un32> rangesHolding(const std::vector<vuzIpamDeviceWithCustomFieldValues>& inItems,
                                const std::vector<bool>& inRefused)
{
	std::vector<qvIPv6> theAddresses;
	for (size_t i = 0; i < inItems.size(); ++i)
		if (!inRefused[i])
			theAddresses.push_back(inItems[i].address);
	return gConfig.getRangesHolding(std::move(theAddresses));
}

// The import's steps after the reading, alike for both kinds: the check alone, or the bulk request
// and what it refused, each refused item named by its text. Either fails when the reader left out
// a line; the import also when the central server refused an item, after the rest was imported.
template <typename Item, typename Request, typename NameOf>
bool importItems(const std::vector<Item>& inItems, size_t inProblems, bool inCheckOnly, const char* inFailedText,
                 const char* inFailedHeader, const NameOf& inNameOf)
{
	if (inCheckOnly)
	{
		std::cout << "Syntax check complete.\n";
		std::cout.flush();
		return inProblems == 0;
	}
	if (inItems.empty())
		return inProblems == 0;
	std::vector<vuzImportDataCreateFailure> theFailures;
	if (!runCSVThread(new xwCommandThread(new Request(inItems, theFailures), true, false, std::string(), 0)))
		return false;
	printImportOutcome(inItems, theFailures, inFailedText, inFailedHeader, inNameOf);
	// What the import made is not in the cache: the ranges it changed are read again, so that the
	// next command finds the new ranges (and the ranges as the new devices left them).
	std::vector<bool> theRefused(inItems.size(), false);
	for (const vuzImportDataCreateFailure& theFailure : theFailures)
		if (theFailure.index < inItems.size())
			theRefused[theFailure.index] = true;
	// The outcome printed says what went wrong; the failure tells a script.
	const bool theAllTaken = inProblems == 0 && theFailures.empty();
	if (std::find(theRefused.begin(), theRefused.end(), false) == theRefused.end())
		return theAllTaken;
	// New ranges have no ID in the cache yet: every range is read again (an empty list). For
	// devices the ranges that hold them; none when no cached range does.
	std::vector<un32> theIDs;
	if constexpr (std::is_same_v<Item, vuzIpamDeviceWithCustomFieldValues>)
	{
		theIDs = rangesHolding(inItems, theRefused);
		if (theIDs.empty())
			return theAllTaken;
	}
	if (runCSVThread(new xwCommandThread(new vuzNReqGetIPAMRanges(theIDs), true, false, std::string(), 0)))
		return theAllTaken;
	return xwCmdlineParser::reportFailure(qvMessage(kReloadFailedText));
}

bool importSubnets(xwIPDataFile::reader& ioReader, bool inCheckOnly)
{
	std::vector<vuzIpamRangeWithCustomFieldValues> theItems;
	if (!ioReader.readRanges(theItems))
		return false;
	return importItems<vuzIpamRangeWithCustomFieldValues, vuzNReqIPAMBulkCreateRange>(
	    theItems, ioReader.problems(), inCheckOnly,
	    "Failed to import the following range(s), failure(s) need to be resolved manually:",
	    "network_address, name, error_message", [](const vuzIpamRangeWithCustomFieldValues& inItem) {
		    return inItem.range.from.dottedFormat(true) + "-" + inItem.range.to.dottedFormat(true);
	    });
}

bool importDevices(xwIPDataFile::reader& ioReader, bool inCheckOnly)
{
	std::vector<vuzIpamDeviceWithCustomFieldValues> theItems;
	if (!ioReader.readDevices(theItems))
		return false;
	return importItems<vuzIpamDeviceWithCustomFieldValues, vuzNReqIPAMBulkAddDevice>(
	    theItems, ioReader.problems(), inCheckOnly,
	    "Failed to import the following devices(s), failure(s) need to be resolved manually:",
	    "address, device_name, error_message",
	    [](const vuzIpamDeviceWithCustomFieldValues& inItem) { return inItem.address.dottedFormat(true); });
}
}

bool xwApplicationSkin::doCmdExportData(std::istream& inArguments)
{
	if (!gUser.isAdmin())
		return xwCmdlineParser::reportFailure(qvMessage(xwCmdlineParser::kNoPrivilegesText));
	const std::string theKind = getNextWord(inArguments);
	const std::string thePath = getNextWord(inArguments);
	if (thePath.empty())
		return xwCmdlineParser::reportFailure(qvMessage(xwCmdlineParser::kMissingArgumentText));
	if (isKind(theKind, "devices"))
		return exportDevices(thePath);
	if (isKind(theKind, "subnets"))
		return exportSubnets(thePath);
	return xwCmdlineParser::reportFailure(qvMessage(xwCmdlineParser::kMissingArgumentText));
}

bool xwApplicationSkin::doCmdImportData(std::istream& inArguments)
{
	if (!gUser.isAdmin())
		return xwCmdlineParser::reportFailure(qvMessage(xwCmdlineParser::kNoPrivilegesText));
	bool theCheckOnly = false;
	bool theEcho = false;
	char theSeparator = ',';
	std::string theKind;
	// Options in any order up to the kind.
	while (theKind.empty())
	{
		const std::string theWord = getNextWord(inArguments);
		if (theWord.empty())
			break;
		if (isKind(theWord, "-c"))
			theCheckOnly = true;
		else if (isKind(theWord, "-v"))
			theEcho = true;
		else if (theWord.size() >= 2 && isKind(theWord.substr(0, 2), "-d"))
		{
			if (theWord.size() != 3)
				return xwCmdlineParser::reportFailure(qvMessage("Missing separator for argument -d"));
			theSeparator = theWord[2];
		}
		else
			theKind = theWord;
	}
	const std::string thePath = getNextWord(inArguments);
	if (thePath.empty())
		return xwCmdlineParser::reportFailure(qvMessage(xwCmdlineParser::kMissingArgumentText));
	std::ifstream theFile;
	if (!qvStream::openInputFile(thePath, theFile, std::ios::binary))
		return xwCmdlineParser::reportFailure(qvMessage("Error opening file \"$f\".", 'f', thePath));
	if (isKind(theKind, "addresses"))
		return xwCmdlineParser::reportFailure(qvMessage("Unknown command \"$c\".", 'c', "import addresses"));
	const bool theSubnets = isKind(theKind, "subnets");
	if (!theSubnets && !isKind(theKind, "devices"))
		return xwCmdlineParser::reportFailure(qvMessage(xwCmdlineParser::kMissingArgumentText));
	if (!xwCmdlineParser::checkIPAMAccess())
		return false;

	std::vector<vuzCustomField> theFields;
	gConfig.getCustomFieldDefinition(theSubnets ? objectType_range : objectType_ipAddress, theFields);
	xwIPDataFile::reader theReader(theFile, theSeparator, thePath, theFields, theEcho, std::cout);
	return theSubnets ? importSubnets(theReader, theCheckOnly) : importDevices(theReader, theCheckOnly);
}
