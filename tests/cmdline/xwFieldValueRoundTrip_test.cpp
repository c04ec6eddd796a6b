// What the property and option steps of the real qvcmd's DHCPServer and scope commands save is
// what they read back, on the demo data set and on a data set of the test's own: custom fields of
// every kind through unchanged saves, the field-list editor's checks of every value typed, list
// values of options; and the ranges of the demo data set that the IP range commands find.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "client/support/qvStandinSession.h"
#include "support/qvStandinProcess.h"
#include "support/qvTempDirectory.h"
#include "xwQvcmdRun.h"
#include "xwStandinRun.h"

using xwcmdtest::QvcmdResult;
using xwcmdtest::messageLines;

namespace
{
constexpr const char* kRoundTripServer = "dhcp1.example.com";

// A stand-in of the test's own on a data set, and qvcmd logged on to it as admin.
class RoundTripStandin
{
public:
	RoundTripStandin(const std::string& inFixture, const std::string& inPassword) : itsPassword(inPassword)
	{
		itsStandin = std::make_unique<qvtest::StandinProcess>(QV_STANDIN_BINARY, qvtest::StandinOptions(inFixture));
	}

	bool start()
	{
		const bool theStarted = itsStandin->start();
		EXPECT_TRUE(theStarted) << itsStandin->log();
		return theStarted;
	}

	QvcmdResult run(const std::string& inCommands) const
	{
		return itsRunner.run({"-q", "-s", "127.0.0.1:" + std::to_string(itsStandin->port()), "-u", "admin", "-p",
		                      itsPassword, inCommands});
	}

	size_t requestCount(const std::string& inName) const
	{
		return qvclienttest::journalLines(*itsStandin, inName).size();
	}

	const xwcmdtest::QvcmdRunner& runner() const { return itsRunner; }

private:
	xwcmdtest::QvcmdRunner itsRunner;
	std::string itsPassword;
	std::unique_ptr<qvtest::StandinProcess> itsStandin;
};

std::unique_ptr<RoundTripStandin> demoStandin()
{
	return std::make_unique<RoundTripStandin>(std::string(QV_STANDIN_FIXTURE_DIR) + "/demo.json",
	                                          "demo-admin-password");
}

// One line of a property list: the label and ":" in a column of 40, a space, the value.
std::string propertyLine(const std::string& inLabel, const std::string& inValue)
{
	std::string theLabel = inLabel + ":";
	theLabel.resize(std::max<size_t>(theLabel.size(), 40), ' ');
	return theLabel + " " + inValue + "\n";
}

bool holdsLine(const std::string& inOutput, const std::string& inLine)
{
	return ("\n" + inOutput).find("\n" + inLine) != std::string::npos;
}

// The text with its first occurrence of a part replaced; the part must be there.
std::string replacedOnce(const std::string& inText, const std::string& inPart, const std::string& inBy)
{
	const size_t thePos = inText.find(inPart);
	EXPECT_NE(thePos, std::string::npos) << inPart;
	if (thePos == std::string::npos)
		return inText;
	return inText.substr(0, thePos) + inBy + inText.substr(thePos + inPart.size());
}

struct PropertyValueCase
{
	const char* itsCommand;
	// The check's message; empty when the value is taken.
	const char* itsMessage;
	// For a value taken: the show command and the line it prints afterwards, also in a later run.
	const char* itsShow;
	const char* itsLabel;
	const char* itsValue;
};
}

