// The demo data set lets a user try the whole client: the real qvcmd, logged on as the demo's
// admin, runs one script with the main form of every command of the table against the stand-in
// serving standin/fixtures/demo.json, and no command meets an XML command the stand-in leaves
// unanswered, a privilege refusal or a missing feature; what the script changes shows in the
// lists that follow it. A zone the admin makes there it may edit and delete once saved. Logged on
// as the demo's viewer, every changing command is refused, and the data set is as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "xwStandinRun.h"

using xwcmdtest::QvcmdResult;
using xwcmdtest::StandinRun;

namespace
{
// StandinRun takes its fixture from the stand-in's test fixtures; the demo lies beside them.
constexpr const char* kDemo = "../../../standin/fixtures/demo.json";
constexpr const char* kDemoAdminPassword = "demo-admin-password";
constexpr const char* kDemoViewerPassword = "demo-viewer-password";

// The texts no command of the admin's script may answer.
const char* const kRefusals[] = {"is not answered", "privileges", "may not change", "not available"};

// A zone file of example.com. with absolute names, for replaceZone and import.
constexpr const char* kZoneFile = "$TTL 86400\n"
                                  "example.com.\tIN\tSOA\tns1.example.com.\thostmaster.example.com.\t2024010102\t"
                                  "10800\t3600\t604800\t3600\n"
                                  "example.com.\tIN\tNS\tns1.example.com.\n"
                                  "www.example.com.\tIN\tA\t192.0.2.80\n";

// The commands of the admin's script, one per line, the main form of every command of the table.
const char* const kEveryCommand[] = {
    "version", "isConnected", "who", "users -d", "echo every command", "# a remark", "rem another remark",
    "prompt off", "sleep 0", "sendMessage \"The demo runs every command.\"", "help scopes",
    // DNS servers and zones
    "servers", "serverInfo ns1.example.com", "addServer ns9.example.com type=BIND",
    "editServerName ns9.example.com name=ns8.example.com", "removeServer ns8.example.com", "zones",
    "zones -n ns1.example.com", "zoneInfo example.com", "zoneOptions 2.0.192.in-addr.arpa", "zoneOptions example.com",
    "modifyZoneOptions ad.example.com allow-xfer=192.0.2.54,192.0.2.55 notify=none", "zoneOptions ad.example.com",
    "open example.com",
    "print example.com", "add example.com -1 host1 A 192.0.2.11", "findRec example.com host1 A *",
    "edit example.com 10 host1 A 192.0.2.12", "disable example.com 10", "enable example.com 10",
    "delete example.com 10", "add - -1 host2 A 192.0.2.13", "delRec - host2 A *", "defaultTTL example.com",
    "verify example.com", "zoneModified example.com", "save example.com sc=demo", "refresh example.com",
    "close example.com", "closeAll", "export example.com exported.zone", "addZone new.example ns1.example.com",
    "replaceZone example.com absolute.zone", "import new2.example ns1.example.com absolute.zone",
    "addSlaveZone internal:builds.example ns3.example.com 192.0.2.53", "reloadZones ns1.example.com",
    "deleteZone internal:wiki.example",
    // queries, address spaces, backup and IP data
    "history zone=example.com", "logMessages", "logMessages data=saved", "spaces", "space", "space Lab",
    "addSpace Staging demo", "spaces", "backup", "countFreeAddresses 192.0.2.0/24", "exportdata subnets subnets.csv",
    "importdata -c subnets subnets.csv",
    // IP ranges and devices
    "ipRanges", "ipRanges -d", "addIPRange 10.88.0.0/24", "modifyIPRange 10.88.0.0/24 locked=t",
    "listHosts 192.0.2.100-192.0.2.199", "addDevice 192.0.2.150 \"Asset tag\"=A-1500",
    "modifyDevice 192.0.2.150 \"Asset tag\"=A-1501", "exportdata devices devices.csv",
    "importdata -c devices devices.csv", "removeDevice 192.0.2.150", "removeIPRange 10.88.0.0/24",
    // DHCP servers
    "DHCPServers", "DHCPServer dhcp1.example.com show optionvalue", "DHCPServer dhcp1.example.com show properties",
    "DHCPServer dhcp1.example.com set optionvalue 15=x.example.com",
    "DHCPServer dhcp1.example.com set property \"Ping check\"=0", "DHCPServer dhcp1.example.com delete optionvalue 15",
    "addDHCPServer dhcp9.example.com type=MS", "addScope 10.40.0.0/24 dhcp9.example.com Added",
    "editDHCPServerName dhcp9.example.com name=dhcp8.example.com",
    "removeDHCPServer dhcp8.example.com",
    // scopes
    "scopes", "scopes -s -d", "scope 10.10.0.0 show optionvalue", "scope 10.20.0.0 show properties",
    "scope 10.10.0.0 show iprange", "scope 10.10.0.0 show excluderange", "scope 10.10.0.0 show leases",
    "scope 10.10.0.0 show reservedip", "scope 10.10.0.0 show reservedoptionvalue 10.10.0.20",
    "scope 10.20.0.0 enable", "scope 10.20.0.0 disable", "scope 10.20.0.0 set optionvalue 15=lab.example.com",
    "scope 10.20.0.0 dhcp1.example.com delete optionvalue 15", "scope 10.20.0.0 set property Name=\"Lab B\"",
    "scope 10.20.0.0 dhcp1.example.com add iprange 10.20.0.150 10.20.0.160", "reloadScopes", "scopes",
    "scope 10.20.0.0 dhcp1.example.com delete iprange 10.20.0.150 10.20.0.160",
    "scope 10.20.0.0 dhcp1.example.com add excluderange 10.20.0.60 10.20.0.61",
    "scope 10.20.0.0 dhcp1.example.com delete excluderange 10.20.0.60 10.20.0.61",
    "scope 10.20.0.0 add reservedip 10.20.0.30 00:11:22:33:44:99 n=camera",
    "scope 10.10.0.0 set reservedoptionvalue 10.10.0.20 15=printer.example.com",
    "scope 10.10.0.0 delete reservedoptionvalue 10.10.0.20 15",
    "scope 10.20.0.0 delete reservedip 10.20.0.30 00:11:22:33:44:99", "addScope 10.30.0.0/24 dhcp1.example.com Guest",
    "scopes", "removeScope 10.30.0.0", "reloadScopes", "scopes"};

// The changing commands run as the viewer, each with the text of its refusal: the client's own
// where it checks the user's rights, else the stand-in's refusal of the viewer's change.
struct viewerCase
{
	const char* itsCommand;
	const char* itsRefusal;
};
constexpr const char* kEditScopes = "You do not have access privileges to edit scopes on this server.";
constexpr const char* kAddScopes = "You do not have access privileges to add scopes on this server.";
constexpr const char* kNoAdmin = "You do not have the correct access privileges.";
constexpr const char* kRefused = "The user \"viewer\" may not change this object.";
const viewerCase kViewerCases[] = {
    {"scope 10.20.0.0 enable", kEditScopes},
    {"scope 10.10.0.0 disable", kEditScopes},
    {"addScope 10.30.0.0/24 dhcp1.example.com Guest", kAddScopes},
    {"scope 10.20.0.0 set optionvalue 15=lab.example.com", kRefused},
    {"scope 10.10.0.0 dhcp1.example.com delete optionvalue 15", kRefused},
    {"scope 10.20.0.0 set property Name=\"Lab B\"", kRefused},
    {"scope 10.20.0.0 dhcp1.example.com add iprange 10.20.0.150 10.20.0.160", kRefused},
    {"scope 10.10.0.0 dhcp1.example.com delete iprange 10.10.0.100 10.10.0.200", kRefused},
    {"scope 10.20.0.0 dhcp1.example.com add excluderange 10.20.0.60 10.20.0.61", kRefused},
    {"scope 10.10.0.0 dhcp1.example.com delete excluderange 10.10.0.150 10.10.0.159", kRefused},
    {"scope 10.20.0.0 add reservedip 10.20.0.30 00:11:22:33:44:99 n=camera", kRefused},
    {"scope 10.10.0.0 set reservedoptionvalue 10.10.0.20 15=printer.example.com", kRefused},
    {"scope 10.10.0.0 delete reservedip 10.10.0.20 00:11:22:33:44:55", kRefused},
    {"removeScope 10.20.0.0", kRefused},
    {"DHCPServer dhcp1.example.com set optionvalue 15=x.example.com", kRefused},
    {"DHCPServer dhcp1.example.com set property \"Ping check\"=0", kRefused},
    {"DHCPServer dhcp1.example.com delete optionvalue 15", kRefused},
    {"addDHCPServer dhcp9.example.com type=MS", kRefused},
    {"editDHCPServerName dhcp1.example.com name=dhcp8.example.com", kRefused},
    {"removeDHCPServer dhcp2.example.com", kRefused},
    {"addIPRange 10.88.0.0/24", kRefused},
    {"modifyIPRange 192.0.2.100-192.0.2.199 locked=t", kRefused},
    {"removeIPRange 192.0.2.100-192.0.2.199", kRefused},
    {"addDevice 192.0.2.150 \"Asset tag\"=A-1500", kRefused},
    {"modifyDevice 192.0.2.101 \"Asset tag\"=A-1501", kRefused},
    {"removeDevice 192.0.2.102", kRefused},
    {"addSpace Staging demo", kRefused},
    {"importdata devices devices.csv", kNoAdmin},
    {"exportdata devices exported.csv", kNoAdmin},
    {"backup", kNoAdmin},
    {"sendMessage hello", kNoAdmin},
    {"addServer ns9.example.com type=BIND", kRefused},
    {"editServerName ns1.example.com name=ns8.example.com", kRefused},
    {"removeServer ns2.example.com", kRefused},
    {"addSlaveZone internal:builds.example ns3.example.com 192.0.2.53", kRefused},
    {"deleteZone internal:wiki.example", kRefused},
    {"replaceZone example.com absolute.zone;save example.com", kRefused},
    {"add example.com -1 host1 A 192.0.2.11;save example.com", kRefused},
    {"modifyZoneOptions ad.example.com notify=none", kRefused},
};

constexpr const char* kMarker = "=== ";

// The output of the script split at the echoed markers: the text of each command's part.
std::vector<std::string> partsOf(const std::string& inOutput, size_t inCount)
{
	std::vector<std::string> theParts(inCount);
	size_t theIndex = inCount;
	for (const std::string& theLine : xwcmdtest::linesOf(inOutput))
	{
		if (theLine.rfind(kMarker, 0) == 0)
			theIndex = std::stoul(theLine.substr(4));
		else if (theIndex < inCount)
			theParts[theIndex] += theLine + "\n";
	}
	return theParts;
}

// A script: the log-on, then each command after a marker line that names its index.
std::string script(const std::string& inServer, const std::string& inUser, const std::string& inPassword,
                   const std::vector<std::string>& inCommands)
{
	std::string theScript = "login " + inServer + " " + inUser + " " + inPassword + "\n";
	for (size_t i = 0; i < inCommands.size(); ++i)
	{
		theScript += std::string("echo ") + kMarker + std::to_string(i) + "\n";
		std::string theCommand = inCommands[i];
		for (size_t theSplit = theCommand.find(';'); theSplit != std::string::npos; theSplit = theCommand.find(';'))
			theCommand[theSplit] = '\n';
		theScript += theCommand + "\n";
	}
	return theScript + "quit\n";
}

QvcmdResult runScript(const StandinRun& inStandin, const std::string& inUser, const std::string& inPassword,
                      const std::vector<std::string>& inCommands)
{
	const std::string theServer = "127.0.0.1:" + std::to_string(inStandin.standin().port());
	inStandin.runner().writeFile("absolute.zone", kZoneFile);
	const std::string thePath =
	    inStandin.runner().writeFile(inUser + ".qvcmd", script(theServer, inUser, inPassword, inCommands));
	return inStandin.runner().run({"-f", thePath});
}

bool holds(const std::string& inText, const std::string& inPart)
{
	return inText.find(inPart) != std::string::npos;
}
}

