// The DHCP options of one or more DHCP servers, or of a DHCP policy on them: the definitions are
// those of the first server; no inherited values. In policy mode OK saves nothing: the owner saves
// the policy with the options it takes from the dialog.
#pragma once

#include <string>
#include <vector>

#include "controllers/xwDHCPOptionsDialog.h"

class qvController;

class xwDHCPServerOptionsDialog : public xwDHCPOptionsDialog
{
public:
	explicit xwDHCPServerOptionsDialog(qvControllerSkin* inSkin);
	~xwDHCPServerOptionsDialog() override;

	// A new dialog from the installed window factory's skin, owned by inOwner and loading; null
	// when no skin made one.
	static xwDHCPServerOptionsDialog* create(qvController* inOwner, const std::vector<un32>& inServerIDs,
	                                         const std::string& inTitle, bool inFlag, const std::string& inPolicyName);

	std::string getLoadMessage() override { return "Loading DHCP server options..."; }
	std::string getSaveMessage() override { return "Saving DHCP server options..."; }
	void addSetupRequests(xwCommandThread* inThread) override;
	void addSaveRequests(xwCommandThread* inThread) override;
	bool prepareForOKAction() override { return true; }

	bool getFlag() const { return itsFlag; }

private:
	bool itsFlag = false;
};
