/*
 * Gives fixed answers to the queries: they return false and leave their output arguments
 * untouched, except that authenticateUser clears its error number. getErrorString alone computes
 * something, joining a hexadecimal prefix with the text from qvStrError.
 */
#include "qvAuthenticator.h"

#include <cstdio>

#include "qvSystemError.h"

bool qvAuthenticator::authenticateUser(const std::string&, const std::string&, const std::string&, un32& outError)
{
	// The refusal comes with error 0, so callers must go by the result, not by the number.
	outError = 0;
	return false;
}

bool qvAuthenticator::getADUserGroups(const std::string&, const std::string&, std::set<std::string>&,
                                      const std::string&, bool)
{
	return false;
}

bool qvAuthenticator::getObjectDN(const std::string&, std::string&, bool)
{
	return false;
}

bool qvAuthenticator::isUserInGroup(const std::string&, const std::string&, bool)
{
	return false;
}

void qvAuthenticator::verifyADGroup(const std::string&, bool) {}

bool qvAuthenticator::getCurrentUser(std::string&, std::string&)
{
	return false;
}

bool qvAuthenticator::getCurrentUser(std::string&, std::string&, std::string&)
{
	return false;
}

bool qvAuthenticator::getComputerName(std::string&)
{
	return false;
}

bool qvAuthenticator::findUserSID(const std::string&, std::string&, std::string&)
{
	return false;
}

bool qvAuthenticator::getADUserInfo(const std::string&, const std::string&, vuzUserInfo&)
{
	return false;
}

std::string qvAuthenticator::getErrorString(un32 inError)
{
	char thePrefix[24];
	// Error 5 gives "[0x5] "; the longest prefix, "[0xffffffff] ", has 13 characters and fits with
	// its terminator.
	std::snprintf(thePrefix, sizeof thePrefix, "[0x%x] ", static_cast<unsigned>(inError));
	return thePrefix + qvStrError(inError);
}
