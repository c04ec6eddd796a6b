// The text skin of a zone window. The command line shows no record table: the display calls do
// nothing, nothing is ever selected or being edited, and every record of the window's collection
// counts as a table row.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "controllers/xwZoneWindowSkinBase.h"
#include "qvTypes.h"

class qvController;
class qvResourceRecord;
class xwIPAMRange;
class xwZoneUndoStack;
class xwZoneWindow;

class xwZoneWindowSkin : public xwZoneWindowSkinBase
{
public:
	// Makes the zone window, which the skin owns.
	xwZoneWindowSkin();
	~xwZoneWindowSkin() override = default;

	// A new skin; its zone window is linked under the owner and returned. The flag is not used
	// here (the window keeps it).
	static xwZoneWindow* create(qvController* inOwner, bool inFlag);

	void* createFindWindow() { return nullptr; }

	// ---- what the command line's zone commands ask (xwZoneWindowSkinCommands.cpp)
	static constexpr un32 kNoRange = 0xFFFFFFFF;
	// True marks the window's contents as changed.
	void reloadData(bool inFlag) override;
	// Keeps the range chosen for the save's automatic address assignment and starts the save.
	void startSave(un32 inRangeID, const std::string& inComment, bool inPrompt);
	// The command line shows no change texts with a save.
	bool showsChangeTexts() const override { return false; }
	// The chosen range when a range must be chosen: refused (reported) unless it allows automatic
	// assignment. Otherwise an unset range becomes the default one. The comment stays.
	bool getExtendedSaveComment(const std::list<std::string>& inChangeTexts,
	                            const std::vector<xwIPAMRange>& inAutoAssignRanges, un32 inDefaultRangeID,
	                            un32& ioRangeID, std::string& ioComment, bool inAskRange, bool inAskComment) override;
	// Nothing to choose from on the command line: range 0.
	bool getIPAMRange(const std::vector<xwIPAMRange>& inRanges, un32 inDefaultRangeID, un32& outRangeID);
	std::string getZoneName() const;
	std::string recordAsString(const qvResourceRecord* inRecord, un32 inColumn) const;
	xwZoneUndoStack* getUndoStack() const;
	un32 getAutoAssignRangeID() const { return itsAutoAssignRangeID; }

private:
	un32 itsAutoAssignRangeID = kNoRange;
};
