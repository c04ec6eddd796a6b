// The modal dialog base: loads its data on setup threads, saves on one save thread, and closes
// through its dialog skin. From the OK on (handleOKAction) a finished thread is the save thread.
#pragma once

#include "controllers/xwWindow.h"

class qvProgressThread;
class xwDialogBoxSkinBase;

class xwDialogBox : public xwWindow
{
public:
	// Runs a dialog modally and closes it when the holder goes out of scope.
	class handler
	{
	public:
		explicit handler(xwDialogBox* inDialog = nullptr) : itsDialog(inDialog) {}
		~handler();
		handler(const handler&) = delete;
		handler& operator=(const handler&) = delete;

		// False without a dialog or for a closed one.
		bool showModalDialog();
		void attemptClose();
		xwDialogBox* get() const { return itsDialog; }

	private:
		xwDialogBox* itsDialog;
	};

	explicit xwDialogBox(qvControllerSkin* inSkin);
	~xwDialogBox() override;

	bool supportsDocking() override { return false; }
	void threadIsDone(qvProgressThread* inThread) override;

	// True when the dialog may close at once; false when a save thread runs and will close it.
	bool handleOKAction();
	void closeDialog(bool inOK);

	virtual bool prepareForOKAction() { return true; }
	virtual bool doOKAction() { return true; }
	virtual void doCancelAction() {}
	virtual bool validateData() { return true; }
	virtual void setupThreadIsDone(qvProgressThread* inThread);
	virtual void saveThreadIsDone(qvProgressThread* inThread);
	virtual bool showModalDialog();

	bool getModalResult() const { return itsModalResult; }
	bool isSaving() const { return itsIsSaving; }

protected:
	xwDialogBoxSkinBase* getDialogSkin() const;

	bool itsModalResult = false;
	bool itsIsSaving = false;
};
