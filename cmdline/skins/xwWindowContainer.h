// The hold of a command handler on the window or dialog it opened: made on the handler's stack
// right after the window opens, it closes the window without saving whichever way the handler
// leaves.
#pragma once

class qvController;

class xwWindowContainer
{
public:
	explicit xwWindowContainer(qvController* inController) : itsController(inController) {}
	xwWindowContainer(const xwWindowContainer&) = delete;
	xwWindowContainer& operator=(const xwWindowContainer&) = delete;
	virtual ~xwWindowContainer();

	// Asks the controller to close without saving and closes it when it agrees; then forgets it.
	void close();

private:
	qvController* itsController;
};

// The same hold on a field-view dialog.
class xwFieldViewDialogContainer : public xwWindowContainer
{
public:
	using xwWindowContainer::xwWindowContainer;
};
