// The properties of one or more existing DHCP scopes, or of a scope about to be created, with the
// custom fields of the scopes' IP ranges (the second field list). Two properties of its own live on
// the ranges rather than on the scopes: the AD site ("_AD_SITE_", only where AD sites are offered)
// and whether addresses may be assigned automatically ("_AUTOASSIGN_"); neither reaches the
// central server as a scope property. OK checks the AD site against the parent range, asks for a
// new scope's folder and saves everything on the scope-saving thread.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "controllers/xwFieldViewDialog.h"
#include "engine/xwNameIDEntry.h"
#include "engine/xwScope.h"

class qvController;

class xwDHCPScopePropertiesDialog : public xwFieldViewDialog
{
public:
	static constexpr const char* kADSiteProperty = "_AD_SITE_";
	static constexpr const char* kAutoAssignProperty = "_AUTOASSIGN_";
	// getBoolProperty's answer for a property to be left as it is.
	static constexpr un8 kBoolUnchanged = 2;

	explicit xwDHCPScopePropertiesDialog(qvControllerSkin* inSkin);
	~xwDHCPScopePropertiesDialog() override;

	// A new dialog from the installed window factory's skin, owned by inOwner and loading; null
	// when no skin made one. The second form is for a scope to be created.
	static xwDHCPScopePropertiesDialog* create(qvController* inOwner, const std::vector<un32>& inScopeIDs,
	                                           const std::string& inTitle);
	static xwDHCPScopePropertiesDialog* create(qvController* inOwner, const xwScope& inScope,
	                                           const std::string& inTitle);

	// The AD site chosen: 0 (every range keeps its own) without the field, while it shows several
	// values, while it cannot be changed, or for a name that is not offered; else the entry's ID
	// (0xFFFFFFFF for "<none>").
	un32 getADSiteID();
	// 1 or 0 for the yes/no property; kBoolUnchanged when it is missing, mixed or read-only.
	un8 getBoolProperty(const std::string& inName);
	// Takes the first value of that name (letter case ignored) out of every object's list.
	static void removeField(const std::string& inName, fieldValueMap& ioValues);

	std::string getLoadMessage() override { return "Loading DHCP scope properties..."; }
	std::string getSaveMessage() override { return "Saving DHCP scope properties..."; }
	bool validateData() override;
	void addSetupRequests(xwCommandThread* inThread) override;
	void setupThreadIsDone(qvProgressThread* inThread) override;
	xwRequestThread* startSaveThread() override;
	void saveThreadIsDone(qvProgressThread* inThread) override;

	bool isCreatingScope() const { return itsScope != nullptr; }
	// The scope being created (after the save, the created one); null for existing scopes.
	const xwScope* getNewScope() const { return itsScope.get(); }
	const std::vector<un32>& getRangeIDs() const { return itsRangeIDs; }
	const std::vector<xwNameIDEntry>& getADSiteChoice() const { return itsADSiteChoice; }
	un32 getFolderID() const { return itsFolderID; }

private:
	// The addresses the checks use: the new scope's or the first scope's; false without them.
	bool getCheckedAddresses(qvIPv6& outFirst, qvIPv6& outLast) const;
	void addADSiteField(un32 inSelectedID, bool inEnabled);
	void addAutoAssignField(const std::set<un32>& inAutoAssignScopes);

	std::unique_ptr<xwScope> itsScope;
	std::vector<un32> itsRangeIDs;
	std::vector<xwNameIDEntry> itsADSiteChoice;
	un32 itsFolderID = kNoObjectID;
};