TEST(xwDemoEveryCommand, TheAdminRunsEveryCommandOfTheTable)
{
	const StandinRun theStandin(kDemo);
	ASSERT_TRUE(theStandin.started());
	const std::vector<std::string> theCommands(std::begin(kEveryCommand), std::end(kEveryCommand));
	const QvcmdResult theResult = runScript(theStandin, "admin", kDemoAdminPassword, theCommands);
	const std::vector<std::string> theParts = partsOf(theResult.itsOutput, theCommands.size());
	for (size_t i = 0; i < theCommands.size(); ++i)
		for (const char* const theRefusal : kRefusals)
			EXPECT_FALSE(holds(theParts[i], theRefusal)) << theCommands[i] << ":\n" << theParts[i];
	EXPECT_EQ(theResult.itsExitCode, 0) << theResult.itsOutput << theResult.itsError;

	const auto thePart = [&](const std::string& inCommand, size_t inNth = 0) {
		for (size_t i = 0; i < theCommands.size(); ++i)
			if (theCommands[i] == inCommand && inNth-- == 0)
				return theParts[i];
		ADD_FAILURE() << "no command " << inCommand;
		return std::string();
	};
	// The zones' options as the client reads them; the Windows DNS server's master zone takes changes.
	EXPECT_EQ(thePart("zoneOptions 2.0.192.in-addr.arpa"), "Zone type: master\nAllow-xfer: ns\nNotify: all\n");
	EXPECT_EQ(thePart("zoneOptions example.com"), "Zone type: master\nAllow-xfer: 192.0.2.54\nNotify: all\n");
	EXPECT_EQ(thePart("modifyZoneOptions ad.example.com allow-xfer=192.0.2.54,192.0.2.55 notify=none"), "");
	EXPECT_EQ(thePart("zoneOptions ad.example.com"),
	          "Zone type: master\nAllow-xfer: 192.0.2.54,192.0.2.55\nNotify: none\n");
	// The free addresses of 192.0.2.0/24: 254 less the two devices there.
	EXPECT_EQ(thePart("countFreeAddresses 192.0.2.0/24"), "252\n");
	EXPECT_TRUE(holds(thePart("spaces", 1), "Staging")) << thePart("spaces", 1);
	// The query's text chooses the log's rows.
	EXPECT_TRUE(holds(thePart("logMessages data=saved"), "Message: Zone example.com. saved"));
	EXPECT_FALSE(holds(thePart("logMessages data=saved"), "logged in")) << thePart("logMessages data=saved");
	EXPECT_TRUE(holds(thePart("logMessages"), "logged in"));
	// A scope's name and description are its Name and Description properties; a rename shows in
	// the list, and a pool added to it (11 addresses) moves its figures.
	const std::string theProperties = thePart("scope 10.20.0.0 show properties");
	EXPECT_TRUE(holds(theProperties, "Name:                                    Lab\n")) << theProperties;
	EXPECT_TRUE(holds(theProperties, "Description:                             Test network\n")) << theProperties;
	EXPECT_TRUE(holds(thePart("scopes", 1), "dhcp1.example.com. Lab B                 10.20.0.0         62   62"))
	    << thePart("scopes", 1);
	EXPECT_TRUE(holds(thePart("scopes", 3), "dhcp1.example.com. Lab B                 10.20.0.0         51   51"))
	    << thePart("scopes", 3);
	EXPECT_TRUE(holds(thePart("scopes", 2), "Guest")) << thePart("scopes", 2);
	EXPECT_FALSE(holds(thePart("scopes", 3), "Guest")) << thePart("scopes", 3);
	// The device export holds the added device and the device custom field; it reads back.
	const std::string theExport = qvTempDirectory::read(theStandin.runner().directory() / "devices.csv");
	EXPECT_EQ(theExport.substr(0, theExport.find('\n')), "address,\"Asset tag\"");
	EXPECT_TRUE(holds(theExport, "\n192.0.2.101,\"A-1001\"\n")) << theExport;
	EXPECT_TRUE(holds(theExport, "\n192.0.2.150,\"A-1501\"\n")) << theExport;
	EXPECT_EQ(thePart("importdata -c devices devices.csv"), "Syntax check complete.\n");
	EXPECT_EQ(thePart("importdata -c subnets subnets.csv"), "Syntax check complete.\n");
}

