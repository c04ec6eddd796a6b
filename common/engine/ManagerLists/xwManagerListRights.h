// The rights the lists of IP ranges, scopes and DHCP servers share: whether an object's history
// may be shown.
#pragma once

#include "users/xwUserInfo.h"

namespace xwManagerListRights
{
// The further privileges that decide history: the second grants it on every object, the third
// withholds it.
constexpr unsigned kViewAllHistory = 1;
constexpr unsigned kNoHistory = 2;

// With the view-all-history privilege always; else never with the no-history privilege; else
// the object's own history right.
inline bool historyAllowed(bool inObjectRight)
{
	const auto& thePrivileges = gUser.getFurtherPrivileges();
	if (thePrivileges[kViewAllHistory])
		return true;
	if (thePrivileges[kNoHistory])
		return false;
	return inObjectRight;
}
}
