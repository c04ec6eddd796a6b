// What the zone window asks of its skin: the table display (set-up, selection, focus, size,
// quick filter), the save's preparation and its comment and range, and the dirty flag the window
// reads back. A skin without a screen answers as though nothing were selected or being edited.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "controllers/xwWindowSkinBase.h"
#include "qvTypes.h"

class qvController;
class xwIPAMRange;
class xwZoneWindow;
class xwZoneUndoStack;

class xwZoneWindowSkinBase : public xwWindowSkinBase
{
public:
	static constexpr un32 kNoRow = 0xFFFFFFFF;

	xwZoneWindowSkinBase() = default;

	// The window this skin made.
	xwZoneWindow* getZoneWindow() const;

	// ---- Display: a skin without a screen does nothing here ----
	// The column set-up of a newly bound zone; the widths are those of the Name, TTL, Type, Data
	// and Comment columns.
	virtual void setup(bool inSOAVisible, bool inShowTTL, bool inShowComment, const std::vector<un32>& inWidths) {}
	virtual void zoneHasBeenLoaded() {}
	virtual void enableCommands() {}
	virtual void selectIncorrectRecords() {}
	virtual void selectCell(un32 inRow, un32 inColumn, un32 inSubColumn) {}
	virtual void selectRow(un32 inRow) {}
	virtual void selectRows(const std::vector<un32>& inRows, bool inFlag) {}
	virtual void focusRow(un32 inRow, bool inFlag) {}
	virtual void adjustToNewTableSize() {}
	virtual void updateQuickFilter(const std::string& inText) {}
	virtual void refreshDynamicStatus() {}
	virtual void updateErrorsTree() {}
	virtual void changeDefaultTTLStatus() {}
	virtual void soaToEditFields() {}
	virtual void reloadSerial() {}
	virtual void showZoneControlStatements() {}

	// ---- Answers ----
	virtual bool prepareForSave() { return true; }
	virtual bool commitEditing() { return true; }
	virtual bool editFieldsToSoa() { return true; }
	// The cell being edited; false (outputs untouched) when none.
	virtual bool getCurrentEditCell(un32& outRow, un32& outColumn, un32& outSubColumn) { return false; }
	// The selected table rows; false (output untouched) when none.
	virtual bool getSelectedRows(std::vector<un32>& outRows) { return false; }
	virtual un32 getFocusedRow() { return kNoRow; }
	// The rows of the record table: here every record of the window's collection.
	virtual un32 countTableRows();
	virtual bool isColVisible(un32 inColumn) { return true; }

	// ---- Saving ----
	// The end of a save: clean after success, dirty again after a failure.
	virtual void saveThreadIsDone(bool inSuccess) { setDirtyFlag(!inSuccess); }
	// Whether getExtendedSaveComment shows the save's change texts. A skin that never shows them
	// spares the window building a text per changed record.
	virtual bool showsChangeTexts() const { return true; }
	// The comment and the auto-assign range of a save. Without a screen nothing is asked: a range
	// still unset becomes the default range, and the answer is true.
	virtual bool getExtendedSaveComment(const std::list<std::string>& inChangeTexts,
	                                    const std::vector<xwIPAMRange>& inAutoAssignRanges,
	                                    un32 inDefaultRangeID, un32& ioRangeID, std::string& ioComment,
	                                    bool inAskRange, bool inAskComment);
};