TEST(xwFieldValueRoundTrip, AYesNoCustomFieldOfTheDemoDataSetKeepsItsValueThroughEverySave)
{
	std::unique_ptr<RoundTripStandin> theStandin = demoStandin();
	ASSERT_TRUE(theStandin->start());
	const std::string theServer = std::string("DHCPServer ") + kRoundTripServer;
	const QvcmdResult theResult =
	    theStandin->run(theServer + " show properties;" + theServer + " set property \"Ping time-out (ms)\"=800;" +
	                    theServer + " show properties;" + theServer + " set property;" + theServer +
	                    " show properties;" + theServer + " set property;" + theServer + " show properties;" +
	                    theServer + " set property sc=third;" + theServer + " show properties;quit 0");
	EXPECT_EQ(theResult.itsExitCode, 0) << theResult.itsOutput;
	const auto theList = [](const char* inTimeOut) {
		return propertyLine("Ping check", "1") + propertyLine("Ping time-out (ms)", inTimeOut) +
		       propertyLine("Location", "Head office") + propertyLine("Support contract", "1");
	};
	// Three saves with nothing set leave it as it was.
	EXPECT_EQ(theResult.itsOutput, theList("500") + theList("800") + theList("800") + theList("800") + theList("800"));
	// What the stand-in kept reads the same in a later run.
	const QvcmdResult theLater = theStandin->run(theServer + " show properties");
	EXPECT_EQ(theLater.itsOutput, theList("800"));
}

TEST(xwFieldValueRoundTrip, ACustomFieldOfEveryKindReadsBackAsSavedAndAsSet)
{
	// The DHCP server data set of the command tests with custom fields of every kind on dhcp1.
	xwcmdtest::QvcmdRunner theFiles;
	std::string theFixture = qvTempDirectory::read(std::string(QV_CMDLINE_FIXTURE_DIR) + "/qvcmd-dhcp.json");
	theFixture = replacedOnce(theFixture, "\"name\": \"site\",\n     \"fieldType\": 0\n    }",
	                          "\"name\": \"site\",\n     \"fieldType\": 0\n    },\n"
	                          "    {\"id\": 32, \"name\": \"Contract\", \"fieldType\": 1},\n"
	                          "    {\"id\": 33, \"name\": \"Gateway\", \"fieldType\": 2},\n"
	                          "    {\"id\": 34, \"name\": \"Rack\", \"fieldType\": 3},\n"
	                          "    {\"id\": 35, \"name\": \"Tier\", \"fieldType\": 0, \"strictList\": true,\n"
	                          "     \"listItems\": [{\"number\": 1, \"text\": \"Gold\"}, {\"number\": 2, \"text\": \"Silver\"}]}");
	theFixture = replacedOnce(theFixture, "\"name\": \"dhcp1.a.b.\",",
	                          "\"name\": \"dhcp1.a.b.\",\n   \"customFieldValues\": [{\"field\": 31, \"value\": \"HQ\"}, "
	                          "{\"field\": 32, \"value\": \"Yes\"}, {\"field\": 33, \"value\": \"192.0.2.254\"}, "
	                          "{\"field\": 34, \"value\": \"12\"}, {\"field\": 35, \"value\": \"Gold\"}],");
	RoundTripStandin theStandin(theFiles.writeFile("fixture.json", theFixture), xwcmdtest::StandinRun::kPassword);
	ASSERT_TRUE(theStandin.start());

	const auto theList = [](const char* inSite, const char* inContract, const char* inGateway, const char* inRack,
	                        const char* inTier) {
		return propertyLine("Name", "dhcp1") + propertyLine("Authoritative", "1") + propertyLine("site", inSite) +
		       propertyLine("Contract", inContract) + propertyLine("Gateway", inGateway) +
		       propertyLine("Rack", inRack) + propertyLine("Tier", inTier);
	};
	const std::string theAsRead = theList("HQ", "1", "192.0.2.254", "12", "Gold");
	// Shown, saved unchanged twice: the same text every time.
	const QvcmdResult theSaved = theStandin.run("DHCPServer dhcp1.a.b show properties all;"
	                                            "DHCPServer dhcp1.a.b set property;"
	                                            "DHCPServer dhcp1.a.b show properties all;"
	                                            "DHCPServer dhcp1.a.b set property sc=again;"
	                                            "DHCPServer dhcp1.a.b show properties all;quit 0");
	EXPECT_EQ(theSaved.itsExitCode, 0) << theSaved.itsOutput;
	EXPECT_EQ(theSaved.itsOutput, theAsRead + theAsRead + theAsRead);
	EXPECT_EQ(theStandin.run("DHCPServer dhcp1.a.b show properties all").itsOutput, theAsRead);

	// Set: what was set is shown, in this run and in a later one.
	const std::string theAsSet = theList("Branch", "0", "10.0.0.1", "7", "Silver");
	const QvcmdResult theSet = theStandin.run(
	    "DHCPServer dhcp1.a.b set property site=Branch Contract=no Gateway=10.0.0.1 Rack=7 Tier=Silver;"
	    "DHCPServer dhcp1.a.b show properties all;quit 0");
	EXPECT_EQ(theSet.itsExitCode, 0) << theSet.itsOutput;
	EXPECT_EQ(theSet.itsOutput, theAsSet);
	EXPECT_EQ(theStandin.run("DHCPServer dhcp1.a.b show properties all").itsOutput, theAsSet);
	const QvcmdResult theYes = theStandin.run("DHCPServer dhcp1.a.b set property Contract=TRUE;"
	                                          "DHCPServer dhcp1.a.b show properties all;quit 0");
	EXPECT_EQ(theYes.itsOutput, theList("Branch", "1", "10.0.0.1", "7", "Silver"));
}

