// The change history the central server keeps for an object, or for every object of a kind: who
// changed what when, with the save comment and the change's data, in six columns. One window per
// object: asking again for the same object brings its window to the front.
#pragma once

#include <list>
#include <string>

#include "controllers/xwQueryWindow.h"
#include "netrequests/xwObjectLogEntry.h"

class xwHistoryQueryWindow : public xwQueryWindow
{
public:
	explicit xwHistoryQueryWindow(qvControllerSkin* inSkin);
	~xwHistoryQueryWindow() override;

	// The window already showing the object's history, brought to the front, or a new one under
	// the owner; null when the front end makes no such window.
	static xwHistoryQueryWindow* createOrBringToFront(qvController* inOwner, objectType inType, un32 inID,
	                                                  const std::string& inName);

	void setup(qvController* inOwner, objectType inType, un32 inID, const std::string& inName);
	bool isWorkingWith(objectType inType, unsigned inID) const override;
	// The header line of the printed result.
	std::string getHeaderStr() const;
	// Checks the dates (2049 with field 2 or 3) and starts the query; empty texts filter nothing.
	void doPerformQuery(const std::string& inData, const std::string& inUserName, const std::string& inFrom,
	                    const std::string& inTo, un32 inLimit, objectType inType);
	void threadIsDone(qvProgressThread* inThread) override;

	objectType getObjType() const { return itsObjType; }
	un32 getObjID() const { return itsObjID; }
	const std::string& getObjName() const { return itsObjName; }
	const std::list<xwObjectLogEntry>& getLogEntries() const { return itsLogEntries; }

	// The result's columns.
	static const xwTree::columnInfo kColumns[];

private:
	objectType itsObjType = objectType_unknown;
	un32 itsObjID = 0xFFFFFFFF;
	std::string itsObjName;
	// Filled by the query's reply, off the main thread, while the query's thread waits.
	std::list<xwObjectLogEntry> itsLogEntries;
};
