#include "xwZoneCommands.h"

#include <sstream>

#include "client/support/qvStandinSession.h"

namespace xwzonetest
{
// The position is the record's number, counted from 0: kDisabledRecord (8) is the ;old line and
// kFaultyRecord (11) the stray.other.org. line. A line inserted earlier shifts both.
const char* const kZoneLines[12] = {
    "@\t\tIN\tSOA\tns1.a.b.\thostmaster\t2024010101\t10800\t3600\t604800\t3600",
    "@\t\tIN\tNS\tns1.a.b.",
    "@\t\tIN\tNS\tns2.a.b.",
    "@\t\tIN\tMX\t10\tmail",
    "www\t300\tIN\tA\t10.0.0.80",
    "www\t300\tIN\tA\t10.0.0.81",
    "www\t\tIN\tAAAA\t2001:db8::80",
    "mail\t\tIN\tA\t10.0.0.25\t; the mail relay",
    ";old\t\tIN\tA\t10.0.0.9\t;retired",
    "ftp\t\tIN\tCNAME\twww",
    "@\t\tIN\tTXT\t\"v=spf1 -all\"",
    "stray.other.org.\t\tIN\tA\t10.0.0.99",
};

// inIndex must be below 12. zoneLine(8, true) begins with "8 : -;old".
std::string zoneLine(size_t inIndex, bool inWithNumber)
{
	std::string theLine = inWithNumber ? std::to_string(inIndex) + " : " : std::string();
	// A disabled record is marked before its line.
	if (inIndex == kDisabledRecord)
		theLine += '-';
	return theLine + kZoneLines[inIndex];
}

void ZoneCommandsTest::SetUp()
{
	startStandin();
}

void ZoneCommandsTest::startStandin()
{
	itsStandin = std::make_unique<qvtest::StandinProcess>(
	    QV_STANDIN_BINARY,
	    qvtest::StandinOptions(std::string(QV_CMDLINE_TEST_DIR) + "/../standin/fixtures/qvcmdzones.json"));
	// A failure here also keeps gtest from running the test body. The port is read after the start
	// has succeeded.
	ASSERT_TRUE(itsStandin->start());
	itsServer = "127.0.0.1:" + std::to_string(itsStandin->port());
}

std::vector<std::string> ZoneCommandsTest::logonArguments(const std::string& inUser) const
{
	const std::string thePassword = inUser == "admin" ? kAdminPassword : kDNSOnlyPassword;
	return {"-s", itsServer, "-u", inUser, "-p", thePassword};
}

xwcmdtest::QvcmdResult ZoneCommandsTest::run(const std::string& inInput, const std::string& inUser) const
{
	std::vector<std::string> theArguments{"-q"};
	for (const std::string& theArgument : logonArguments(inUser))
		theArguments.push_back(theArgument);
	return itsRunner.run(theArguments, inInput);
}

xwcmdtest::QvcmdResult ZoneCommandsTest::runScript(const std::string& inScript, const std::string& inInput) const
{
	const std::string theFile = itsRunner.writeFile("zone.scr", inScript);
	std::vector<std::string> theArguments{"-f", theFile};
	for (const std::string& theArgument : logonArguments("admin"))
		theArguments.push_back(theArgument);
	return itsRunner.run(theArguments, inInput);
}

size_t ZoneCommandsTest::journalCount(const std::string& inName) const
{
	return qvclienttest::journalLines(*itsStandin, inName).size();
}
}