TEST(xwFieldValueRoundTrip, AYesNoCustomFieldIsReadByEveryTruthWordAndTheAddCommandsCheckAndSendIt)
{
	// The range data set of the command tests with a yes/no field "Contract" for DHCP servers,
	// ranges and devices; dhcp1 holds it as "on".
	xwcmdtest::QvcmdRunner theFiles;
	std::string theFixture = qvTempDirectory::read(std::string(QV_CMDLINE_FIXTURE_DIR) + "/qvcmd-ipranges.json");
	theFixture = replacedOnce(theFixture, "\"customFields\": [",
	                          "\"customFields\": [\n  {\"objectType\": 3, \"fields\": [{\"id\": 40, \"name\": "
	                          "\"Contract\", \"fieldType\": 1}]},");
	for (const char* theLast : {"\"name\": \"Cost Center\"\n    }", "\"name\": \"Room\"\n    }"})
		theFixture = replacedOnce(theFixture, theLast,
		                          std::string(theLast) + ",\n    {\"id\": 41, \"name\": \"Contract\", \"fieldType\": 1}");
	theFixture = replacedOnce(theFixture, "\"name\": \"dhcp1.a.b.\",",
	                          "\"name\": \"dhcp1.a.b.\",\n   \"customFieldValues\": [{\"field\": 40, \"value\": \"on\"}],");
	RoundTripStandin theStandin(theFiles.writeFile("fixture.json", theFixture), xwcmdtest::StandinRun::kPassword);
	ASSERT_TRUE(theStandin.start());

	// A stored "on" is read as yes, and a save with nothing set keeps it.
	const std::string theShow = "DHCPServer dhcp1.a.b show properties all;";
	const QvcmdResult theKept =
	    theStandin.run(theShow + "DHCPServer dhcp1.a.b set property sc=kept;" + theShow + "quit 0");
	EXPECT_EQ(theKept.itsExitCode, 0) << theKept.itsOutput;
	const std::string theYes = propertyLine("Contract", "1");
	EXPECT_EQ(theKept.itsOutput, theYes + theYes);

	// No truth word: refused by each command, nothing sent.
	const char* const kCommands[] = {"addDHCPServer dhcp5.a.b type=ms address=192.0.2.55",
	                                 "addScope 10.40.0.0/24 dhcp1.a.b X",
	                                 "addIPRange 10.41.0.0/24",
	                                 "modifyIPRange 10.1.4.0/24",
	                                 "addDevice 10.1.2.11",
	                                 "modifyDevice 10.1.2.9"};
	const char* const kSends[] = {"AddDHCPServer", "CreateScope", "IPAMCreateRange", "IPAMModifyRanges",
	                              "IPAMAddDevice", "IPAMModifyDevice"};
	for (const char* theWord : {"maybe", "2", "yes!"})
	{
		std::string theLine;
		for (const char* theCommand : kCommands)
			theLine += std::string(theCommand) + " Contract=" + theWord + ";";
		const QvcmdResult theRefused = theStandin.run(theLine);
		EXPECT_EQ(messageLines(theRefused.itsOutput),
		          std::vector<std::string>(std::size(kCommands), "Value for \"Contract\" is not a valid boolean flag."))
		    << theWord << "\n" << theRefused.itsOutput;
	}
	for (const char* theSend : kSends)
		EXPECT_EQ(theStandin.requestCount(theSend), 0u) << theSend;

	// Every truth word, in any case, is sent as Yes or No.
	const QvcmdResult theSent = theStandin.run(
	    "addDHCPServer dhcp6.a.b type=ms address=192.0.2.56 Contract=On;addScope 10.42.0.0/24 dhcp1.a.b Y Contract=T;"
	    "addIPRange 10.43.0.0/24 Contract=y;modifyIPRange 10.1.4.0/24 Contract=OFF;addDevice 10.1.2.12 Contract=f;"
	    "modifyDevice 10.1.2.9 Contract=TRUE;DHCPServer dhcp6.a.b show properties all;"
	    "ipRanges -d;listHosts -d 10.1.2.0/24;quit 0");
	EXPECT_EQ(theSent.itsExitCode, 0) << theSent.itsOutput;
	EXPECT_TRUE(messageLines(theSent.itsOutput).empty()) << theSent.itsOutput;
	EXPECT_TRUE(holdsLine(theSent.itsOutput, theYes)) << theSent.itsOutput;
	EXPECT_NE(theSent.itsOutput.find("10.43.0.0/24\n           Type: range\n          Flags: subnet\n"
	                                 "Responsible Person: \n    Cost Center: \n       Contract: Yes\n"),
	          std::string::npos)
	    << theSent.itsOutput;
	EXPECT_NE(theSent.itsOutput.find("Responsible Person: Major Tom\n    Cost Center: \n       Contract: No\n"),
	          std::string::npos)
	    << theSent.itsOutput;
	const std::regex theDevice12("\n10\\.1\\.2\\.12 [^\n]* No +\n");
	const std::regex theDevice9("\n10\\.1\\.2\\.9 [^\n]* Yes +\n");
	EXPECT_TRUE(std::regex_search(theSent.itsOutput, theDevice12)) << theSent.itsOutput;
	EXPECT_TRUE(std::regex_search(theSent.itsOutput, theDevice9)) << theSent.itsOutput;
	EXPECT_EQ(theStandin.requestCount("CreateScope"), 1u);
}

