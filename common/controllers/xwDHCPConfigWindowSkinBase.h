// The skin operations the DHCP configuration window asks for. The text front end draws nothing:
// its skin only keeps a copy of the window's scope instances.
#pragma once

#include <vector>

#include "controllers/xwTree.h"
#include "controllers/xwWindowSkinBase.h"
#include "engine/xwScope.h"

class xwDHCPConfigWindowSkinBase : public xwWindowSkinBase
{
public:
	// The window's scope instances, one per page, in page order.
	virtual void setScopes(const std::vector<xwScope>& inScopes) {}
	// The pages exist; their rows come with the first load.
	virtual void initialize() {}
	// The rows or columns of one of the window's trees have changed. Main thread only.
	virtual void reloadTree(const xwTree* inTree) {}
	virtual void refreshGraphics() {}
	virtual void enableDisableButtons() {}
};
