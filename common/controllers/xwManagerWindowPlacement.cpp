// The manager window: moving objects into an address space, the current address space, placing
// ranges in a cloud network and in an AD site, the per-object errors of XML replies, and the end
// of the window's threads, which finishes these operations.
#include <tinyxml.h>

#include "controllers/qvDialogManager.h"
#include "controllers/xwApplication.h"
#include "controllers/xwIPAMRangePropertiesDialog.h"
#include "controllers/xwManagerWindow.h"
#include "controllers/xwObjectXMLCommands.h"
#include "controllers/xwSaveCommentDialog.h"
#include "debug/qvInfoLog.h"
#include "engine/ManagerLists/xwManagerBucket.h"
#include "engine/ManagerLists/xwManagerDHCPServerList.h"
#include "engine/ManagerLists/xwManagerDNSServerList.h"
#include "engine/ManagerLists/xwManagerList.h"
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwThreadLauncher.h"
#include "messages/qvException.h"
#include "messages/qvMessage.h"
#include "netobjects/qvNetRequestXMLCommand.h"
#include "netrequests/vuzNReqGetIPAMRanges.h"
#include "netrequests/vuzNReqPlaceInADSite.h"
#include "threads/xwCommandThread.h"
#include "threads/xwMoveToAddressSpaceThread.h"
#include "util/qvStringUtils.h"
#include "util/qvXMLUtil.h"

namespace
{
// The central server wants the move confirmed; the AD-site placement wants to be forced.
constexpr un16 kMoveNeedsConfirmation = 16432;
constexpr un16 kPlacementNeedsForce = 16412;

// The name of the first object selected in the list, or empty.
template <class Lookup>
std::string firstSelectedName(xwManagerList* inList, Lookup inLookup)
{
	std::vector<un32> theIDs;
	// front() below needs at least one ID, so an unsuccessful getSelectedObjects must end here.
	if (!inList || !inList->getSelectedObjects(false, nullptr, theIDs))
		return std::string();
	return inLookup(theIDs.front());
}
}

// Moves whatever is selected in the current list. The question and the sending are left to
// moveObjectsToAddressSpace, which works on explicit IDs.
void xwManagerWindow::moveToAddressSpace(un32 inAddressSpaceID, bool inForce)
{
	xwManagerList* const theList = getSelectedList();
	if (!itsSelectedBucket || !theList)
		return;
	std::vector<un32> theIDs;
	theList->getSelectedObjects(false, nullptr, theIDs);
	if (theIDs.empty())
	{
		if (qvInfoLog::checksEnabled())
			qvInfoLog::assertionFailed(__FILE__, __LINE__, "!theObjectList.empty()");
		return;
	}
	moveObjectsToAddressSpace(theList->getObjectType(), theIDs, inAddressSpaceID, inForce);
}

// Starts the move and returns without waiting for it. The answer is handled at the thread's end by
// takePlacementAnswers, which may ask the user once more and record the move for
// repeatConfirmedMove.
void xwManagerWindow::moveObjectsToAddressSpace(objectType inType, const std::vector<un32>& inIDs,
                                                un32 inAddressSpaceID, bool inForce)
{
	if (inIDs.empty())
		return;
	// repeatConfirmedMove passes true after the user has agreed, so a repeated move does not ask
	// this question again.
	if (!inForce)
	{
		xwAddressSpace theSpace;
		gConfig.getAddressSpace(inAddressSpaceID, theSpace);
		// Only the text for a single object contains $o, so the name is looked up and filled in
		// only for that case.
		qvMessage theQuestion(inIDs.size() == 1 ? "Are you sure you want to move \"$o\" into \"$s\"?"
		                                        : "Are you sure you want to move the selected objects into \"$s\"?");
		theQuestion.setParam('s', theSpace.itsName);
		if (inIDs.size() == 1)
			theQuestion.setParam('o', objectNameForMove(inType, inIDs.front()));
		if (!qvDialogManager::askUser(theQuestion))
			return;
	}
	xwThreadLauncher::launchThread(new xwMoveToAddressSpaceThread(inType, inIDs, inAddressSpaceID, inForce),
	                               qvMessage(""), this, xwThreadLauncher::flags_window);
}