TEST(xwFieldValueRoundTrip, EveryPropertyKindOfTheDemoDataSetIsCheckedAndReadsBackAsSet)
{
	const std::string theServer = std::string("DHCPServer ") + kRoundTripServer;
	const std::string theServerShow = theServer + " show properties all";
	const std::string theScopeShow = "scope 10.10.0.0 show properties";
	const std::vector<PropertyValueCase> theCases{
	    // The server's own properties: a yes/no field and a number of 1 to 10000.
	    {"set property \"Ping check\"=maybe", "Value for \"Ping check\" is not a valid boolean flag."},
	    {"set property \"Ping check\"=No", "", "server", "Ping check", "0"},
	    {"set property \"Ping check\"=on", "", "server", "Ping check", "1"},
	    {"set property \"Ping time-out (ms)\"=0", "Please enter a number in the range 1 to 10000."},
	    {"set property \"Ping time-out (ms)\"=ten", "\"ten\" is not a valid number."},
	    {"set property \"Ping time-out (ms)\"=10000", "", "server", "Ping time-out (ms)", "10000"},
	    // Its custom fields: a list and a yes/no field.
	    {"set property Location=Nowhere", "\"Nowhere\" is not a legal value."},
	    {"set property Location=Branch", "", "server", "Location", "Branch"},
	    {"set property \"Support contract\"=perhaps", "Value for \"Support contract\" is not a valid boolean flag."},
	    {"set property \"Support contract\"=no", "", "server", "Support contract", "0"},
	    {"set property \"Support contract\"=YES", "", "server", "Support contract", "1"},
	    // The scope's: a mandatory name, a text, the range's auto-assignment.
	    {"scope set property Name=\"\"", "The field \"Name\" is mandatory."},
	    {"scope set property Description=\"second floor\"", "", "scope", "Description", "second floor"},
	    {"scope set property \"Allow auto-assignment of IP Addresses\"=maybe",
	     "Value for \"Allow auto-assignment of IP Addresses\" is not a valid boolean flag."},
	    {"scope set property \"Allow auto-assignment of IP Addresses\"=1", "", "scope",
	     "Allow auto-assignment of IP Addresses", "1"},
	    {"scope set property \"Allow auto-assignment of IP Addresses\"=false", "", "scope",
	     "Allow auto-assignment of IP Addresses", "0"},
	};
	std::unique_ptr<RoundTripStandin> theStandin = demoStandin();
	ASSERT_TRUE(theStandin->start());
	const std::vector<std::string> theSaves{"SetServerProperties", "SetScopeProperties", "SetCustomFieldValues",
	                                        "IPAMModifyRanges"};
	for (const PropertyValueCase& theCase : theCases)
	{
		const std::string theText = theCase.itsCommand;
		const bool isScope = theText.rfind("scope ", 0) == 0;
		const std::string theCommand = isScope ? "scope 10.10.0.0 " + theText.substr(6) : theServer + " " + theText;
		std::vector<size_t> theCounts;
		for (const std::string& theSave : theSaves)
			theCounts.push_back(theStandin->requestCount(theSave));
		const QvcmdResult theResult = theStandin->run(theCommand + (*theCase.itsMessage ? "" : ";quit 0"));
		if (*theCase.itsMessage)
		{
			// Refused with the check's message, the command failed and nothing was sent.
			EXPECT_EQ(theResult.itsExitCode, 255) << theCommand;
			EXPECT_EQ(messageLines(theResult.itsOutput), std::vector<std::string>{theCase.itsMessage}) << theCommand;
			for (size_t i = 0; i < theSaves.size(); ++i)
				EXPECT_EQ(theStandin->requestCount(theSaves[i]), theCounts[i]) << theCommand << ": " << theSaves[i];
			continue;
		}
		EXPECT_EQ(theResult.itsExitCode, 0) << theCommand << "\n" << theResult.itsOutput;
		EXPECT_TRUE(messageLines(theResult.itsOutput).empty()) << theCommand << "\n" << theResult.itsOutput;
		// The value set is what a later run reads back.
		const QvcmdResult theShown =
		    theStandin->run(std::string(theCase.itsShow) == "scope" ? theScopeShow : theServerShow);
		EXPECT_TRUE(holdsLine(theShown.itsOutput, propertyLine(theCase.itsLabel, theCase.itsValue)))
		    << theCommand << "\n" << theShown.itsOutput;
	}
}

