// The text skin of the DHCP configuration window: it draws no pages, rows or buttons and keeps a
// copy of the window's scope instances; the command handlers read the window's trees themselves.
#pragma once

#include <vector>

#include "controllers/xwDHCPConfigWindowSkinBase.h"
#include "engine/xwScope.h"

class xwDHCPConfigWindow;

class xwDHCPConfigWindowSkin : public xwDHCPConfigWindowSkinBase
{
public:
	// Creates its window.
	xwDHCPConfigWindowSkin();
	~xwDHCPConfigWindowSkin() override;

	// A new skin; its window, which it owns, not yet set up.
	static xwDHCPConfigWindow* create();

	void setScopes(const std::vector<xwScope>& inScopes) override { itsScopes = inScopes; }
	void initialize() override {}
	void reloadTree(const xwTree* inTree) override {}
	void refreshGraphics() override {}
	void enableDisableButtons() override {}

	const std::vector<xwScope>& getScopes() const { return itsScopes; }

private:
	std::vector<xwScope> itsScopes;
};
