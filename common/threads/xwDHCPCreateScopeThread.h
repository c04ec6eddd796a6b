// Creates one DHCP scope and completes it: the options (and option 81) of a template scope, the
// reservations of a split-scope partner on a Microsoft server, a lease time, a first address
// pool, the folder of its IP range, and the refresh of the cache's ranges.
#pragma once

#include <string>
#include <vector>

#include "datastruct/qvFieldValue.h"
#include "engine/xwScope.h"
#include "threads/xwRequestThread.h"
#include "voskdns/vuzNetTypes.h"

class xwDHCPCreateScopeThread : public xwRequestThread
{
public:
	static constexpr un32 kLeaseTimeOption = 51;
	static constexpr un32 kClientFQDNOption = 81;

	// A template of scope address 0 copies nothing; a lease time with an empty name sets none; a
	// null pool creates none. The flag is kept for callers that pass it; no step reads it.
	xwDHCPCreateScopeThread(const xwScope& inScope, un32 inADSiteID, const std::vector<vuzCustomFieldValue>& inValues,
	                        const xwScope& inTemplateScope, const qvFieldValue& inLeaseTime, bool inFlag,
	                        const vuzAddressPoolInfo* inAddressPool, un32 inFolderID, const std::string& inSaveComment);
	~xwDHCPCreateScopeThread() override;

	void run() override;

	// After the run: the scope as the server created it.
	const xwScope& getScope() const { return itsScope; }

private:
	void copyTemplate();
	void copyPartnerReservations(const std::list<qvFieldDef>& inDefinitions);

	xwScope itsScope;
	un32 itsADSiteID;
	un32 itsFolderID;
	std::vector<vuzCustomFieldValue> itsCustomFieldValues;
	xwScope itsTemplateScope;
	qvFieldValue itsLeaseTime;
	[[maybe_unused]] bool itsFlag;
	std::string itsSaveComment;
	vuzAddressPoolInfo itsAddressPool;
};
