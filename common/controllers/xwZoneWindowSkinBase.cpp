/*
 * Gives the answers of a skin without a screen, taken from its zone window or straight from the
 * arguments.
 */
#include "controllers/xwZoneWindowSkinBase.h"

#include "controllers/xwZoneWindow.h"

xwZoneWindow* xwZoneWindowSkinBase::getZoneWindow() const
{
	// Null when the guts are not a zone window, so callers must test the result.
	return dynamic_cast<xwZoneWindow*>(getGuts());
}

un32 xwZoneWindowSkinBase::countTableRows()
{
	const xwZoneWindow* const theWindow = getZoneWindow();
	return theWindow ? theWindow->itsRecords.countRecords() : 0;
}

bool xwZoneWindowSkinBase::getExtendedSaveComment(const std::list<std::string>& inChangeTexts,
                                                  const std::vector<xwIPAMRange>& inAutoAssignRanges,
                                                  un32 inDefaultRangeID, un32& ioRangeID, std::string& ioComment,
                                                  bool inAskRange, bool inAskComment)
{
	// A range already chosen wins: 7 with a default of 3 stays 7.
	if (ioRangeID == 0xFFFFFFFF)
		ioRangeID = inDefaultRangeID;
	return true;
}