std::string xwManagerWindow::objectNameForMove(objectType inType, un32 inID) const
{
	switch (inType)
	{
	case objectType_dhcpServer:
		return firstSelectedName(reinterpret_cast<xwManagerList*>(getDHCPServerList()), [](un32 inServerID) {
			xwDHCPServer theServer;
			return gConfig.getDHCPServerByID(inServerID, theServer) ? theServer.getName() : std::string();
		});
	case objectType_range:
	{
		// An ID unknown to the configuration gives an empty name, and the question is still asked.
		xwIPAMRange theRange(0);
		return gConfig.getRangeByID(inID, theRange) ? theRange.itsTitle : std::string();
	}
	case objectType_dnsServer:
		return firstSelectedName(reinterpret_cast<xwManagerList*>(getDNSServerList()), [](un32 inServerID) {
			const xwServer* const theServer = gConfig.findServerByID(inServerID);
			return theServer ? theServer->getName() : std::string();
		});
	default:
		return "object";
	}
}

// Sends the new current space and returns at once. The stored preference is erased before the
// outcome is known, so it is gone even if the command fails.
void xwManagerWindow::addressSpaceChanged(const xwAddressSpace& inSpace)
{
	qvNetRequestXMLCommand* const theCommand = xwObjectXMLCommands::setCurrentAddressSpace(inSpace.itsReference);
	if (gApp)
		gApp->getPrefs().erase("currentAddressSpace");
	xwThreadLauncher::launchThread(new xwCommandThread(theCommand, true, true, std::string(), 0), qvMessage(""), this,
	                               xwThreadLauncher::flags_window);
}

// Asks at most once about ranges that already belong elsewhere, then asks for a comment, and sends
// all ranges in one command. Saying no at either step sends nothing.
void xwManagerWindow::placeInCloudNetwork(const std::vector<un32>& inRangeIDs, un32 inCloudNetworkID)
{
	for (const un32 theID : inRangeIDs)
	{
		xwIPAMRange theRange(0);
		// An unknown range is left out of the check only; its ID is still part of the command.
		if (!gConfig.getRangeByID(theID, theRange))
			continue;
		// value3 is compared as the range's present cloud network. With target 5, ranges holding 5
		// or kNoObjectID raise no question, while one holding 8 does.
		if (theRange.value3 != inCloudNetworkID && theRange.value3 != kNoObjectID)
		{
			if (!qvDialogManager::askUser(std::string(xwIPAMRangePropertiesDialog::kCloudNetworkMoveQuestion)))
				return;
			// One yes covers the whole list, so the remaining ranges need no check.
			break;
		}
	}
	std::string theComment;
	if (!xwSaveCommentDialog::doSaveCommentDialog(theComment, xwSaveCommentDialog::Clouds, "", ""))
		return;
	qvNetRequestXMLCommand* const theCommand =
	    xwObjectXMLCommands::placeInCloudNetwork(inRangeIDs, inCloudNetworkID, theComment);
	xwThreadLauncher::launchThread(new xwCommandThread(theCommand, true, true, std::string(), 0), qvMessage(""), this,
	                               xwThreadLauncher::flags_window);
}

