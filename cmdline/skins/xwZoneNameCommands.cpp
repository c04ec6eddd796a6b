// The zone names of the command line: the current zone that "-" stands for, and the lookups every
// zone command makes of its zone argument.
#include "skins/xwApplicationSkin.h"

#include "controllers/xwZoneWindow.h"
#include "engine/xwZone.h"
#include "messages/qvMessage.h"
#include "skins/xwManagerWindowSkin.h"
#include "util/qvMessageReporter.h"
#include "util/qvStringUtils.h"

namespace
{
// Every zone or server name typed by the user is looked up with its trailing dot.
void addTrailingDotIfNeeded(std::string& ioName)
{
	// Testing for empty first keeps an empty name empty, so callers can still tell a missing
	// argument, and back() is not called on an empty string.
	if (!ioName.empty() && ioName.back() != '.')
		ioName += '.';
}
}

xwZone* xwApplicationSkin::getZone(std::string inName, bool inMastersOnly, bool inReport)
{
	if (inName == "-")
	{
		if (itsCurrentZoneName.empty())
		{
			if (inReport)
				qvMessageReporter::reportMessage(qvMessage("No zone has been selected."));
			return nullptr;
		}
		// From here the current zone takes the same path as a typed name, so it is looked up
		// afresh and can still turn out not to exist.
		inName = itsCurrentZoneName;
	}
	if (inName.empty())
	{
		if (inReport)
			qvMessageReporter::reportMessage(qvMessage("Command missing an argument."));
		return nullptr;
	}
	addTrailingDotIfNeeded(inName);
	xwZone* const theZone = itsManagerWinSkin ? itsManagerWinSkin->findZoneByUniqueName(inName, inMastersOnly) : nullptr;
	if (!theZone && inReport)
		qvMessageReporter::reportMessage(inMastersOnly ? qvMessage("Master zone \"$z\" not found.", 'z', inName)
		                                               : qvMessage("The zone \"$z\" does not exist.", 'z', inName));
	return theZone;
}

namespace
{
// Null covers three cases: no zone, a zone without a window, and a window of another type.
xwZoneWindow* zoneWindowOf(const xwZone* inZone)
{
	return inZone ? dynamic_cast<xwZoneWindow*>(inZone->getZoneWindow()) : nullptr;
}
}

xwZoneWindow* xwApplicationSkin::findZoneWindow(std::string inName)
{
	addTrailingDotIfNeeded(inName);
	return itsManagerWinSkin ? zoneWindowOf(itsManagerWinSkin->findZoneByUniqueName(inName, true)) : nullptr;
}

// Window and name are set or cleared together here. Code that needs "-" to outlive a reload resets
// itsCurrentZoneWindow directly and keeps the name.
void xwApplicationSkin::setCurrentZone(xwZoneWindow* inWindow)
{
	itsCurrentZoneWindow = inWindow;
	if (inWindow && inWindow->getZone() && itsManagerWinSkin)
		itsCurrentZoneName = itsManagerWinSkin->getUniqueZoneName(inWindow->getZone());
	else
		itsCurrentZoneName.clear();
}

xwZoneWindow* xwApplicationSkin::openZone(std::string inName)
{
	if (inName.empty())
	{
		qvMessageReporter::reportMessage(qvMessage("Command missing an argument."));
		return nullptr;
	}
	addTrailingDotIfNeeded(inName);
	xwZone* const theZone = itsManagerWinSkin ? itsManagerWinSkin->findZoneByUniqueName(inName, true) : nullptr;
	if (!theZone)
	{
		qvMessageReporter::reportMessage(qvMessage("Master zone \"$z\" not found.", 'z', inName));
		return nullptr;
	}
	if (theZone->getType() != zt_master)
	{
		qvMessageReporter::reportMessage(
		    qvMessage("Could not open the zone \"$d\" because it is not a master zone.", 'd', inName));
		return nullptr;
	}
	// A zone that is already open keeps its window, and nothing is loaded again.
	if (xwZoneWindow* const theWindow = zoneWindowOf(theZone))
		return theWindow;
	openZoneWindowFromList(theZone);
	// The window is looked up again after the wait, so the answer reflects how the loading ended,
	// not just that it was started.
	waitOnRunningThreads();
	return zoneWindowOf(theZone);
}

bool xwApplicationSkin::openZoneIfNeeded(std::string inName)
{
	if (inName.empty())
	{
		qvMessageReporter::reportMessage(qvMessage("Command missing an argument."));
		return false;
	}
	if (inName == "-")
	{
		// With a window at hand "-" needs no lookup. With a name alone, as after a reload, the
		// zone is opened again by that name.
		if (itsCurrentZoneWindow)
			return true;
		if (itsCurrentZoneName.empty())
		{
			qvMessageReporter::reportMessage(qvMessage("No zone has been selected."));
			return false;
		}
		inName = itsCurrentZoneName;
	}
	addTrailingDotIfNeeded(inName);
	// Case does not matter: "Example.COM" becomes "Example.COM." and matches a current zone
	// "example.com.".
	if (itsCurrentZoneWindow && qvStringUtils::lowercase(inName) == qvStringUtils::lowercase(itsCurrentZoneName))
		return true;
	// A failed open has been reported by openZone, and its null clears the current zone as well.
	setCurrentZone(openZone(inName));
	return itsCurrentZoneWindow != nullptr;
}