TEST(xwFieldValueRoundTrip, AStoredYesNoValueThatIsNoTruthWordIsKeptUntilTheUserSetsTheField)
{
	// The demo data set in the test's folder, with dhcp1's "Support contract" stored as "2" (as
	// another client may have written it).
	xwcmdtest::QvcmdRunner theFiles;
	std::string theFixture = qvTempDirectory::read(std::string(QV_STANDIN_FIXTURE_DIR) + "/demo.json");
	theFixture = replacedOnce(theFixture, "{\"field\": 1, \"value\": \"Head office\"}, {\"field\": 2, \"value\": \"Yes\"}",
	                          "{\"field\": 1, \"value\": \"Head office\"}, {\"field\": 2, \"value\": \"2\"}");
	for (const char* theZoneFile : {"demo-plain.zone", "example.com.zone"})
		theFiles.writeFile(theZoneFile, qvTempDirectory::read(std::string(QV_STANDIN_FIXTURE_DIR) + "/" + theZoneFile));
	RoundTripStandin theStandin(theFiles.writeFile("demo.json", theFixture), "demo-admin-password");
	ASSERT_TRUE(theStandin.start());

	const std::string theServer = std::string("DHCPServer ") + kRoundTripServer;
	const struct
	{
		const char* itsSet;
		// The check's message; empty when the save goes through.
		const char* itsMessage;
		// What a later run shows.
		const char* itsLocation;
		const char* itsContract;
	} theCases[] = {
	    // Another field set: saved, and the untouched "2" goes back as it was.
	    {"Location=Branch", "", "Branch", "2"},
	    {"\"Ping time-out (ms)\"=800", "", "Branch", "2"},
	    // The field itself set to no truth word: refused, nothing sent.
	    {"\"Support contract\"=2", "Value for \"Support contract\" is not a valid boolean flag.", "Branch", "2"},
	    {"Location=\"Head office\" \"Support contract\"=maybe",
	     "Value for \"Support contract\" is not a valid boolean flag.", "Branch", "2"},
	    // A truth word replaces it.
	    {"\"Support contract\"=no", "", "Branch", "0"},
	    {"Location=\"Head office\" \"Support contract\"=On", "", "Head office", "1"},
	};
	const std::vector<std::string> theSaves{"SetServerProperties", "SetCustomFieldValues"};
	for (const auto& theCase : theCases)
	{
		std::vector<size_t> theCounts;
		for (const std::string& theSave : theSaves)
			theCounts.push_back(theStandin.requestCount(theSave));
		const std::string theCommand = theServer + " set property " + theCase.itsSet;
		const QvcmdResult theResult = theStandin.run(theCommand);
		if (*theCase.itsMessage)
		{
			EXPECT_EQ(theResult.itsExitCode, 255) << theCommand;
			EXPECT_EQ(messageLines(theResult.itsOutput), std::vector<std::string>{theCase.itsMessage}) << theCommand;
			for (size_t i = 0; i < theSaves.size(); ++i)
				EXPECT_EQ(theStandin.requestCount(theSaves[i]), theCounts[i]) << theCommand << ": " << theSaves[i];
		}
		else
		{
			EXPECT_EQ(theResult.itsExitCode, 0) << theCommand << "\n" << theResult.itsOutput;
			EXPECT_TRUE(messageLines(theResult.itsOutput).empty()) << theCommand << "\n" << theResult.itsOutput;
			EXPECT_EQ(theStandin.requestCount("SetCustomFieldValues"), theCounts[1] + 1) << theCommand;
		}
		const QvcmdResult theShown = theStandin.run(theServer + " show properties all");
		EXPECT_TRUE(holdsLine(theShown.itsOutput, propertyLine("Location", theCase.itsLocation)))
		    << theCommand << "\n" << theShown.itsOutput;
		EXPECT_TRUE(holdsLine(theShown.itsOutput, propertyLine("Support contract", theCase.itsContract)))
		    << theCommand << "\n" << theShown.itsOutput;
	}
}

