// Saves DHCP scope properties. The multi-scope form stores the properties of existing scopes,
// moves their IP ranges into or out of an AD site and gives the ranges the auto-assignment flag
// chosen; the single-scope form creates the scope first, stores the properties of the new scope
// and gives the range the central server names for it the flag chosen. Both re-read the ranges
// and scopes concerned.
#pragma once

#include <string>
#include <vector>

#include "engine/xwIPAMRange.h"
#include "engine/xwScope.h"
#include "netrequests/qdNetRequest.h"
#include "threads/xwRequestThread.h"
#include "voskdns/vuzNetTypes.h"

class xwDHCPSetScopePropertiesThread : public xwRequestThread
{
public:
	// The multi-scope form. AD site 0 leaves the sites alone, the undefined ID takes the ranges out
	// of their site, any other ID places them in it.
	xwDHCPSetScopePropertiesThread(const std::vector<un32>& inScopeInstanceIDs, const qdFieldValueMap& inLoadedProperties,
	                               const qdFieldValueMap& inProperties,
	                               const std::vector<vuzCustomFieldValuesObjectID>& inCustomFields,
	                               const std::string& inSaveComment, un32 inADSiteID, un8 inAutoAssign);
	// The single-scope form: the properties under the undefined ID, one entry of custom fields.
	xwDHCPSetScopePropertiesThread(const xwScope& inScope, const qdFieldValueMap& inProperties,
	                               const std::vector<vuzCustomFieldValuesObjectID>& inCustomFields,
	                               const std::string& inSaveComment, un32 inADSiteID, un32 inFolderID,
	                               un8 inAutoAssign);
	~xwDHCPSetScopePropertiesThread() override;

	void run() override;

	// Single form, after the run: the new scope with its instance ID and range ID.
	const xwScope& getScope() const { return itsScope; }
	// The dialog's automatic-assignment property (0 no, 1 yes, 2 unchanged). Both forms store 0 or 1
	// as the flag of the scopes' IP ranges.
	un8 getAutoAssign() const { return itsAutoAssign; }
	// The single-scope form.
	bool isCreatingScope() const { return itsIsNewScope; }

private:
	void saveExisting(std::vector<un32>& ioRangeIDs, std::vector<un32>& ioScopeIDs);
	// False when the auto-assignment flag chosen could not be stored on the new scope's range.
	bool createNew(std::vector<un32>& ioRangeIDs, std::vector<un32>& ioScopeIDs);
	// The cached IP ranges of the scopes whose auto-assignment flag differs from the dialog's value,
	// as they are and as they are to be; throws 16403 for a yes on a range the cache does not know.
	void autoAssignChanges(std::vector<xwIPAMRange>& outBefore, std::vector<xwIPAMRange>& outAfter) const;
	// The range as it is and as it is to be, added when its flag differs from the dialog's value.
	void addAutoAssignChange(const xwIPAMRange& inRange, std::vector<xwIPAMRange>& ioBefore,
	                         std::vector<xwIPAMRange>& ioAfter) const;
	// Single form, after the creation: the flag of the new scope's range, read from the central
	// server; false for a yes when the server lists no such range (the run then fails with 16403
	// after reading back the scope it created).
	bool storeNewScopesAutoAssign(un32 inRangeID);

	xwScope itsScope;
	un32 itsFolderID;
	std::vector<un32> itsScopeInstanceIDs;
	bool itsIsNewScope;
	qdFieldValueMap itsLoadedProperties;
	qdFieldValueMap itsProperties;
	std::vector<vuzCustomFieldValuesObjectID> itsCustomFields;
	std::string itsSaveComment;
	un32 itsADSiteID;
	un8 itsAutoAssign;
};
