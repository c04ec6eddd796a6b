// The whole-zone commands of qvcmd that need no zone window: zones and zoneInfo list and describe
// zones, addSlaveZone creates a slave zone and deleteZone deletes zones.
#include <algorithm>
#include <cstring>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "controllers/qvDialogManager.h"
#include "controllers/xwApplication.h"
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwThreadLauncher.h"
#include "engine/xwView.h"
#include "engine/xwZone.h"
#include "engine/xwZoneFilter.h"
#include "messages/qvException.h"
#include "messages/qvMessage.h"
#include "skins/xwApplicationSkin.h"
#include "skins/xwManagerWindowSkin.h"
#include "threads/xwAddSlaveZoneThread.h"
#include "threads/xwDeleteZoneThread.h"
#include "util/qvIPAddress.h"
#include "util/qvIPv6.h"
#include "util/qvMessageReporter.h"
#include "util/qvStringParser.h"
#include "util/qvStringUtils.h"
#include "xwCmdlineParser.h"

namespace
{
constexpr un16 kZoneNotConnectedCode = 1028;
constexpr const char* kCannotDeleteText = "You do not have access privileges to delete this zone.";
// The width of the name column of the zone listing.
constexpr size_t kZoneNameWidth = 50;
// Zone access flag 5: the user may delete the zone; server access flag 4: may add slave zones.
constexpr unsigned kZoneDeleteFlag = 5;
constexpr unsigned kServerSlaveZoneFlag = 4;

// "example" becomes "example.", and an empty name stays empty, so the tests for missing parts
// still work after the call.
std::string zoneNameWithDot(std::string inName)
{
	if (!inName.empty() && inName.back() != '.')
		inName += '.';
	return inName;
}

// The root zone "." is legal without passing the domain name test.
bool isLegalZonePart(const std::string& inZone)
{
	return inZone == "." || qvStringParser::isNonStrictDomainName(inZone.c_str(), inZone.size());
}

// The word of a zone type in listings: the first five padded to seven characters.
const char* zoneTypeWord(qvZoneType inType)
{
	// The type is used as the index, so the words must follow the order of the enum's values. The
	// cast to unsigned turns a negative value into a large one, which then fails the range test
	// and gives "unknown".
	static const char* const sWords[] = {"master ", "slave  ", "hint   ", "stub   ", "forward", "delegation only"};
	return static_cast<unsigned>(inType) < std::size(sWords) ? sWords[inType] : "unknown";
}

void reportZoneText(const qvMessage& inMessage)
{
	qvMessageReporter::reportMessage(inMessage);
}
}

// Names that are equal in lower case count as neither less nor greater, which is the strict order
// that std::stable_sort requires.
bool xwApplicationSkin::sortZonesByName(const xwZone* inA, const xwZone* inB)
{
	return std::strcmp(inA->getLowerCaseName(), inB->getLowerCaseName()) < 0;
}

// A line holds the name, the type and three marks: "dyn" for dynamic, "DS" for AD integrated and
// "dis" for disabled, with blanks where a mark does not apply. Without a manager skin there is no
// unique name to ask for, so the base name is shown.
void xwApplicationSkin::zoneToStdOut(xwZone* inZone)
{
	std::string theName = itsManagerWinSkin ? itsManagerWinSkin->getUniqueZoneName(inZone) : inZone->getBaseName();
	// A name of 12 characters gets 38 blanks. A name of 50 or more is written whole rather than
	// cut, and pushes the columns after it to the right.
	if (theName.size() < kZoneNameWidth)
		theName.resize(kZoneNameWidth, ' ');
	std::cout << theName << ' ' << zoneTypeWord(inZone->getType()) << ' '
	          << (inZone->getZoneCategory() == voskZoneCategory_dynamic ? "dyn" : "   ") << ' '
	          << (inZone->isADIntegrated() ? "DS" : "   ") << ' ' << (inZone->isEnabled() ? "   " : "dis") << '\n';
}

void xwApplicationSkin::zoneVectorToStdOut(const std::vector<xwZone*>& inZones, bool inIgnoreSlaves,
                                           bool inIgnoreReverse, bool inIgnoreDisabled)
{
	std::set<un32> theWritten;
	for (xwZone* const theZone : inZones)
	{
		// insert reports false in second for an ID seen before, so a zone that occurs twice in the
		// vector is written once.
		if (!theWritten.insert(theZone->getZoneID()).second)
			continue;
		// The caller's switches are applied here as well as in the filter that doCmdZones hands to
		// getZones, so the result does not depend on how the vector was gathered.
		if ((inIgnoreSlaves && theZone->getType() == zt_slave) ||
		    (inIgnoreReverse && theZone->getReverseKind() != xwZone::reverse_forward) ||
		    (inIgnoreDisabled && !theZone->isEnabled()))
			continue;
		zoneToStdOut(theZone);
	}
	// The lines end in a plain newline, and the whole listing is flushed once here.
	std::cout.flush();
}

