// The property dialog for one or more objects of one kind, on two field-list editors: the
// object's own fields (DHCP options or properties) and its custom fields. A subclass fills the
// load and the save command threads; this base validates the lease time, takes the save comment
// and runs both threads.
#pragma once

#include <list>
#include <map>
#include <string>
#include <vector>

#include "controllers/xwDialogBox.h"
#include "controllers/xwFieldListController.h"
#include "controllers/xwSaveCommentDialog.h"
#include "datastruct/qvFieldDef.h"
#include "datastruct/qvFieldValue.h"

class xwCommandThread;
class xwRequestThread;
class xwFieldViewDialogSkinBase;

class xwFieldViewDialog : public xwDialogBox
{
public:
	typedef std::map<un32, std::list<qvFieldValue>> fieldValueMap;

	// The name ending of DHCP option 51, the lease time in seconds.
	static constexpr const char* kLeaseTimeKey = ":51";
	static constexpr un32 kShortLeaseTime = 1800;
	// The server rejected a DHCP configuration and went back to the last good one.
	static constexpr un16 kConfigurationRejected = 8193;

	explicit xwFieldViewDialog(qvControllerSkin* inSkin);
	~xwFieldViewDialog() override;

	// Stores the objects (none, or only the undefined ID, for a new object), hands the editors to
	// the skin and launches the load thread.
	void setup(const std::vector<un32>& inObjectIDs);

	bool doOKAction() override;
	void setupThreadIsDone(qvProgressThread* inThread) override;
	void threadIsDone(qvProgressThread* inThread) override;

	virtual bool doValidate();
	virtual std::string getLoadMessage() { return "Loading..."; }
	virtual std::string getSaveMessage() { return "Saving..."; }
	virtual void addSetupRequests(xwCommandThread* inThread);
	virtual void addSaveRequests(xwCommandThread* inThread);
	// The launched save thread, or null when there was nothing to save.
	virtual xwRequestThread* startSaveThread();

	xwFieldListController& getFieldsController() { return itsFieldsController; }
	xwFieldListController& getCustomFieldsController() { return itsCustomFieldsController; }

protected:
	bool isNewObject() const;

	std::vector<un32> itsObjectIDs;
	xwFieldListController itsFieldsController;
	xwFieldListController itsCustomFieldsController;
	std::list<qvFieldDef> itsFieldDefs;
	std::list<qvFieldDef> itsCustomFieldDefs;
	fieldValueMap itsLoadedFields;
	fieldValueMap itsFields;
	fieldValueMap itsLoadedCustomFields;
	fieldValueMap itsCustomFields;
	std::string itsSaveComment;
	xwSaveCommentDialog::saveCommentDialogs itsSaveCommentDialog = xwSaveCommentDialog::Unknown;
	bool itsSkipSave = false;
};