// A zone the admin makes on the demo data set is the admin's: once saved it opens again without a
// message and takes records, also after the zone lists were reloaded, and deleteZone removes it.
namespace
{
struct madeZoneCase
{
	const char* itsZone;
	// The command that opens the window on the new zone (the zone exists once it is saved).
	const char* itsCreate;
	// reloadZones runs between the save and the reopening.
	bool itsReloads;
};
const madeZoneCase kMadeZoneCases[] = {
    {"made1.example", "addZone made1.example ns1.example.com", false},
    {"made2.example", "addZone made2.example ns1.example.com", true},
    {"made3.example", "import made3.example ns1.example.com absolute.zone", false},
    {"made4.example", "import made4.example ns1.example.com absolute.zone", true},
};
}

TEST(xwDemoEveryCommand, TheAdminEditsAndDeletesAZoneItMade)
{
	const StandinRun theStandin(kDemo);
	ASSERT_TRUE(theStandin.started());
	for (const madeZoneCase& theCase : kMadeZoneCases)
	{
		const std::string theZone = theCase.itsZone;
		std::vector<std::string> theCommands = {theCase.itsCreate, "save " + theZone, "close " + theZone};
		if (theCase.itsReloads)
			theCommands.push_back("reloadZones ns1.example.com");
		theCommands.insert(theCommands.end(),
		                   {"open " + theZone, "add " + theZone + " -1 host9 A 192.0.2.19", "save " + theZone,
		                    "print " + theZone, "deleteZone " + theZone, "zones -n ns1.example.com"});
		const QvcmdResult theResult = runScript(theStandin, "admin", kDemoAdminPassword, theCommands);
		const std::vector<std::string> theParts = partsOf(theResult.itsOutput, theCommands.size());
		for (size_t i = 0; i < theCommands.size(); ++i)
		{
			for (const char* const theRefusal : kRefusals)
				EXPECT_FALSE(holds(theParts[i], theRefusal)) << theCommands[i] << ":\n" << theParts[i];
			EXPECT_FALSE(holds(theParts[i], "not responding")) << theCommands[i] << ":\n" << theParts[i];
		}
		EXPECT_EQ(theResult.itsExitCode, 0) << theCase.itsCreate << "\n" << theResult.itsOutput << theResult.itsError;
		EXPECT_TRUE(holds(theParts[theCommands.size() - 3], "host9\t\tIN\tA\t192.0.2.19\n"))
		    << theCase.itsCreate << "\n" << theParts[theCommands.size() - 3];
		EXPECT_FALSE(holds(theParts.back(), theZone)) << theCase.itsCreate << "\n" << theParts.back();
	}
	EXPECT_EQ(theStandin.requests("CreateZone").size(), std::size(kMadeZoneCases));
	EXPECT_EQ(theStandin.requests("DeleteZones").size(), std::size(kMadeZoneCases));
}

