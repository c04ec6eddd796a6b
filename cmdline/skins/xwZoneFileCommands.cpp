// The zone-file commands of qvcmd: replaceZone puts a zone file's records in place of a zone's,
// export writes a zone to a zone file, from its window or, with -aging, as the server keeps it.
#include <fstream>
#include <string>
#include <utility>

#include "controllers/xwApplication.h"
#include "controllers/xwZoneWindow.h"
#include "datastruct/qvRecordCollection.h"
#include "engine/xwThreadLauncher.h"
#include "engine/xwZone.h"
#include "messages/qvMessage.h"
#include "netrequests/yixNReqZoneBackup.h"
#include "skins/xwApplicationSkin.h"
#include "skins/xwManagerWindowSkin.h"
#include "threads/xwCommandThread.h"
#include "util/qvMessageReporter.h"
#include "util/qvStringUtils.h"
#include "xwCmdlineParser.h"

namespace
{
// The fixed false lets a handler report and fail in a single return statement.
bool reportFileCommand(const qvMessage& inMessage)
{
	qvMessageReporter::reportMessage(inMessage);
	return false;
}

bool reportWriteError(const std::string& inFileName)
{
	return reportFileCommand(qvMessage("Error writing to file \"$f\".", 'f', inFileName));
}

// Whether everything written reached the file: the last bytes go at the flush and the close.
bool finishFile(std::ofstream& ioFile)
{
	ioFile.flush();
	// The state is sampled before the close and tested again after it, since close sets the fail
	// bit when its own work fails. The file is closed even if an earlier write went wrong.
	const bool theGood = ioFile.good();
	ioFile.close();
	return theGood && !ioFile.fail();
}
}

// Steps run in a strict order: find the master zone, read the file, close the zone's open window,
// open it afresh, then replace the records. Most failures report a message and return false, but
// an unopenable file throws out of readZoneFile.
bool xwApplicationSkin::doCmdReplaceZone(std::istream& inArguments)
{
	std::string theName = getNextWord(inArguments);
	if (theName == "-")
	{
		if (itsCurrentZoneName.empty())
			return reportFileCommand(qvMessage("No zone has been selected."));
		theName = itsCurrentZoneName;
	}
	if (theName.empty())
		return reportFileCommand(qvMessage(xwCmdlineParser::kMissingArgumentText));
	if (theName.back() != '.')
		theName += '.';
	xwZone* const theZone = itsManagerWinSkin ? itsManagerWinSkin->findZoneByUniqueName(theName, true) : nullptr;
	if (!theZone)
		return reportFileCommand(qvMessage("Master zone \"$z\" not found.", 'z', theName));

	// The file is read before the open window is touched: a wrong name or a file that does not
	// parse leaves the window and its changes as they are.
	const std::string theFileName = getNextWord(inArguments);
	if (theFileName.empty())
		return reportFileCommand(qvMessage(xwCmdlineParser::kMissingArgumentText));
	qvRecordCollection theRecords;
	// The zone's base name is used because the typed name may also carry a server or a view.
	readZoneFile(theFileName, theZone->getBaseName(), theRecords);

	if (xwWindow* const theOpen = theZone->getZoneWindow())
	{
		// When the user is not to be prompted the option is 2, close without saving, so pending
		// changes are dropped. A refusal ends the command with the window still open.
		if (!theOpen->wantsToClose(false, shouldPromptUser() ? 3 : 2))
			return false;
		// The current zone is let go before the window closes, so itsCurrentZoneWindow is not left
		// pointing at a closed window.
		if (itsCurrentZoneWindow == theOpen)
			setCurrentZone(nullptr);
		theOpen->attemptClose(false);
		// Threads still running from the close have to finish before the same zone is opened
		// again.
		waitOnRunningThreads();
	}
	setCurrentZone(openZone(theName));
	xwZoneWindow* const theWindow = itsCurrentZoneWindow;
	if (!theWindow)
		return false;
	if (!theWindow->canSave() || theWindow->itsOtherAccess != xwZoneWindow::access_full)
		return reportFileCommand(qvMessage("You do not have enough access privileges to add this record."));
	// Opening may have started threads. The records are replaced only once these are done and have
	// left no message in the queue.
	waitOnRunningThreads();
	if (qvMessageReporter::queuedCount() != 0)
		return false;
	// The records are moved into the window, so theRecords must not be used after this call.
	if (!theWindow->doReplace(std::move(theRecords)))
		return reportFileCommand(qvMessage("You do not have the correct access privileges."));
	return true;
}

// The first word decides the form: "export example out.txt" goes through the zone's window,
// "export -aging example out.txt" through a backup request.
bool xwApplicationSkin::doCmdExport(std::istream& inArguments)
{
	const std::string theWord = getNextWord(inArguments);
	if (qvStringUtils::lowercase(theWord) == "-aging")
	{
		std::string theName = getNextWord(inArguments);
		const std::string theFileName = getNextWord(inArguments);
		// Testing the second word is enough to catch a missing zone name too, because a single
		// word is read as the name and leaves the file name empty.
		if (theFileName.empty())
			return reportFileCommand(qvMessage(xwCmdlineParser::kMissingArgumentText));
		if (!theName.empty() && theName.back() != '.')
			theName += '.';
		const xwZone* const theZone =
		    itsManagerWinSkin ? itsManagerWinSkin->findZoneByUniqueName(theName, true) : nullptr;
		if (!theZone)
			return reportFileCommand(qvMessage("Master zone \"$z\" not found.", 'z', theName));
		qvRecordCollection theRecords(theZone->getBaseName());
		// The request is built on theRecords and the thread on the request. Both are locals, so
		// they must outlive the thread, which the wait below ensures.
		yixNReqZoneBackup theRequest(theZone->getZoneID(), theRecords);
		qvProgressThread::waiter theWaiter(
		    xwThreadLauncher::launchThread(new xwCommandThread(&theRequest, false, false, std::string(), 0),
		                                   qvMessage(""), gApp, xwThreadLauncher::flags_commandHandler));
		waitOnRunningThreads();
		if (!theWaiter.wasSuccessful() || qvMessageReporter::queuedCount() != 0)
			return false;
		// Opening truncates the file, so it happens after the backup has succeeded; a failed
		// request leaves an existing file as it was.
		std::ofstream theFile(theFileName, std::ios::out | std::ios::trunc | std::ios::binary);
		if (!theFile.is_open())
			return reportWriteError(theFileName);
		theRecords.write(theFile, true);
		return finishFile(theFile) || reportWriteError(theFileName);
	}

	const std::string theFileName = getNextWord(inArguments);
	if (theFileName.empty())
		return reportFileCommand(qvMessage(xwCmdlineParser::kMissingArgumentText));
	// This has to succeed first, since itsCurrentZoneWindow is dereferenced below without a test.
	// It also comes before the truncating open, so a zone that cannot be opened costs no file.
	if (!openZoneIfNeeded(theWord))
		return false;
	std::ofstream theFile(theFileName, std::ios::out | std::ios::trunc | std::ios::binary);
	if (!theFile.is_open())
		return reportWriteError(theFileName);
	const bool theWritten = itsCurrentZoneWindow->doExport(theFile, true, false);
	// finishFile stands first so that it runs even when doExport failed; with the operands
	// swapped, the short circuit would skip the flush and close.
	return (finishFile(theFile) && theWritten) || reportWriteError(theFileName);
}