bool xwApplicationSkin::doCmdZones(std::istream& inArguments)
{
	bool theByName = false;
	bool theIgnoreSlaves = false;
	bool theIgnoreReverse = false;
	bool theIgnoreDisabled = false;
	std::string theServerName;
	// The switches may come in any order and in any case. A word that is not a switch is taken as
	// the server, the last one winning, so a mistyped switch ends in the "not connected" exception
	// below.
	for (std::string theWord = getNextWord(inArguments); !theWord.empty(); theWord = getNextWord(inArguments))
	{
		const std::string theLower = qvStringUtils::lowercase(theWord);
		if (theLower == "-n" || theLower == "/n")
			theByName = true;
		else if (theLower == "ignoreslaves")
			theIgnoreSlaves = true;
		else if (theLower == "ignorereverse")
			theIgnoreReverse = true;
		else if (theLower == "ignoredisabled")
			theIgnoreDisabled = true;
		else
			theServerName = theWord;
	}
	const xwServer* theServer = nullptr;
	if (!theServerName.empty())
	{
		theServerName = zoneNameWithDot(theServerName);
		theServer = gConfig.findServerByName(theServerName);
		if (!theServer)
			throw qvException(kZoneNotConnectedCode, xwCmdlineParser::kNotConnectedText, 's', theServerName);
	}
	xwZoneFilterByCmdlineParam theFilter(theServer, theIgnoreSlaves, theIgnoreReverse, theIgnoreDisabled);
	std::vector<xwZone*> theZones;
	// With -n the order is made by the sort below; otherwise getZones is passed true as its last
	// argument and its order is kept.
	gConfig.getZones(theZones, &theFilter, !theByName);
	// The sort is stable, so zones of the same name on several servers stay in the order in which
	// getZones gave them.
	if (theByName)
		std::stable_sort(theZones.begin(), theZones.end(), &xwApplicationSkin::sortZonesByName);
	zoneVectorToStdOut(theZones, theIgnoreSlaves, theIgnoreReverse, theIgnoreDisabled);
	return true;
}

bool xwApplicationSkin::doCmdZoneInfo(std::istream& inArguments)
{
	const xwZone* const theZone = getZone(getNextWord(inArguments), false, true);
	if (!theZone)
		return false;
	// The server may be null; its line is then printed with an empty name.
	const xwServer* const theServer = theZone->getServer();
	std::cout << "   Zone name: " << theZone->getBaseName() << '\n'
	          << "   Zone type: " << zoneTypeWord(theZone->getType()) << '\n'
	          << "     Dynamic: " << (theZone->getZoneCategory() == voskZoneCategory_dynamic ? "true" : "false") << '\n'
	          << "     Enabled: " << (theZone->isEnabled() ? "true" : "false") << '\n'
	          << " Server name: " << (theServer ? theServer->getName() : std::string()) << std::endl;
	return true;
}