// addZone and import only open a window on the new zone: until it is saved the server has no such
// zone, and deleteZone refuses it, also after reloadZones, sending nothing.
TEST(xwDemoEveryCommand, AZoneNotSavedYetIsNotDeleted)
{
	const StandinRun theStandin(kDemo);
	ASSERT_TRUE(theStandin.started());
	const std::vector<std::string> theCommands = {
	    "addZone unsaved1.example ns1.example.com", "deleteZone unsaved1.example",
	    "import unsaved2.example ns1.example.com absolute.zone", "reloadZones ns1.example.com",
	    "deleteZone unsaved2.example", "deleteZone unsaved1.example"};
	const QvcmdResult theResult = runScript(theStandin, "admin", kDemoAdminPassword, theCommands);
	const std::vector<std::string> theParts = partsOf(theResult.itsOutput, theCommands.size());
	for (const size_t theIndex : {1, 4, 5})
		EXPECT_TRUE(holds(theParts[theIndex], "You do not have access privileges to delete this zone."))
		    << theCommands[theIndex] << ":\n" << theParts[theIndex];
	EXPECT_EQ(theResult.itsExitCode, 255) << theResult.itsOutput;
	EXPECT_TRUE(theStandin.requests("CreateZone").empty());
	EXPECT_TRUE(theStandin.requests("DeleteZones").empty());
}

