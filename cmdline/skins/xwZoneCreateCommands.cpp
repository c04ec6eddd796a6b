// The zone creation of qvcmd: addZone and import (one handler) check the master server, the zone
// name, the view and the slave copies, read the zone file of an import, and open a window on the
// new zone (an import with aging values restores the zone at once instead, and reloads the zone
// lists so that the session lists it). The reading of zone files is shared with replaceZone.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "controllers/xwApplication.h"
#include "controllers/xwManagerWindow.h"
#include "controllers/xwZoneWindow.h"
#include "datastruct/qvRecordCollection.h"
#include "engine/ManagerLists/xwManagerZoneList.h"
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwThreadLauncher.h"
#include "engine/xwView.h"
#include "engine/xwZone.h"
#include "messages/qvException.h"
#include "messages/qvMessage.h"
#include "netrequests/yixNReqZoneRestore.h"
#include "parser/qvMasterFileParser.h"
#include "skins/xwApplicationSkin.h"
#include "skins/xwManagerWindowSkin.h"
#include "threads/xwCommandThread.h"
#include "util/qvMessageReporter.h"
#include "util/qvStringParser.h"
#include "util/qvStream.h"
#include "util/qvStringUtils.h"
#include "xwCmdlineParser.h"

namespace
{
// Must stay equal to the ID the command table gives import, since doCmdAddZone tells its two
// commands apart by this number alone.
constexpr un32 kImportCommandID = 36;
constexpr un16 kCreateNotConnectedCode = 1028;
constexpr un16 kFileErrorCode = 1538;
// Server access flags: 3 may create master zones, 4 may add slave zones.
constexpr unsigned kMasterZoneFlag = 3;
constexpr unsigned kSlaveZoneFlag = 4;

// "example" becomes "example.", while a name that already ends in a dot is returned unchanged. An
// empty name stays empty, so a missing part does not turn into the root zone ".".
std::string createdNameWithDot(std::string inName)
{
	if (!inName.empty() && inName.back() != '.')
		inName += '.';
	return inName;
}

bool sameText(const std::string& inA, const std::string& inB)
{
	return qvStringUtils::stringCompare(inA.c_str(), inB.c_str(), false) == 0;
}

// The server's view of the typed view name; throws when there is none.
xwView* namedView(xwServer* inServer, const std::string& inViewName, const std::string& inServerText)
{
	// The lookup runs for an empty name too, so a server may answer it with a view. The empty name
	// matters only after a null result, where it selects the "missing" text instead of "not
	// found".
	xwView* const theView = inServer->getView(inViewName);
	if (theView)
		return theView;
	if (!inViewName.empty())
		throw qvException(xwCmdlineParser::kArgumentError, "View $v not found on server $s.", 'v',
		                  qvStringUtils::quoteString(inViewName), 's', qvStringUtils::quoteString(inServerText));
	throw qvException(xwCmdlineParser::kArgumentError, "View name missing for server $s.", 's',
	                  qvStringUtils::quoteString(inServerText));
}

// The same test serves two cases in doCmdAddZone: under "*" a server that fails it is passed over
// silently, while a server typed by name that fails it ends the command with an exception.
bool takesSlaveZones(const xwServer* inServer)
{
	return inServer->isAccessible() && !inServer->isCloudService() && inServer->getAccessFlag(kSlaveZoneFlag);
}

// Views are compared by pointer and keep the order of their first mention, so naming one slave
// twice yields one entry.
void addViewOnce(std::vector<xwView*>& ioViews, xwView* inView)
{
	if (std::find(ioViews.begin(), ioViews.end(), inView) == ioViews.end())
		ioViews.push_back(inView);
}
}

// Failure to open the file throws instead of returning a status, so callers run this before they
// change a zone or a window.
void xwApplicationSkin::readZoneFile(const std::string& inFileName, const std::string& inZoneName,
                                     qvRecordCollection& outRecords)
{
	std::ifstream theFile;
	if (!qvStream::openInputFile(inFileName, theFile, std::ios::binary))
		throw qvException(kFileErrorCode, "Error opening file \"$f\".", 'f', inFileName);
	// Names as written; an $INCLUDE is refused.
	qvMasterFileParser theParser(&theFile, inFileName, std::string(), false, true);
	theParser.getAllRecords(outRecords, true);
	// The parser was given an empty name, so the collection learns its zone here, after the
	// records have been read.
	outRecords.setDomainName(inZoneName, true);
}