// Takes the zone, the server that is to hold the slave copy, and one or more master addresses.
// Missing words are reported and return false, whereas illegal or unknown values throw. The thread
// is launched after the checks have passed.
bool xwApplicationSkin::doCmdAddSlaveZone(std::istream& inArguments)
{
	std::string theZoneName = getNextWord(inArguments);
	if (theZoneName == "-")
	{
		if (itsCurrentZoneName.empty())
		{
			reportZoneText(qvMessage("No zone has been selected."));
			return false;
		}
		theZoneName = itsCurrentZoneName;
	}
	std::string theServerName = getNextWord(inArguments);
	std::string theAddress = getNextWord(inArguments);
	// The first address is read ahead of the loop so that its absence can be reported together
	// with the other two. The loop below then starts with it, so theMasters holds at least one
	// entry.
	if (theZoneName.empty() || theServerName.empty() || theAddress.empty())
	{
		reportZoneText(qvMessage(xwCmdlineParser::kMissingArgumentText));
		return false;
	}
	theZoneName = zoneNameWithDot(theZoneName);
	theServerName = zoneNameWithDot(theServerName);
	std::vector<qvIPv6> theMasters;
	for (; !theAddress.empty(); theAddress = getNextWord(inArguments))
	{
		// IPv4 only: an IPv6 address is no legal master here.
		qvIPAddress theIPv4;
		// A single bad address ends the command, even if good ones came before it, and nothing has
		// been created by then.
		if (!theIPv4.set(theAddress))
			throw qvException(xwCmdlineParser::kArgumentError, xwCmdlineParser::kIllegalAddressText, 'i', theAddress);
		// The address is wrapped as a qvIPv6 because the thread takes its list of masters in that
		// type.
		theMasters.push_back(qvIPv6(theIPv4));
	}

	xwServer* const theServer = gConfig.findServerByName(theServerName);
	if (!theServer)
		throw qvException(kZoneNotConnectedCode, xwCmdlineParser::kNotConnectedText, 's', theServerName);
	if (!theServer->isAccessible() || theServer->isCloudService() || !theServer->getAccessFlag(kServerSlaveZoneFlag))
		throw qvException(kZoneNotConnectedCode, "You do not have access privileges to add slave zones.");

	std::string theServerPart;
	std::string theViewPart;
	std::string theZonePart;
	xwManagerWindowSkin::splitZoneName(theZoneName, theServerPart, theViewPart, theZonePart);
	if (!isLegalZonePart(theZonePart))
		throw qvException(xwCmdlineParser::kArgumentError, "\"$d\" is not a legal zone name.", 'd', theZonePart);
	// The view comes from the view part of the typed zone name, and the lookup is made with an
	// empty name when none was typed.
	xwView* const theView = theServer->getView(theViewPart);
	if (!theView)
		throw qvException(xwCmdlineParser::kArgumentError, "The zone \"$z\" does not exist on server \"$s\".", 'z',
		                  theZoneName, 's', theServerName);

	watchLoopThread(xwThreadLauncher::launchThread(
	    new xwAddSlaveZoneThread(theZonePart, zt_slave, false, zxZoneReplication_none, std::string(), false, false,
	                             {theView}, theMasters, std::string()),
	    qvMessage("Creating zone \"$d\"", 'd', theZoneName), gApp, xwThreadLauncher::flags_window));
	// The return value does not reflect the thread's result.
	return true;
}