TEST(xwDemoEveryCommand, TheViewerMayReadButEveryChangeIsRefused)
{
	const StandinRun theStandin(kDemo);
	ASSERT_TRUE(theStandin.started());
	theStandin.runner().writeFile("devices.csv", "address,\"Asset tag\"\n192.0.2.160,\"A-1600\"\n");
	const std::vector<std::string> theReads = {"scopes", "DHCPServer dhcp1.example.com show optionvalue",
	                                           "ipRanges", "listHosts 192.0.2.100-192.0.2.199",
	                                           "scope 10.20.0.0 show properties"};
	const QvcmdResult theBefore = runScript(theStandin, "admin", kDemoAdminPassword, theReads);
	EXPECT_EQ(theBefore.itsExitCode, 0) << theBefore.itsOutput;

	std::vector<std::string> theCommands;
	for (const viewerCase& theCase : kViewerCases)
		theCommands.push_back(theCase.itsCommand);
	const QvcmdResult theViewer = runScript(theStandin, "viewer", kDemoViewerPassword, theCommands);
	const std::vector<std::string> theParts = partsOf(theViewer.itsOutput, theCommands.size());
	for (size_t i = 0; i < theCommands.size(); ++i)
		EXPECT_TRUE(holds(theParts[i], kViewerCases[i].itsRefusal)) << theCommands[i] << ":\n" << theParts[i];

	// The viewer reads what the admin reads, and nothing changed.
	const QvcmdResult theRead = runScript(theStandin, "viewer", kDemoViewerPassword, theReads);
	EXPECT_EQ(theRead.itsOutput, theBefore.itsOutput);
	EXPECT_EQ(theRead.itsExitCode, 0) << theRead.itsOutput;
	EXPECT_EQ(runScript(theStandin, "admin", kDemoAdminPassword, theReads).itsOutput, theBefore.itsOutput);
	// The client's own checks send nothing; the stand-in refuses the rest.
	EXPECT_TRUE(theStandin.requests("EnableScopes").empty());
	EXPECT_TRUE(theStandin.requests("CreateScope").empty());
	for (const char* const theName : {"IPAMCreateRange", "SetOptions"})
	{
		const std::vector<std::string> theLines = theStandin.requests(theName);
		EXPECT_FALSE(theLines.empty()) << theName;
		for (const std::string& theLine : theLines)
			EXPECT_TRUE(holds(theLine, "result=1028")) << theLine;
	}
}
