// The address-space commands of qvcmd (spaces, space, addSpace), backup, which asks the central
// server for a backup of its database, and countFreeAddresses, which asks it how many addresses of
// a subnet are free.
#include <tinyxml.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "controllers/xwApplication.h"
#include "controllers/xwManagerWindow.h"
#include "controllers/xwObjectXMLCommands.h"
#include "engine/xwConfiguration.h"
#include "engine/xwThreadLauncher.h"
#include "messages/qvMessage.h"
#include "netobjects/qvNetRequestXMLCommand.h"
#include "skins/xwApplicationSkin.h"
#include "threads/xwBackupThread.h"
#include "threads/xwCommandThread.h"
#include "users/xwUserInfo.h"
#include "util/qvIPAddress.h"
#include "util/qvStringUtils.h"
#include "xwCmdlineParser.h"

namespace
{
// The name's 50 columns and the blank after them; a longer name keeps one blank.
constexpr int kSpaceNameWidth = 51;

// Sends an XML command on a command thread of its own (the command stays the caller's) and waits.
bool runXMLCommand(qvNetRequestXMLCommand& ioCommand)
{
	return xwApplicationSkin::startAndWaitForThread(new xwCommandThread(&ioCommand, false, false, std::string(), 0),
	                                                xwThreadLauncher::flags_commandHandler);
}

// After a change of the address spaces: the cache is loaded again from the central server.
void reloadAfterSpaceChange()
{
	if (xwManagerWindow* const theManager = gApp ? gApp->getManagerWindow() : nullptr)
		theManager->doReloadFromWexhold();
	xwApplicationSkin::waitOnRunningThreads();
}

// The next blank-separated word as it stands (quotes kept); empty at the end.
std::string nextPlainWord(std::istream& inStream)
{
	std::string theWord;
	inStream >> theWord;
	return theWord;
}
}

void xwApplicationSkin::addressSpaceToStdOut(const std::string& inName, const std::string& inDescription)
{
	leftAlignString(std::cout, inName, kSpaceNameWidth, false);
	std::cout << inDescription << '\n';
}

bool xwApplicationSkin::doCmdSpaces(std::istream& inArguments)
{
	std::vector<xwAddressSpace> theSpaces;
	gConfig.getAddressSpaces(theSpaces);
	for (const xwAddressSpace& theSpace : theSpaces)
		addressSpaceToStdOut(theSpace.itsName, theSpace.itsDescription);
	std::cout.flush();
	return true;
}

bool xwApplicationSkin::doCmdSpace(std::istream& inArguments)
{
	// "Lab Net" typed as two words or in quotes gives the same name.
	std::string theName;
	for (std::string theWord = nextPlainWord(inArguments); !theWord.empty(); theWord = nextPlainWord(inArguments))
	{
		if (theWord.front() == '"')
			theWord.erase(0, 1);
		if (!theWord.empty() && theWord.back() == '"')
			theWord.pop_back();
		theName += ' ' + theWord;
	}
	qvStringUtils::trim(theName, ' ');
	if (theName.empty())
	{
		xwAddressSpace theCurrent;
		gConfig.getCurrentAddressSpace(theCurrent);
		addressSpaceToStdOut(theCurrent.itsName, theCurrent.itsDescription);
		std::cout.flush();
		return true;
	}
	std::vector<xwAddressSpace> theSpaces;
	gConfig.getAddressSpaces(theSpaces);
	bool theKnown = false;
	for (const xwAddressSpace& theSpace : theSpaces)
		theKnown = theKnown || qvStringUtils::stringCompare(theSpace.itsName.c_str(), theName.c_str(), false) == 0;
	if (!theKnown)
		return xwCmdlineParser::reportFailure(qvMessage("Address space \"$u\" not found.", 'u', theName));
	const std::unique_ptr<qvNetRequestXMLCommand> theCommand(xwObjectXMLCommands::setCurrentAddressSpace(theName));
	if (!runXMLCommand(*theCommand))
		return false;
	reloadAfterSpaceChange();
	// The zones of the other space are not this one's.
	setCurrentZone(nullptr);
	return true;
}

bool xwApplicationSkin::doCmdAddSpace(std::istream& inArguments)
{
	// A quoted word is one word, so that a name or description may hold blanks; a third word is refused.
	xwCmdlineParser::argVector theArgs;
	xwCmdlineParser::parse(inArguments, 1, 2, theArgs);
	const std::string& theName = theArgs.front();
	const std::string theDescription = theArgs.size() > 1 ? theArgs[1] : std::string();
	const std::unique_ptr<qvNetRequestXMLCommand> theCommand(
	    xwObjectXMLCommands::addAddressSpace(theName, theDescription));
	if (!runXMLCommand(*theCommand))
		return false;
	reloadAfterSpaceChange();
	return true;
}

bool xwApplicationSkin::doCmdBackup(std::istream& inArguments)
{
	if (!gUser.canAdminAll())
		return xwCmdlineParser::reportFailure(qvMessage(xwCmdlineParser::kNoPrivilegesText));
	xwCmdlineParser::argVector theArgs;
	xwCmdlineParser::parse(inArguments, 0, 2, theArgs);
	const bool theOverwrite = xwCmdlineParser::extractOption("-f", theArgs);
	// The path is the central server's: the client opens nothing; empty means its data directory.
	const std::string thePath = theArgs.empty() ? std::string() : theArgs.front();
	watchLoopThread(xwThreadLauncher::launchThread(new xwBackupThread(thePath, theOverwrite), qvMessage(""), gApp,
	                                               xwThreadLauncher::flags_window));
	return true;
}

bool xwApplicationSkin::doCmdCountFreeAddresses(std::istream& inArguments)
{
	if (!xwCmdlineParser::checkIPAMAccess())
		return false;
	const std::string theWord = nextPlainWord(inArguments);
	const size_t theSlash = theWord.find('/', 1);
	const bool theWithMask = theSlash != std::string::npos;
	// The count is the central server's; a dotted mask whose one bits are not contiguous is no mask,
	// and nothing is asked.
	qvIPAddress theMask;
	if (theWithMask && theMask.set(theWord.substr(theSlash + 1)) && qvIPAddress::getSubnetMask(theMask) > 32)
		return xwCmdlineParser::reportFailure(qvMessage("\"$s\" is not a legal subnet.", 's', theWord));
	const std::unique_ptr<qvNetRequestXMLCommand> theCommand(xwObjectXMLCommands::countFreeAddresses(
	    theWithMask ? theWord.substr(0, theSlash) : theWord, theWithMask ? theWord.substr(theSlash + 1) : std::string(),
	    theWithMask));
	if (!runXMLCommand(*theCommand))
		return false;
	const TiXmlElement* const theAnswer = theCommand->getAnswerNode().FirstChildElement();
	const TiXmlElement* const theCount = theAnswer ? theAnswer->FirstChildElement("count") : nullptr;
	const char* const theText = theCount ? theCount->GetText() : nullptr;
	std::cout << (theText ? theText : "0") << '\n';
	std::cout.flush();
	return true;
}
