// The skin operations a query window asks for. The text front end draws no table: its skin keeps
// the window's title and does nothing here.
#pragma once

#include "controllers/xwWindowSkinBase.h"

class xwTree;

class xwQueryWindowSkinBase : public xwWindowSkinBase
{
public:
	virtual void doFinalSetup() {}
	virtual void autoFitColumns() {}
	// The rows or columns of the tree have changed. Main thread only.
	virtual void reloadTree(const xwTree* inTree) {}
};