// Works in three stages: gather the servers and the save comment, choose the zones and check the
// rights on them, then ask the user, close the windows and launch the deletion. A failure in the
// first two stages leaves both zones and windows untouched.
bool xwApplicationSkin::doCmdDeleteZone(std::istream& inArguments)
{
	std::string theZoneName = getNextWord(inArguments);
	if (theZoneName == "-")
	{
		if (itsCurrentZoneName.empty())
		{
			reportZoneText(qvMessage("No zone has been selected."));
			return false;
		}
		theZoneName = itsCurrentZoneName;
	}
	if (theZoneName.empty())
	{
		reportZoneText(qvMessage(xwCmdlineParser::kMissingArgumentText));
		return false;
	}
	theZoneName = zoneNameWithDot(theZoneName);
	std::string theServerPart;
	std::string theViewPart;
	std::string theZonePart;
	xwManagerWindowSkin::splitZoneName(theZoneName, theServerPart, theViewPart, theZonePart);

	std::vector<xwServer*> theServers;
	// An unknown server is reported here and the handler then returns false. A name given twice is
	// stored twice, and each of the two entries then needs a zone of its own below.
	const auto theAddServer = [&theServers](const std::string& inName) {
		const std::string theName = zoneNameWithDot(inName);
		xwServer* const theServer = gConfig.findServerByName(theName);
		if (!theServer)
		{
			reportZoneText(qvMessage(xwCmdlineParser::kNotConnectedText, 's', theName));
			return false;
		}
		theServers.push_back(theServer);
		return true;
	};
	// A server inside the zone name counts as the first listed server, so it narrows the deletion
	// just as a server typed after the name does.
	if (!theServerPart.empty() && !theAddServer(theServerPart))
		return false;

	// Words end at blanks and before '=': "sc" must be followed by '=' and the save comment.
	std::string theSaveComment;
	std::string theWord;
	for (;;)
	{
		// A false result is an error, while a successful read of an empty word marks the end of
		// the arguments.
		if (!xwCmdlineParser::readWord(inArguments, theWord))
			throw qvException(xwCmdlineParser::kArgumentError, xwCmdlineParser::kMissingArgumentText);
		if (theWord.empty())
			break;
		if (qvStringUtils::lowercase(theWord) == "sc")
		{
			// Blanks may stand between "sc" and '=', so both "sc=cleanup" and "sc =cleanup" give
			// the comment "cleanup". The '=' is peeked at first and taken from the stream only
			// when it is there. A later sc replaces an earlier one.
			xwCmdlineParser::skipBlanks(inArguments);
			if (inArguments.peek() != '=')
				return false;
			inArguments.get();
			if (!xwCmdlineParser::readWord(inArguments, theSaveComment))
				throw qvException(xwCmdlineParser::kArgumentError, xwCmdlineParser::kMissingArgumentText);
			continue;
		}
		if (!theAddServer(theWord))
			return false;
	}

	std::vector<xwZone*> theCandidates;
	// The search uses the bare zone name, so candidates can come from several servers and views.
	// The server list and the view part narrow them afterwards.
	gConfig.findZonesByName(theZonePart, &theCandidates, 0);
	if (!theViewPart.empty())
		theCandidates.erase(std::remove_if(theCandidates.begin(), theCandidates.end(),
		                                   [&theViewPart](const xwZone* inZone) {
			                                   // With a view typed, a zone that has no view cannot
			                                   // match and is dropped; the null test also protects
			                                   // the getName call after it.
			                                   return !inZone->getView() ||
			                                          qvStringUtils::stringCompare(
			                                              inZone->getView()->getName(false).c_str(),
			                                              theViewPart.c_str(), false) != 0;
		                                   }),
		                    theCandidates.end());
	if (theCandidates.empty())
		throw qvException(xwCmdlineParser::kArgumentError, "The zone \"$z\" does not exist.", 'z', theZonePart);

	std::vector<xwZone*> theZones;
	if (!theServers.empty())
	{
		// Each listed server takes its first candidate.
		for (xwZone* const theZone : theCandidates)
		{
			// A server is struck off once it has its zone. With ns1 and ns2 listed and the
			// candidates ns2/a, ns2/b and ns1/a, the first and third are chosen; ns2/b is skipped
			// because ns2 is no longer in the list.
			const auto theListed = std::find(theServers.begin(), theServers.end(), theZone->getServer());
			if (theListed == theServers.end())
				continue;
			theServers.erase(theListed);
			theZones.push_back(theZone);
		}
		// Whatever is left in the list had no candidate, and one such server stops the whole
		// command, even if zones were found on the others.
		if (!theServers.empty())
			throw qvException(kZoneNotConnectedCode, xwCmdlineParser::kNotConnectedText, 's', theServers.front()->getName());
		if (theZones.empty())
			throw qvException(kZoneNotConnectedCode, kCannotDeleteText);
	}
	else
		theZones = theCandidates;
	// With no server listed, the candidates are all taken: a zone found on three servers is
	// deleted on all three. The rights are checked for the full set first, so one zone that may
	// not be deleted prevents the deletion of the rest.
	for (const xwZone* const theZone : theZones)
		if (!theZone->existsOnServer() || !theZone->getAccessFlag(kZoneDeleteFlag))
			throw qvException(kZoneNotConnectedCode, kCannotDeleteText);

	if (shouldPromptUser())
	{
		const qvMessage theQuestion =
		    theZones.size() == 1
		        ? qvMessage("Are you sure you want to delete the zone \"$d\"?", 'd', theZones.front()->getFullName())
		        : qvMessage("Are you sure you want to delete these zones?");
		// Declining counts as a completed command and returns true, with no window closed and no
		// zone deleted.
		if (!qvDialogManager::askUser(theQuestion))
			return true;
	}

	// Unsaved changes of the zones' windows are dropped.
	std::vector<qvObjReference> theObjects;
	std::vector<xwWindow*> theWindows;
	// A zone is entered in theObjects by type and ID whether or not it is open, while theWindows
	// receives just the windows that exist.
	for (const xwZone* const theZone : theZones)
	{
		theObjects.emplace_back(objectType_dnsZone, theZone->getZoneID());
		if (theZone->getZoneWindow())
			theWindows.push_back(theZone->getZoneWindow());
	}
	// Comes before the launch, so that a window that does not close stops the deletion.
	if (!closeWindowsWorkingWith(theObjects, theWindows, 2))
		return false;

	// The current zone is dropped whichever zone it was, so no pointer to a window that was just
	// closed remains. A later "-" then needs a new selection.
	itsCurrentZoneWindow = nullptr;
	itsCurrentZoneName.clear();
	// front() is valid here because an empty candidate list has already thrown. One zone is named
	// in the title; several share a general one.
	const qvMessage theTitle = theZones.size() == 1
	                               ? qvMessage("Deleting zone \"$d\"", 'd', theZones.front()->getBaseName())
	                               : qvMessage("Deleting zones");
	watchLoopThread(xwThreadLauncher::launchThread(new xwDeleteZoneThread(theZones, theSaveComment), theTitle, gApp,
	                                               xwThreadLauncher::flags_window));
	return true;
}
