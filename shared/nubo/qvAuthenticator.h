// The operating-system authentication interface. This platform has no directory service to ask:
// every query answers that it found nothing and no user is ever authenticated.
#pragma once

#include <set>
#include <string>

#include "qvTypes.h"

struct vuzUserInfo;

class qvAuthenticator
{
public:
	// Sets outError to 0 and returns false: the user was not authenticated.
	static bool authenticateUser(const std::string& inUserName, const std::string& inPassword,
	                             const std::string& inDomain, un32& outError);
	static bool getADUserGroups(const std::string& inUser, const std::string& inDomain,
	                            std::set<std::string>& outGroups, const std::string& inOther, bool inFlag);
	static bool getObjectDN(const std::string& inName, std::string& outDistinguishedName, bool inFlag);
	static bool isUserInGroup(const std::string& inUser, const std::string& inGroup, bool inFlag);
	static void verifyADGroup(const std::string& inGroup, bool inFlag);
	static bool getCurrentUser(std::string& outUserName, std::string& outDomain);
	static bool getCurrentUser(std::string& outUserName, std::string& outDomain, std::string& outOther);
	static bool getComputerName(std::string& outName);
	static bool findUserSID(const std::string& inName, std::string& outIdentifier, std::string& outText);
	static bool getADUserInfo(const std::string& inUser, const std::string& inDomain, vuzUserInfo& outInfo);
	// "[0x<hex number>] <system text>"
	static std::string getErrorString(un32 inError);
};