// Makes up to two attempts with the same comment: one without force and, if the answer was
// kPlacementNeedsForce and the user agrees, one with it. Unlike the cloud placement it waits for
// its thread, because the result decides whether to go on.
void xwManagerWindow::placeInADSite(const std::vector<un32>& inRangeIDs, un32 inADSiteID)
{
	std::string theComment;
	if (!xwSaveCommentDialog::doSaveCommentDialog(theComment, xwSaveCommentDialog::PlaceInADSite, "", ""))
		return;
	for (const bool theForce : {false, true})
	{
		std::vector<xwIPAMRange> theRanges;
		auto* const theThread = new xwCommandThread(nullptr, true, false, std::string(), 0);
		theThread->addRequest(new vuzNReqPlaceInADSite(inADSiteID, inRangeIDs, theForce, theComment), true, true);
		// Reads the ranges again after the placement, so that the configuration can be given their
		// new state once the thread has succeeded.
		theThread->addRequest(new vuzNReqGetIPAMRanges(inRangeIDs, theRanges), true, true);
		// The end of the first attempt keeps a wish to force for this wait instead of showing it.
		itsADSitePlacement = theForce ? nullptr : theThread;
		// Cleared before the launch, so that a question found after the wait can only come from
		// this attempt.
		itsADSiteForceQuestion.clear();
		xwThreadLauncher::launchThread(theThread, qvMessage("Updating folders"), this, xwThreadLauncher::flags_window);
		// The thread's end may be handled during the wait or after it.
		qvProgressThread::waiter theWaiter(theThread);
		const bool theSuccess = waitOnThread(theThread, nullptr);
		// If the thread's end was already handled, takePlacementAnswers has stored the question
		// and cleared the error. Otherwise the same is done here, so the later end finds no error
		// to show. isGone must be asked before theThread is touched, as the object may no longer
		// exist.
		if (!theSuccess && !theForce && !theWaiter.isGone() &&
		    theThread->getThreadError().itsErrorCode == kPlacementNeedsForce)
		{
			itsADSiteForceQuestion = theThread->getThreadError().buildMessage();
			theThread->clearThreadError();
		}
		// The wait is over, so a later thread end must not be taken for this placement.
		itsADSitePlacement = nullptr;
		if (theSuccess)
		{
			gConfig.updateIPAMRanges(theRanges);
			return;
		}
		// An empty question means that the failure was not a wish for force, so there is nothing
		// to repeat. Only a yes after the unforced attempt reaches the second pass.
		if (theForce || itsADSiteForceQuestion.empty() || !qvDialogManager::askUser(itsADSiteForceQuestion))
			return;
	}
}

// The selection counts as a whole: it is movable only if there is one and no object in it rules
// itself out.
bool xwManagerWindow::hasMovableItemsSelected() const
{
	xwManagerList* const theList = getSelectedList();
	if (!itsSelectedBucket || !theList)
		return false;
	std::vector<un32> theIDs;
	if (!theList->getSelectedObjects(false, nullptr, theIDs))
		return false;
	switch (theList->getObjectType())
	{
	case objectType_range:
		for (const un32 theID : theIDs)
		{
			xwIPAMRange theRange(0);
			// One range that is unknown or has a rangeType other than 0 rejects them all: types 0,
			// 0 and 2 give false.
			if (!gConfig.getRangeByID(theID, theRange) || theRange.rangeType != 0)
				return false;
		}
		return true;
	case objectType_dnsServer:
	case objectType_dhcpServer:
	case objectType_ipAddress:
		return true;
	default:
		return false;
	}
}

// Looks for an "errors" element in the first element of the reply and writes its objectError
// entries to the console. A null reply or a missing level means there is nothing to report.
// Exceptions are logged and not passed on, so a bad reply cannot break off the handling of the
// thread's end.
void xwManagerWindow::writeXMLCommandErrorsToConsole(const TiXmlNode* inReply)
{
	try
	{
		const TiXmlElement* const theResponse = inReply ? inReply->FirstChildElement() : nullptr;
		const TiXmlElement* const theErrors = theResponse ? theResponse->FirstChildElement("errors") : nullptr;
		if (!theErrors)
			return;
		for (const TiXmlElement* theError = theErrors->FirstChildElement("objectError"); theError;
		     theError = theError->NextSiblingElement())
		{
			const std::string theRef = qvXMLUtil::strValueDef(theError->FirstChildElement("ref"), "");
			const std::string theText = qvXMLUtil::strValueDef(theError->FirstChildElement("error"), "");
			if (gApp)
				gApp->logToConsole(theText + " Object reference: " + theRef);
		}
	}
	catch (const std::exception& theException)
	{
		// A reply that cannot be read writes nothing more.
		qvInfoLog::log(7, std::string("The errors of an XML reply could not be read: ") + theException.what());
	}
	catch (...)
	{
		qvInfoLog::log(7, "The errors of an XML reply could not be read: an exception of an unknown kind");
	}
}