TEST(xwFieldValueRoundTrip, AListOptionOfTheDemoDataSetIsShownAndKeptThroughASave)
{
	std::unique_ptr<RoundTripStandin> theStandin = demoStandin();
	ASSERT_TRUE(theStandin->start());
	const std::string theServer = std::string("DHCPServer ") + kRoundTripServer;
	const std::string theDNS = "::6 Domain Name Server:                       192.0.2.53\n";
	const QvcmdResult theResult = theStandin->run(theServer + " show optionvalue;" + theServer +
	                                              " set optionvalue 51=3600;" + theServer + " show optionvalue;quit 0");
	EXPECT_EQ(theResult.itsExitCode, 0) << theResult.itsOutput;
	EXPECT_EQ(theResult.itsOutput, theDNS +
	                                   "::15 Domain Name:                             example.com\n"
	                                   "::51 Lease Time:                              86400\n" +
	                                   theDNS +
	                                   "::15 Domain Name:                             example.com\n"
	                                   "::51 Lease Time:                              3600\n");
	EXPECT_EQ(theStandin->requestCount("SetOptions"), 1u);
	// Read back by a later run, also with the options without a value.
	const QvcmdResult theLater = theStandin->run(theServer + " show optionvalue all");
	EXPECT_TRUE(holdsLine(theLater.itsOutput, theDNS)) << theLater.itsOutput;
	EXPECT_TRUE(holdsLine(theLater.itsOutput, "::3 Router:                                   \n")) << theLater.itsOutput;
}

