// The properties of one or more DHCP servers with their custom fields (the second field list). OK
// saves the properties, then the custom fields; when the central server asks for it, the manager
// window reloads the whole configuration instead of the cache taking the new custom fields.
#pragma once

#include <string>
#include <vector>

#include "controllers/xwFieldViewDialog.h"
#include "voskdns/voskDHCPServerType.h"
#include "voskdns/vuzNetTypes.h"

class qvController;

class xwDHCPServerPropertiesDialog : public xwFieldViewDialog
{
public:
	explicit xwDHCPServerPropertiesDialog(qvControllerSkin* inSkin);
	~xwDHCPServerPropertiesDialog() override;

	// A new dialog from the installed window factory's skin, owned by inOwner and loading; null
	// when no skin made one.
	static xwDHCPServerPropertiesDialog* create(qvController* inOwner, voskDHCPServerType inServerType,
	                                            const std::vector<un32>& inServerIDs, const std::string& inTitle);

	// The logged-on user administers DHCP and the server type has advanced options.
	bool canSeeAdvancedOptions() const;
	// Nothing to show on the command line; only for a user who may see them.
	void showAdvancedOptions();

	std::string getLoadMessage() override { return "Loading DHCP server properties..."; }
	std::string getSaveMessage() override { return "Saving DHCP server properties..."; }
	void addSetupRequests(xwCommandThread* inThread) override;
	void setupThreadIsDone(qvProgressThread* inThread) override;
	void addSaveRequests(xwCommandThread* inThread) override;
	void saveThreadIsDone(qvProgressThread* inThread) override;

	voskDHCPServerType getServerType() const { return itsServerType; }

private:
	// What the custom-field save sends; its reply puts what the central server stored in its place.
	std::vector<vuzCustomFieldValuesObjectID> itsCustomFieldsToSave;
	voskDHCPServerType itsServerType = voskDHCPServerType_unknown;
};
