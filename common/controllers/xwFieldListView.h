// What shows a field-list editor: told of every element the controller adds or removes.
#pragma once

class xwFieldListController;
class xwFieldListControllerElement;

class xwFieldListView
{
public:
	virtual ~xwFieldListView() = default;
	// Before the elements are made, and after the last one.
	virtual void setup() = 0;
	virtual void appendElement(xwFieldListControllerElement* inElement) = 0;
	virtual void removeElement(xwFieldListControllerElement* inElement) = 0;
	virtual void finalize() = 0;

	// Set by the controller's set-up.
	xwFieldListController* itsController = nullptr;
};