TEST(xwFieldValueRoundTrip, AListOptionOfTheDemoDataSetsSplitScopeIsShownAndKeptThroughASave)
{
	// The demo data set in the test's folder, with its zone files, and an answer of the inherited
	// options the scope options dialog asks for when the data set has none.
	xwcmdtest::QvcmdRunner theFiles;
	std::string theFixture = qvTempDirectory::read(std::string(QV_STANDIN_FIXTURE_DIR) + "/demo.json");
	if (theFixture.find("\"GetInheritedDHCPOptions\"") == std::string::npos)
		theFixture = replacedOnce(theFixture, "\"commands\": {",
		                          "\"commands\": {\"GetInheritedDHCPOptions\": {\"answer\": \"<GetInheritedDHCPOptionsResponse>"
		                          "<inheritedDHCPOptions/></GetInheritedDHCPOptionsResponse>\"},");
	for (const char* theZoneFile : {"demo-plain.zone", "example.com.zone"})
		theFiles.writeFile(theZoneFile, qvTempDirectory::read(std::string(QV_STANDIN_FIXTURE_DIR) + "/" + theZoneFile));
	RoundTripStandin theStandin(theFiles.writeFile("demo.json", theFixture), "demo-admin-password");
	ASSERT_TRUE(theStandin.start());
	// Both instances of Office LAN route through 10.10.0.1; a save of one instance keeps it.
	const std::string theRouter = "::3 Router:                                   10.10.0.1\n";
	const QvcmdResult theResult = theStandin.run("scope 10.10.0.0 show optionvalue;"
	                                             "scope 10.10.0.0 dhcp1.example.com set optionvalue 51=3600;"
	                                             "scope 10.10.0.0 show optionvalue;quit 0");
	EXPECT_EQ(theResult.itsExitCode, 0) << theResult.itsOutput;
	const std::vector<std::string> theLines = xwcmdtest::linesOf(theResult.itsOutput);
	EXPECT_EQ(std::count(theLines.begin(), theLines.end(), theRouter.substr(0, theRouter.size() - 1)), 2)
	    << theResult.itsOutput;
	EXPECT_TRUE(holdsLine(theResult.itsOutput, "::51 Lease Time:                              <multiple values>\n"))
	    << theResult.itsOutput;
	EXPECT_EQ(theStandin.requestCount("SetOptions"), 1u);
	EXPECT_TRUE(holdsLine(theStandin.run("scope 10.10.0.0 show optionvalue").itsOutput, theRouter));
}

TEST(xwFieldValueRoundTrip, EveryRangeOfTheDemoDataSetThatExportListsIsFoundByTheRangeCommands)
{
	std::unique_ptr<RoundTripStandin> theStandin = demoStandin();
	ASSERT_TRUE(theStandin->start());
	const std::string theFile = theStandin->runner().directory() / "subnets.csv";
	const QvcmdResult theExport = theStandin->run("exportdata subnets " + theFile + ";quit 0");
	ASSERT_EQ(theExport.itsExitCode, 0) << theExport.itsOutput;
	const QvcmdResult theList = theStandin->run("ipRanges -e;quit 0");
	EXPECT_EQ(theList.itsExitCode, 0) << theList.itsOutput;
	// The hosts of every range written (the header and the closing empty line aside) are found.
	const std::vector<std::string> theLines = xwcmdtest::linesOf(qvTempDirectory::read(theFile));
	ASSERT_GT(theLines.size(), 1u);
	for (size_t i = 1; i < theLines.size(); ++i)
	{
		if (theLines[i].empty())
			continue;
		// A block as its address and netmask, any other range as its text.
		const size_t theComma = theLines[i].find(',');
		const std::string theMask = theLines[i].substr(theComma + 1, theLines[i].find(',', theComma + 1) - theComma - 1);
		const std::string theRange = theLines[i].substr(0, theComma) + (theMask.empty() ? "" : "/" + theMask);
		const QvcmdResult theHosts = theStandin->run("listHosts -f " + theRange + ";quit 0");
		EXPECT_EQ(theHosts.itsExitCode, 0) << theRange << "\n" << theHosts.itsOutput;
		EXPECT_TRUE(messageLines(theHosts.itsOutput).empty()) << theRange << "\n" << theHosts.itsOutput;
	}
	// The range of device 10.1.0.105 among them.
	EXPECT_TRUE(holdsLine(theList.itsOutput, "10.1.0.100-10.1.0.110\n")) << theList.itsOutput;
}
