// The DHCP options of one or more scopes, or of a DHCP policy on them: the definitions are those of
// the first scope's server. The inherited values are loaded for one scope, for scopes on one
// server, and for the two servers of a split scope (one name, or one failover relationship).
#pragma once

#include <string>
#include <vector>

#include "controllers/xwDHCPOptionsDialog.h"
#include "engine/xwScope.h"

class qvController;

class xwDHCPScopeOptionsDialog : public xwDHCPOptionsDialog
{
public:
	explicit xwDHCPScopeOptionsDialog(qvControllerSkin* inSkin);
	~xwDHCPScopeOptionsDialog() override;

	// A new dialog from the installed window factory's skin, owned by inOwner and loading; null
	// when no skin made one.
	static xwDHCPScopeOptionsDialog* create(qvController* inOwner, const std::vector<un32>& inScopeIDs,
	                                        const std::string& inTitle, bool inFlag, const std::string& inPolicyName);

	std::string getLoadMessage() override { return "Loading DHCP scope options..."; }
	std::string getSaveMessage() override { return "Saving DHCP scope options..."; }
	// Nothing at all for a first scope the cache does not know.
	void addSetupRequests(xwCommandThread* inThread) override;
	void addSaveRequests(xwCommandThread* inThread) override;

	bool getFlag() const { return itsFlag; }

private:
	// Sets the fetch-inherited flag and the second scope of a split scope.
	void applySplitScopeRule(const xwScope& inFirstScope);

	bool itsFlag = false;
};