// Works on a thread that is ending and turns two error codes into questions for the user. Clearing
// the thread's error marks it as dealt with; errors with other codes stay in the thread. The move
// itself is not repeated here but only recorded for repeatConfirmedMove.
void xwManagerWindow::takePlacementAnswers(qvProgressThread* inThread)
{
	// Null for a thread of another class, which then has no error to look at here.
	auto* const theRequestThread = dynamic_cast<xwRequestThread*>(inThread);
	if (theRequestThread && !theRequestThread->getThreadError().empty())
	{
		// This may refer to the thread's own error, so its text has to be built before
		// clearThreadError is called.
		const qvErrorMessage& theError = theRequestThread->getThreadError();
		if (theError.itsErrorCode == kMoveNeedsConfirmation)
		{
			if (qvDialogManager::askUser(theError.buildMessage() + "\nWould you like to continue with this move?"))
			{
				// Starts from a fresh record, so that no IDs or type of an earlier move are mixed
				// into this one.
				itsConfirmedMove = confirmedMove();
				if (const auto* const theMove = dynamic_cast<const xwMoveToAddressSpaceThread*>(inThread))
				{
					// Exactly the objects the user was asked about, whatever is selected now.
					itsConfirmedMove.itsWanted = true;
					itsConfirmedMove.itsOfSentObjects = true;
					itsConfirmedMove.itsType = theMove->getObjectType();
					itsConfirmedMove.itsIDs = theMove->getObjectIDs();
					itsConfirmedMove.itsAddressSpaceID = theMove->getAddressSpaceID();
				}
				else if (const auto* const theCommand = dynamic_cast<const xwCommandThread*>(inThread))
				{
					// A command thread with this tag brings only the address space, in its tag
					// number, and no object IDs. itsOfSentObjects is therefore not set, and the
					// repeat uses the selection of that moment.
					if (qvStringUtils::stringCompare(theCommand->getTag().c_str(), xwMoveToAddressSpaceThread::kTag,
					                                 false) == 0)
					{
						itsConfirmedMove.itsWanted = true;
						itsConfirmedMove.itsAddressSpaceID = theCommand->getTagNumber();
					}
				}
			}
			// Cleared after a no as well: the user has already seen the message in the question.
			theRequestThread->clearThreadError();
		}
		else if (inThread == itsADSitePlacement && theError.itsErrorCode == kPlacementNeedsForce)
		{
			// The placement that waits for this thread asks whether to force it.
			itsADSiteForceQuestion = theError.buildMessage();
			theRequestThread->clearThreadError();
		}
	}
	// Done whether or not the thread had an error, because a reply may list errors of single
	// objects although the request as a whole went through.
	if (const auto* const theCommand = dynamic_cast<const xwCommandThread*>(inThread))
		for (const xwCommandThread::reqEntry& theEntry : theCommand->getEntries())
			if (const auto* const theXML = dynamic_cast<const qvNetRequestXMLCommand*>(theEntry.itsRequest))
				writeXMLCommandErrorsToConsole(&theXML->getAnswerNode());
}

// Sends the move recorded by takePlacementAnswers, this time forced, and does nothing if none is
// recorded.
void xwManagerWindow::repeatConfirmedMove()
{
	if (!itsConfirmedMove.itsWanted)
		return;
	// Copied and reset before sending, so that another call in the meantime finds nothing wanted
	// and the move does not go out twice.
	const confirmedMove theMove = itsConfirmedMove;
	itsConfirmedMove = confirmedMove();
	if (theMove.itsOfSentObjects)
		moveObjectsToAddressSpace(theMove.itsType, theMove.itsIDs, theMove.itsAddressSpaceID, true);
	else
		moveToAddressSpace(theMove.itsAddressSpaceID, true);
}
