// What the zone window's text skin answers for the command line's zone commands: the save it
// starts with the range chosen by save's range item, that range's check against the auto-assign
// ranges, the window's name, records and undo stack.
#include "skins/xwZoneWindowSkin.h"

#include <algorithm>

#include "controllers/xwZoneWindow.h"
#include "engine/xwConfiguration.h"
#include "engine/xwIPAMRange.h"
#include "messages/qvMessage.h"
#include "util/qvMessageReporter.h"

// False does nothing here; in particular it does not clear a dirty flag set earlier.
void xwZoneWindowSkin::reloadData(bool inFlag)
{
	if (inFlag)
		setDirtyFlag(true);
}

void xwZoneWindowSkin::startSave(un32 inRangeID, const std::string& inComment, bool inPrompt)
{
	// The range must be kept before the save starts, since getExtendedSaveComment reads it from
	// this field and has no other way to learn the choice.
	itsAutoAssignRangeID = inRangeID;
	if (xwZoneWindow* const theWindow = getZoneWindow())
		theWindow->startSaveThread(&inComment, inPrompt);
}

bool xwZoneWindowSkin::getExtendedSaveComment(const std::list<std::string>& inChangeTexts,
                                              const std::vector<xwIPAMRange>& inAutoAssignRanges,
                                              un32 inDefaultRangeID, un32& ioRangeID, std::string& ioComment,
                                              bool inAskRange, bool inAskComment)
{
	// A chosen range matters only when the save asks for one. With 7 chosen and ranges 3 and 7
	// allowed, ioRangeID becomes 7; with 3 and 5 allowed, the choice is reported and false is
	// returned.
	if (inAskRange && itsAutoAssignRangeID != kNoRange)
	{
		const un32 theChosen = itsAutoAssignRangeID;
		if (std::any_of(inAutoAssignRanges.begin(), inAutoAssignRanges.end(),
		                [theChosen](const xwIPAMRange& inRange) { return inRange.rangeId == theChosen; }))
		{
			ioRangeID = theChosen;
			return true;
		}
		// This lookup serves the message alone: it shows the range's title, or "unknown" when the
		// configuration has no such range.
		xwIPAMRange theRange(0);
		const std::string theName = gConfig.getRangeByID(theChosen, theRange) ? theRange.itsTitle : "unknown";
		qvMessageReporter::reportMessage(
		    qvMessage("The range \"$n\" does not allow auto assignment of IP addresses.", 'n', theName));
		return false;
	}
	// A range that is already set stays: 4 remains 4, and only kNoRange is replaced by the
	// default.
	if (ioRangeID == kNoRange)
		ioRangeID = inDefaultRangeID;
	return true;
}

bool xwZoneWindowSkin::getIPAMRange(const std::vector<xwIPAMRange>& inRanges, un32 inDefaultRangeID, un32& outRangeID)
{
	outRangeID = 0;
	return true;
}

std::string xwZoneWindowSkin::getZoneName() const
{
	const xwZoneWindow* const theWindow = getZoneWindow();
	// Without a window this query and the two below answer with an empty text or null, so callers
	// need no test for the window itself.
	return theWindow ? theWindow->getZoneName() : std::string();
}

std::string xwZoneWindowSkin::recordAsString(const qvResourceRecord* inRecord, un32 inColumn) const
{
	const xwZoneWindow* const theWindow = getZoneWindow();
	return theWindow ? theWindow->recordAsString(inRecord, inColumn) : std::string();
}

xwZoneUndoStack* xwZoneWindowSkin::getUndoStack() const
{
	const xwZoneWindow* const theWindow = getZoneWindow();
	return theWindow ? theWindow->getUndoStack() : nullptr;
}