// Arguments are the zone, the master server, then the slaves, with the file name last for an
// import. The checks up to the reading of the file throw on failure and come before the restore
// request and the window, so a bad argument leaves no half-made zone behind.
bool xwApplicationSkin::doCmdAddZone(std::istream& inArguments)
{
	// Without a current command the handler behaves as addZone.
	const bool theImport = itsCurrentCommand && itsCurrentCommand->commandID == kImportCommandID;
	xwCmdlineParser::argVector theArgs;
	xwCmdlineParser::itemMap theItems;
	xwCmdlineParser::customFieldVector theCustomFields;
	xwCmdlineParser::parse(inArguments, 2, 0xFFFFFFFF, "|dp", objectType_dnsZone, false, theArgs, theItems,
	                       theCustomFields);
	const bool theADIntegrated = xwCmdlineParser::extractOption("-DS", theArgs);
	const bool theAging = xwCmdlineParser::extractOption("-aging", theArgs);
	// Aging belongs to import alone, and it excludes custom fields because the restore request
	// built further down is given none.
	if (theAging && (!theImport || !theCustomFields.empty()))
		throw qvException(xwCmdlineParser::kArgumentError, xwCmdlineParser::kIncorrectArgumentText);

	zxZoneReplication theReplication = zxZoneReplication_none;
	std::string thePartition;
	// A dp item needs -DS. The three slash words choose a replication kind and leave thePartition
	// empty; other text, such as "dns.example", selects the partition kind and is kept as the
	// partition's name. Without dp the kind stays none.
	if (const std::string& thePartitionText = theItems["dp"]; !thePartitionText.empty())
	{
		if (!theADIntegrated)
			throw qvException(xwCmdlineParser::kArgumentError,
			                  "You need to specify the -DS argument if the zone is suppose to be dynamic");
		if (sameText(thePartitionText, "/forest"))
			theReplication = zxZoneReplication_forest;
		else if (sameText(thePartitionText, "/domain"))
			theReplication = zxZoneReplication_domain;
		else if (sameText(thePartitionText, "/legacy"))
			theReplication = zxZoneReplication_legacy;
		else
		{
			theReplication = zxZoneReplication_partition;
			thePartition = thePartitionText;
		}
	}

	// Counted after extractOption has worked on the vector. This guards the reads of theArgs[0]
	// and theArgs[1] and the begin() + 2 below.
	if (theArgs.size() < 2)
		throw qvException(xwCmdlineParser::kArgumentError, xwCmdlineParser::kMissingArgumentText);
	std::string theZoneName = theArgs[0];
	// "-" stands for the current zone. It has to be replaced before the dot is added, or it would
	// become "-." and be taken for a zone name.
	if (theZoneName == "-")
	{
		if (itsCurrentZoneName.empty())
			throw qvException(xwCmdlineParser::kArgumentError, "No zone has been selected.");
		theZoneName = itsCurrentZoneName;
	}
	theZoneName = createdNameWithDot(theZoneName);
	const std::string theServerName = createdNameWithDot(theArgs[1]);

	xwServer* const theMaster = gConfig.findServerByName(theServerName);
	if (!theMaster)
		throw qvException(kCreateNotConnectedCode, xwCmdlineParser::kNotConnectedText, 's', theServerName);
	// Access is tested before the zone name is looked at, so a user without the right gets this
	// message even when the name is wrong as well.
	if (!theMaster->isAccessible() || !theMaster->getAccessFlag(kMasterZoneFlag))
		throw qvException(kCreateNotConnectedCode, "You do not have access privileges to create new zones.");

	std::string theServerPart;
	std::string theViewPart;
	std::string theZonePart;
	xwManagerWindowSkin::splitZoneName(theZoneName, theServerPart, theViewPart, theZonePart);
	// A server part inside the zone name is optional, but it may not contradict the second
	// argument. It is given its final dot first, so "ns1" is compared as "ns1.".
	if (!theServerPart.empty() && !sameText(createdNameWithDot(theServerPart), theMaster->getName()))
		throw qvException(xwCmdlineParser::kArgumentError,
		                  "Server specified in a zone name needs to be the same as the master server.");
	// The root zone "." is accepted without going through the domain name test.
	if (theZonePart != "." && !qvStringParser::isNonStrictDomainName(theZonePart.c_str(), theZonePart.size()))
		throw qvException(xwCmdlineParser::kArgumentError, "\"$d\" is not a legal zone name.", 'd', theZonePart);
	// The search is limited to the master and the typed view, so a zone of this name on another
	// server does not block the creation.
	if (gConfig.findZone(theZonePart, theMaster, theViewPart))
		throw qvException(xwCmdlineParser::kArgumentError, "The zone \"$z\" already exists on server \"$s\".", 'z',
		                  theZoneName, 's', theServerName);
	// Needed before the slaves are collected, because "*" has to leave this view out.
	xwView* const theMasterView = namedView(theMaster, theViewPart, theServerName);

	std::vector<std::string> theRest(theArgs.begin() + 2, theArgs.end());
	std::string theFileName;
	// An import takes its file from the end of the list, so the slaves stand between the master
	// and the file: after "example ns1", the words "ns2 zone.txt" give the slave ns2 and the file
	// zone.txt. For addZone all the remaining words are slaves.
	if (theImport)
	{
		if (theRest.empty())
			throw qvException(xwCmdlineParser::kArgumentError, xwCmdlineParser::kMissingArgumentText);
		theFileName = theRest.back();
		theRest.pop_back();
	}

	std::vector<xwView*> theSlaveViews;
	for (const std::string& theSlave : theRest)
	{
		if (theSlave == "*")
		{
			// Every view that takes slave zones, but the master's; what follows is ignored.
			theSlaveViews.clear();
			// The index runs until getNthServer gives null. The master is excluded by view and not
			// by server, so other views of the master server still receive a slave copy if that
			// server takes slave zones.
			for (un32 i = 0; xwServer* const theServer = gConfig.getNthServer(i); ++i)
			{
				if (!takesSlaveZones(theServer))
					continue;
				std::vector<xwView*> theViews;
				theServer->getViews(theViews, false);
				for (xwView* const theView : theViews)
					if (theView != theMasterView)
						addViewOnce(theSlaveViews, theView);
			}
			break;
		}
		const size_t theColon = theSlave.find(':');
		// One colon at most is allowed: "ns2:inside" passes, while "ns2:a:b" and an empty word are
		// refused.
		if (theSlave.empty() || (theColon != std::string::npos && theSlave.find(':', theColon + 1) != std::string::npos))
			throw qvException(xwCmdlineParser::kArgumentError, "\"$d\" is not a legal zone name.", 'd', theSlave);
		// "ns2:inside" gives the server "ns2." and the view "inside". Without a colon, substr(0,
		// npos) takes the whole word as the server and the view name stays empty, which namedView
		// then resolves or rejects.
		const std::string theSlaveServerName = createdNameWithDot(theSlave.substr(0, theColon));
		const std::string theSlaveViewName = theColon == std::string::npos ? std::string() : theSlave.substr(theColon + 1);
		xwServer* const theServer = gConfig.findServerByName(theSlaveServerName);
		if (!theServer)
			throw qvException(kCreateNotConnectedCode, xwCmdlineParser::kNotConnectedText, 's', theSlaveServerName);
		if (!takesSlaveZones(theServer))
			throw qvException(kCreateNotConnectedCode, "You do not have access privileges to add slave zones to server \"$s\".",
			                  's', theSlaveServerName);
		addViewOnce(theSlaveViews, namedView(theServer, theSlaveViewName, theSlave));
	}

	// The file is read last, once the master, the zone name and the slaves have been accepted, and
	// a read error throws before a request or window exists.
	qvRecordCollection theRecords;
	if (theImport)
		readZoneFile(theFileName, theZonePart, theRecords);

	if (theAging)
	{
		// The restore stores the zone at once and its reply names no zone: the reload after it
		// lists the new zone in this session, as a window's save does for addZone.
		yixNReqZoneRestore theRequest(theMaster->getID(), theViewPart, theZonePart, theADIntegrated, theRecords);
		// The thread works through a pointer to theRequest, which is a local variable, so the
		// handler must not leave this block before waitOnRunningThreads has returned.
		qvProgressThread::waiter theWaiter(
		    xwThreadLauncher::launchThread(new xwCommandThread(&theRequest, false, true, std::string(), 0),
		                                   qvMessage(""), gApp, xwThreadLauncher::flags_commandHandler));
		waitOnRunningThreads();
		// Both conditions are needed: the thread itself must have succeeded, and no message may be
		// waiting in the reporter's queue.
		if (!theWaiter.wasSuccessful() || qvMessageReporter::queuedCount() != 0)
			return false;
		// The restore opens no window, so there is no current zone afterwards, and "-" in a later
		// command fails until another zone is selected.
		itsCurrentZoneWindow = nullptr;
		itsCurrentZoneName.clear();
		return true;
	}

	xwManagerWindow* const theManager = gApp ? gApp->getManagerWindow() : nullptr;
	if (!theManager)
		return false;
	// For an import the window is handed the records that were read; for addZone the null pointer
	// tells it that there are none. The new window becomes the current zone, so following commands
	// can refer to it as "-".
	setCurrentZone(theManager->getZoneList()->openNewZoneWindow(theZonePart, theMasterView, theSlaveViews,
	                                                            theImport ? &theRecords : nullptr, nullptr,
	                                                            theCustomFields, theADIntegrated, theReplication,
	                                                            thePartition, false));
	// True says that a window is open on the new zone, not that the server has stored it.
	return itsCurrentZoneWindow != nullptr;
}
