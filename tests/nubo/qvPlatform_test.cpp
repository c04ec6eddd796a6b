/*
 * Pins down the platform names and letters, the build information and the answers of the
 * authenticator on this system. Platform values go through a table in both directions, while build
 * values are compared with the macros they come from. The authenticator is expected to refuse
 * every request made here and to leave the caller's strings alone where that is checked.
 */
#include <gtest/gtest.h>

#include <sys/utsname.h>

#include "qvAuthenticator.h"
#include "qvBuildConfig.h"
#include "qvBuildInfo.h"
#include "qvPlatform.h"

TEST(qvPlatform, NamesAndLetters)
{
	struct Case
	{
		int itsValue;
		const char* itsName;
		char itsLetter;
		bool itsAppliance;
	};
	// Letters are not unique: 'W' belongs to 1 and 8, and 'X' to 5 as well as to the fallback for
	// values such as 13 and 255. A letter therefore cannot always be turned back into the value it
	// came from.
	const Case kCases[] = {
	    {0, "Unknown", 'U', false},         {1, "Windows", 'W', false},      {2, "MacOS", 'M', false},
	    {3, "Linux", 'L', false},           {4, "SunOS", 'S', false},        {5, "MacOS-X", 'X', false},
	    {6, "FreeBSD", 'F', false},         {7, "HP-UX", 'H', false},        {8, "Windows64", 'W', false},
	    {9, "SunOS.x86", 'I', false},       {10, "qvAppliance", 'A', true},  {11, "qvApplianceArm", 'R', true},
	    {12, "Linux64", 'N', false},        {13, "NONE", 'X', false},        {255, "NONE", 'X', false},
	};
	for (const auto& theCase : kCases)
	{
		// The cast lets the table reach values beyond the last named platform, which must give
		// "NONE" and not read past a name list.
		const auto thePlatform = static_cast<qvPlatform>(theCase.itsValue);
		EXPECT_EQ(qvPlatformAsString(thePlatform), theCase.itsName) << theCase.itsValue;
		EXPECT_EQ(qvPlatformAsUn8(thePlatform), static_cast<un8>(theCase.itsLetter)) << theCase.itsValue;
		EXPECT_EQ(qvPlatformIsAppliance(thePlatform), theCase.itsAppliance) << theCase.itsValue;
	}
	// Letters back to platforms: the first in table order, 13 for no match.
	EXPECT_EQ(qvUn8AsPlatform('W'), platform_windows);
	EXPECT_EQ(qvUn8AsPlatform('N'), platform_linux64);
	EXPECT_EQ(qvUn8AsPlatform('X'), platform_macOSX);
	EXPECT_EQ(qvUn8AsPlatform('U'), platform_unknown);
	EXPECT_EQ(qvUn8AsPlatform('Z'), 13);
	// Matching respects case: 'N' is found above, 'n' is not.
	EXPECT_EQ(qvUn8AsPlatform('n'), 13);
	EXPECT_EQ(qvUn8AsPlatform(0), 13);
}

TEST(qvPlatform, DescriptionOfTheRunningSystem)
{
	utsname theName{};
	ASSERT_EQ(uname(&theName), 0);
	// The expected text is built from uname at run time, so the test is not tied to one machine.
	// Its form is system, release, then the machine in parentheses.
	EXPECT_EQ(qvGetCurrentPlatformDescription(),
	          std::string(theName.sysname) + " " + theName.release + " (" + theName.machine + ")");
}

TEST(qvBuildInfo, ValuesOfThisBuild)
{
	EXPECT_EQ(qv::build_info::getVersion(), QV_VERSION_TEXT);
	EXPECT_EQ(qv::build_info::getGitHash(), QV_GIT_HASH);
	EXPECT_EQ(qv::build_info::getShortGitHash(), std::string(QV_GIT_HASH).substr(0, 8));
	// The compiler's date form: "Nov 29 2022".
	const std::string theDate = qv::build_info::getDate();
	ASSERT_EQ(theDate.size(), 11u);
	EXPECT_NE(std::string("JanFebMarAprMayJunJulAugSepOctNovDec").find(theDate.substr(0, 3)), std::string::npos);
	// A build without a number carries this word instead, which std::stoi would reject with an
	// exception; it must be reported as 0. The timestamp below follows the same pattern.
	if (std::string(QV_BUILD_ID) == "InternalBuildId")
		EXPECT_EQ(qv::build_info::getId(), 0);
	else
		EXPECT_EQ(qv::build_info::getId(), std::stoi(QV_BUILD_ID));
	if (std::string(QV_BUILD_TIMESTAMP) == "InternalTimestamp")
		EXPECT_EQ(qv::build_info::getTimestamp(), 0u);
	else
		EXPECT_EQ(qv::build_info::getTimestamp(), std::stoul(QV_BUILD_TIMESTAMP));
}

TEST(qvAuthenticator, NothingIsAuthenticatedOrFound)
{
	// Starts at a value other than 0, so the check below proves that the call resets it even
	// though it refuses the user.
	un32 theError = 77;
	EXPECT_FALSE(qvAuthenticator::authenticateUser("root", "secret", "", theError));
	EXPECT_EQ(theError, 0u);
	std::string theUser = "keep";
	std::string theDomain = "keep";
	std::string theOther = "keep";
	EXPECT_FALSE(qvAuthenticator::getCurrentUser(theUser, theDomain));
	EXPECT_FALSE(qvAuthenticator::getCurrentUser(theUser, theDomain, theOther));
	// One comparison covers the three strings: a write to any of them by the two calls above would
	// change the joined text.
	EXPECT_EQ(theUser + theDomain + theOther, "keepkeepkeep");
	std::set<std::string> theGroups;
	EXPECT_FALSE(qvAuthenticator::getADUserGroups("u", "d", theGroups, "", false));
	EXPECT_FALSE(qvAuthenticator::getObjectDN("u", theOther, false));
	EXPECT_FALSE(qvAuthenticator::isUserInGroup("u", "g", true));
	EXPECT_FALSE(qvAuthenticator::getComputerName(theOther));
	EXPECT_FALSE(qvAuthenticator::findUserSID("u", theUser, theOther));
	qvAuthenticator::verifyADGroup("g", true);
}
