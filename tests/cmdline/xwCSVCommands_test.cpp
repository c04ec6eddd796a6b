// exportdata and importdata of the real qvcmd against a real stand-in: the range file written
// field by field and the device export as the stand-in sent it, the problems of each line of a
// file read, what the bulk requests carried and what the stand-in kept, the round trip of an
// export into an empty stand-in, and the gates and file errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/xwIPAMRange.h"
#include "xwIPDataFile.h"
#include "xwStandinRun.h"

using xwcmdtest::QvcmdResult;
using xwcmdtest::StandinRun;
using xwcmdtest::messageLines;

namespace
{
constexpr const char* kCSVFixture = "qvcmd-ipdata.json";
constexpr const char* kEmptyFixture = "qvcmd-ipdata-empty.json";
constexpr const char* kRangeHeader = "network_address,subnet_mask,is_subnet,locked,can_auto_assign\n";

const std::string kExportedRanges =
    "network_address, subnet_mask, is_subnet, locked, can_auto_assign,\"Owner\",\"Site \"\"A\"\"\"\n"
    "10.1.2.0,255.255.255.0,Y,N,N,\"Joe\",\"\"\n"
    "10.0.0.5-10.0.0.9,,N,Y,Y,\"\",\"say \"\"hi\"\"\"\n"
    "2001:db8::/64,,N,N,N,\"\",\"\"\n"
    "\n";


struct ImportCase
{
	// The options and the kind before the file's path.
	const char* itsWords;
	const char* itsFile;
	// What the command prints, each "@" standing for the file's path.
	const char* itsOutput;
};

std::string withPath(const std::string& inText, const std::string& inPath)
{
	std::string theText;
	for (const char theChar : inText)
		if (theChar == '@')
			theText += inPath;
		else
			theText += theChar;
	return theText;
}
}

TEST(xwCSVCommands, ExportWritesRangesFieldByFieldAndDevicesAsSent)
{
	StandinRun theStandin(kCSVFixture);
	ASSERT_TRUE(theStandin.started());
	const std::string theRanges = theStandin.runner().writeFile("ranges.csv", "old contents that go\n\n\n\n\n\n\n\n");
	const std::string theDevices = theStandin.runner().writeFile("devices.csv", "");
	const QvcmdResult theResult =
	    theStandin.run("exportdata subnets " + theRanges + ";exportdata DEVICES \"" + theDevices + "\";quit 0");
	EXPECT_EQ(theResult.itsExitCode, 0) << theResult.itsOutput;
	EXPECT_EQ(theResult.itsOutput, "");
	EXPECT_EQ(qvTempDirectory::read(theRanges), kExportedRanges);
	EXPECT_EQ(qvTempDirectory::read(theDevices), "address,\"Tag\"\n10.1.2.7,\"a,b\"\n");
}

TEST(xwCSVCommands, ExportRefusals)
{
	StandinRun theStandin(kCSVFixture);
	ASSERT_TRUE(theStandin.started());
	const std::string theMissing = theStandin.runner().directory().path() + "/no/such/folder/f.csv";
	const struct
	{
		std::string itsCommand;
		std::string itsMessage;
	} theCases[] = {
	    {"exportdata subnets " + theMissing, "Error writing to file \"" + theMissing + "\"."},
	    {"exportdata subnets /dev/full", "Error writing to file \"/dev/full\"."},
	    {"exportdata devices " + theMissing, "Error opening file \"" + theMissing + "\"."},
	    {"exportdata devices /dev/full", "Error writing to file \"/dev/full\"."},
	    {"exportdata subnets", "Command missing an argument."},
	    {"exportdata subnets \"\"", "Command missing an argument."},
	    {"exportdata ranges " + theMissing, "Command missing an argument."},
	};
	for (const auto& theCase : theCases)
	{
		const QvcmdResult theResult = theStandin.run(theCase.itsCommand);
		EXPECT_EQ(theResult.itsExitCode, 255) << theCase.itsCommand;
		EXPECT_EQ(messageLines(theResult.itsOutput), std::vector<std::string>{theCase.itsMessage})
		    << theCase.itsCommand;
	}
	// The device export that could not open its file sent nothing; the one into /dev/full did.
	EXPECT_EQ(theStandin.requests("IPAMExportAllDevices").size(), 1u);
	const QvcmdResult theClerk = theStandin.runAs("clerk", "clerk-password",
	                                   "exportdata subnets " + theMissing + ";importdata subnets " + theMissing);
	EXPECT_EQ(messageLines(theClerk.itsOutput),
	          std::vector<std::string>(2, "You do not have the correct access privileges."));
}

TEST(xwCSVCommands, ImportProblemsLineByLine)
{
	const std::vector<ImportCase> theCases{
	    {"-c subnets",
	     "network_address,subnet_mask,is_subnet,locked,can_auto_assign\n"
	     "10.1.0.0,0.0.0.0,Y,N,N\n"
	     "bad,,Y,N,N\n"
	     "2001:db8::1,255.255.255.0,,,\n"
	     "10.2.0.0,255.255.0.0,maybe,N,N\n"
	     "\n"
	     "10.2.0.0,255.255.0.0,Y,perhaps,N\n"
	     "10.2.0.0,255.255.0.0,Y,N,sure\n"
	     "10.3.0.0,,Y,N\n"
	     "10.3.0.0,x.y,Y,N,N\n"
	     "10.4.0.0,255.255.0.0,y,no,TRUE\n"
	     "2001:db8::/64,,bogus,N,bogus\n",
	     "Error in file \"@\", line 2. Item \"subnet_mask\" with value \"0.0.0.0\" is invalid.\n"
	     "Error in file \"@\", line 3. Item \"network_address\" with value \"bad\" is invalid.\n"
	     "Error in file \"@\", line 4. Item \"subnet_mask\" cannot be used with IPv6 subnets.\n"
	     "Error in file \"@\", line 5. Item \"is_subnet\" with value \"maybe\" is of incorrect format.\n"
	     "Error in file \"@\", line 7. Item \"locked\" with value \"perhaps\" is of incorrect format.\n"
	     "Error in file \"@\", line 8. Item \"can_auto_assign\" with value \"sure\" is of incorrect format.\n"
	     "Error in file \"@\", line 9. Line contains 4item(s) while header contains 5 item(s).\n"
	     "Error in file \"@\", line 10. Item \"subnet_mask\" with value \"x.y\" is invalid.\n"
	     "Syntax check complete.\n"},
	    {"-V -c subnets", "network_address,subnet_mask,is_subnet,locked,can_auto_assign,Owner\n10.5.0.0,,\"a \"\"b\"\"\"\n",
	     "Error in file \"@\", line 2. Line contains 3item(s) while header contains 6 item(s).\n"
	     "2:\"10.5.0.0\",\"\",\"a \"\"b\"\"\"\n"
	     "Syntax check complete.\n"},
	    {"-c -v devices", "Address,Tag\r\n0.0.0.0,a\r\n10.1.2.300,b\r\n10.1.2.8\r\n",
	     "Error in file \"@\", line 3. Item \"address\" with value \"10.1.2.300\" is invalid.\n"
	     "Error in file \"@\", line 4. Line does not contain same number of items as header.\n"
	     "Syntax check complete.\n"},
	    {"subnets", "network_address,subnet_mask,is_subnet,locked\n10.6.0.0,,Y,N\n",
	     "Error in file \"@\", line 1. Incorrect header.\n"},
	    {"subnets", "", "Error in file \"@\", line 1. Incorrect header.\n"},
	    {"devices", "addr\n10.1.2.9\n", "Error in file \"@\", line 1. Incorrect header.\n"},
	    {"subnets", "network_address,subnet_mask,is_subnet,locked,can_auto_assign,owner\n10.6.0.0,,Y,N,N,x\n",
	     "Error in file \"@\". Incorrect header, custom property \"owner\" does not exist.\n"},
	    {"devices", "address,Owner\n10.1.2.9,x\n",
	     "Error in file \"@\". Incorrect header, custom property \"Owner\" does not exist.\n"},
	    // A mask whose one bits are not all in front.
	    {"-c subnets",
	     "network_address,subnet_mask,is_subnet,locked,can_auto_assign\n"
	     "10.79.0.0,255.0.255.0,Y,N,N\n"
	     "10.79.0.0,255.255.255.1,Y,N,N\n"
	     "10.80.0.0,255.255.254.0,Y,N,N\n"
	     "10.81.0.0,255.255.255.255,Y,N,N\n"
	     "10.82.0.0,0.255.255.255,Y,N,N\n",
	     "Error in file \"@\", line 2. Item \"subnet_mask\" with value \"255.0.255.0\" is invalid.\n"
	     "Error in file \"@\", line 3. Item \"subnet_mask\" with value \"255.255.255.1\" is invalid.\n"
	     "Error in file \"@\", line 5. Item \"is_subnet\" with value \"Y\" is invalid: the range is not one subnet "
	     "block of 4 or more addresses.\n"
	     "Error in file \"@\", line 6. Item \"subnet_mask\" with value \"0.255.255.255\" is invalid.\n"
	     "Syntax check complete.\n"},
	    // A quote that is never closed: the file's line where it opens, and nothing after it (no
	    // check complete, nothing sent).
	    {"subnets", "network_address,subnet_mask,is_subnet,locked,can_auto_assign\n10.6.0.0,\"255.255.0.0,Y,N,N\n",
	     "Error in file \"@\", line 2. The quoted item that begins there is not closed.\n"},
	    {"-c subnets",
	     "network_address,subnet_mask,is_subnet,locked,can_auto_assign\n10.6.0.0,,N,N,N\n"
	     "10.6.1.0,,Y,\"N\"\"\nN\",\"Y\n10.6.2.0,,Y,N,N\n",
	     "Error in file \"@\", line 4. The quoted item that begins there is not closed.\n"},
	    {"-c devices", "address,\"Tag\n10.1.2.9,x\n", "Error in file \"@\", line 1. The quoted item that begins there is not closed.\n"},
	    {"addresses", "address\n", "65535 Unknown command \"import addresses\".\n"},
	    {"ranges", "address\n", "65535 Command missing an argument.\n"},
	    {"-d subnets", "address\n", "65535 Missing separator for argument -d\n"},
	    {"-dxy subnets", "address\n", "65535 Missing separator for argument -d\n"},
	};
	StandinRun theStandin(kCSVFixture);
	ASSERT_TRUE(theStandin.started());
	std::string theCommands;
	std::string theExpected;
	for (size_t i = 0; i < theCases.size(); ++i)
	{
		const std::string thePath =
		    theStandin.runner().writeFile("import" + std::to_string(i) + ".csv", theCases[i].itsFile);
		theCommands += std::string("importdata ") + theCases[i].itsWords + " " + thePath + ";";
		theExpected += withPath(theCases[i].itsOutput, thePath);
	}
	const std::string theMissing = theStandin.runner().directory().path() + "/missing.csv";
	const QvcmdResult theResult = theStandin.run(theCommands + "importdata subnets " + theMissing +
	                                             ";importdata subnets;quit 0");
	EXPECT_EQ(theResult.itsExitCode, 0);
	EXPECT_EQ(theResult.itsOutput, theExpected + "65535 Error opening file \"" + theMissing +
	                                   "\".\n65535 Command missing an argument.\n");
	// Checks, header problems and an open quote send nothing.
	EXPECT_TRUE(theStandin.requests("IPAMBulkCreateRange").empty());
	EXPECT_TRUE(theStandin.requests("IPAMBulkAddDevice").empty());
	// An open quote fails the import, also from a script: the problem names the CSV file alone.
	const std::string theOpen = theStandin.runner().writeFile(
	    "open.csv", std::string(kRangeHeader) + "10.6.0.0,,N,N,N\n10.6.1.0,,Y,N,\"N\n");
	const std::string theScript = theStandin.runner().writeFile("open.qvcmd", "importdata subnets " + theOpen + "\n");
	std::vector<std::string> theArguments = theStandin.logonArguments();
	theArguments.insert(theArguments.begin(), "-q");
	theArguments.insert(theArguments.end(), {"-f", theScript});
	const QvcmdResult theOpenResult = theStandin.runner().run(theArguments);
	EXPECT_EQ(theOpenResult.itsExitCode, 255);
	EXPECT_EQ(theOpenResult.itsOutput,
	          "Error in file \"" + theOpen + "\", line 3. The quoted item that begins there is not closed.\n");
	EXPECT_TRUE(theStandin.requests("IPAMBulkCreateRange").empty());
}

TEST(xwCSVCommands, ASeparatorOfAScriptLine)
{
	StandinRun theStandin(kCSVFixture);
	ASSERT_TRUE(theStandin.started());
	const std::string thePath = theStandin.runner().writeFile(
	    "semi.csv", "network_address;subnet_mask;is_subnet;locked;can_auto_assign\n10.7.0.0;255.255.255.0;Y;N;N\n"
	                "10.7.1.0,255.255.255.0,Y,N,N\n");
	const std::string theScript = theStandin.runner().writeFile("script.qvcmd", "importdata -v -d; subnets " + thePath + "\n");
	// The script runs after the command line's commands; the line it left out fails the import.
	const QvcmdResult theResult = theStandin.run("execute " + theScript);
	EXPECT_EQ(theResult.itsExitCode, 255) << theResult.itsOutput;
	// The second line is one field under ';'.
	EXPECT_EQ(theResult.itsOutput, "Error in file \"" + thePath +
	                                   "\", line 3. Line contains 1item(s) while header contains 5 item(s).\n"
	                                   "3:\"10.7.1.0,255.255.255.0,Y,N,N\"\n"
	                                   "\n"
	                                   "Successfully imported 1 items of 1.\n");
	const std::string theBack = theStandin.runner().writeFile("back.csv", "");
	theStandin.run("exportdata subnets " + theBack);
	EXPECT_NE(qvTempDirectory::read(theBack).find("\n10.7.0.0,255.255.255.0,Y,N,N,\"\",\"\"\n"), std::string::npos);
}

TEST(xwCSVCommands, BulkOutcomeAndWhatTheStandinKept)
{
	StandinRun theStandin(kCSVFixture);
	ASSERT_TRUE(theStandin.started());
	const std::string theRanges = theStandin.runner().writeFile(
	    "ranges.csv", std::string(kRangeHeader).substr(0, std::string(kRangeHeader).size() - 1) +
	                      ",Owner\n"
	                      "10.9.0.0,255.255.255.0,N,Y,Y,Ann\n"
	                      "10.1.2.128-10.1.3.127,255.255.255.128,,,,Bob\n"
	                      "2001:db8:1::/64,,Y,N,Y,\n");
	const std::string theDevices =
	    theStandin.runner().writeFile("devices.csv", "address,Tag\n10.9.0.7,first\n10.200.0.1,lost\n");
	const QvcmdResult theResult =
	    theStandin.run("importdata subnets " + theRanges + ";importdata devices " + theDevices + ";quit 0");
	EXPECT_EQ(theResult.itsExitCode, 0) << theResult.itsOutput;
	EXPECT_EQ(theResult.itsOutput,
	          "\n"
	          "Successfully imported 2 items of 3.\n"
	          "Failed to import the following range(s), failure(s) need to be resolved manually:\n"
	          "network_address, name, error_message\n"
	          "10.1.2.128-10.1.3.127, \"The range 10.1.2.128-10.1.3.127 overlaps another range.\"\n"
	          "\n"
	          "Successfully imported 1 items of 2.\n"
	          "Failed to import the following devices(s), failure(s) need to be resolved manually:\n"
	          "address, device_name, error_message\n"
	          "10.200.0.1, \"The address 10.200.0.1 is in no range.\"\n");
	EXPECT_EQ(theStandin.requests("IPAMBulkCreateRange").size(), 1u);
	EXPECT_EQ(theStandin.requests("IPAMBulkAddDevice").size(), 1u);
	// Read back: the ranges before and exactly the two imported, the IPv6 one without the
	// subnet and auto-assign flags whatever the file said.
	const std::string theBack = theStandin.runner().writeFile("back.csv", "");
	const QvcmdResult theExport = theStandin.run("exportdata subnets " + theBack);
	EXPECT_EQ(theExport.itsExitCode, 0) << theExport.itsOutput;
	EXPECT_EQ(qvTempDirectory::read(theBack),
	          kExportedRanges.substr(0, kExportedRanges.size() - 1) +
	              "10.9.0.0,255.255.255.0,N,Y,Y,\"Ann\",\"\"\n"
	              "2001:db8:1::/64,,N,N,N,\"\",\"\"\n"
	              "\n");
}

// A device address that only the address validator takes (octets with leading zeros) is sent as
// the address its decimal octets give, never as the zero address a failed read leaves.
TEST(xwCSVCommands, ADeviceAddressWithLeadingZerosIsSentAsTheAddressItMeans)
{
	// The last one is in no range of the stand-in, which names the address it received.
	const char* const kTexts[] = {"10.1.2.05", "010.001.002.009", "10.1.2.010", "01.2.3.4"};
	StandinRun theStandin(kCSVFixture);
	ASSERT_TRUE(theStandin.started());
	std::string theFile = "address,Tag\n";
	for (const char* const theText : kTexts)
		theFile += std::string(theText) + ",from " + theText + "\n";
	const std::string thePath = theStandin.runner().writeFile("devices.csv", theFile);
	const QvcmdResult theResult =
	    theStandin.run("importdata -c devices " + thePath + ";importdata devices " + thePath + ";quit 0");
	EXPECT_EQ(theResult.itsExitCode, 0) << theResult.itsOutput;
	EXPECT_EQ(theResult.itsOutput, "Syntax check complete.\n"
	                               "\n"
	                               "Successfully imported 3 items of 4.\n"
	                               "Failed to import the following devices(s), failure(s) need to be resolved manually:\n"
	                               "address, device_name, error_message\n"
	                               "1.2.3.4, \"The address 1.2.3.4 is in no range.\"\n");
	const QvcmdResult theList = theStandin.run("listHosts 10.1.2.0/24");
	EXPECT_NE(theList.itsOutput.find("10.1.2.5                                       from 10.1.2.05      \n"
	                                 "10.1.2.9                                       from 010.001.002.009 \n"
	                                 "10.1.2.10                                      from 10.1.2.010     \n"),
	          std::string::npos)
	    << theList.itsOutput;
}

// The ranges an import created are the session's at once: listed, and found by the range commands.
TEST(xwCSVCommands, TheRangesAnImportCreatedAreListedAndFound)
{
	StandinRun theStandin(kCSVFixture);
	ASSERT_TRUE(theStandin.started());
	const std::string theRanges = theStandin.runner().writeFile(
	    "ranges.csv", std::string(kRangeHeader) + "10.70.0.0,255.255.255.0,Y,N,N\n10.71.0.0/24,,Y,N,N\n");
	const std::string theDevices = theStandin.runner().writeFile("devices.csv", "address,Tag\n10.70.0.9,nine\n");
	const QvcmdResult theResult = theStandin.run(
	    "importdata subnets " + theRanges + ";ipRanges;modifyIPRange 10.70.0.0/24 locked=t;"
	    "importdata devices " + theDevices + ";listHosts 10.70.0.0/24;removeIPRange 10.71.0.0/24;ipRanges");
	EXPECT_EQ(theResult.itsExitCode, 0) << theResult.itsOutput;
	EXPECT_TRUE(messageLines(theResult.itsOutput).empty()) << theResult.itsOutput;
	EXPECT_NE(theResult.itsOutput.find("\nSuccessfully imported 2 items of 2.\n"
	                                   "10.0.0.5-10.0.0.9\n10.1.2.0/24\n10.70.0.0/24\n10.71.0.0/24\n2001:db8::/64\n"),
	          std::string::npos)
	    << theResult.itsOutput;
	EXPECT_EQ(theStandin.requests("IPAMModifyRanges").size(), 1u);
	EXPECT_EQ(theStandin.requests("IPAMRemoveRanges").size(), 1u);
	EXPECT_NE(theResult.itsOutput.find("10.70.0.9                                      nine"), std::string::npos)
	    << theResult.itsOutput;
	EXPECT_NE(theResult.itsOutput.find("10.1.2.0/24\n10.70.0.0/24\n2001:db8::/64\n"), std::string::npos)
	    << theResult.itsOutput;
	// An import that created nothing reloads nothing: the log-on's reload asks for the ranges, no
	// other step.
	const size_t theAsked = theStandin.requests("GetIPAMRanges").size();
	const std::string theAgain = theStandin.runner().writeFile(
	    "again.csv", std::string(kRangeHeader) + "10.70.0.0,255.255.255.0,Y,N,N\n");
	const QvcmdResult theNothing = theStandin.run("importdata subnets " + theAgain);
	EXPECT_NE(theNothing.itsOutput.find("Successfully imported 0 items of 1."), std::string::npos) << theNothing.itsOutput;
	EXPECT_EQ(theStandin.requests("GetIPAMRanges").size(), theAsked + 1);
}

// The requests journalled after the last one of the name, in order.
std::vector<std::string> requestsAfter(const StandinRun& inStandin, const std::string& inName)
{
	const std::vector<std::string> theNames = inStandin.requestNames();
	const auto theLast = std::find(theNames.rbegin(), theNames.rend(), inName);
	if (theLast == theNames.rend())
		return {};
	return std::vector<std::string>(theLast.base(), theNames.end());
}

// An import reads again only what it changed: every range after ranges (the new ones have no ID
// in the session yet), the ranges that hold the new devices after devices; nothing of the DNS or
// DHCP part.
TEST(xwCSVCommands, AnImportReadsAgainOnlyTheRangesItChanged)
{
	StandinRun theStandin(kCSVFixture);
	ASSERT_TRUE(theStandin.started());
	const std::string theRanges =
	    theStandin.runner().writeFile("ranges.csv", std::string(kRangeHeader) + "10.70.0.0,255.255.255.0,Y,N,N\n");
	// Two devices of the new range, one of 10.1.2.0/24, one in no range (refused).
	const std::string theDevices = theStandin.runner().writeFile(
	    "devices.csv", "address,Tag\n10.70.0.9,nine\n10.70.0.10,ten\n10.1.2.8,eight\n10.200.0.1,lost\n");
	const QvcmdResult theSubnets = theStandin.run("importdata subnets " + theRanges);
	EXPECT_EQ(theSubnets.itsExitCode, 0) << theSubnets.itsOutput;
	EXPECT_EQ(requestsAfter(theStandin, "IPAMBulkCreateRange"), std::vector<std::string>{"GetIPAMRanges"});
	EXPECT_EQ(theStandin.notes("GetIPAMRanges").back(), "ranges=all");

	const QvcmdResult theResult = theStandin.run("importdata devices " + theDevices + ";listHosts 10.70.0.0/24");
	// The refused device fails the import.
	EXPECT_EQ(theResult.itsExitCode, 255) << theResult.itsOutput;
	EXPECT_NE(theResult.itsOutput.find("Successfully imported 3 items of 4."), std::string::npos) << theResult.itsOutput;
	const std::vector<std::string> theAfter = requestsAfter(theStandin, "IPAMBulkAddDevice");
	ASSERT_FALSE(theAfter.empty());
	EXPECT_EQ(theAfter.front(), "GetIPAMRanges");
	EXPECT_EQ(std::count(theAfter.begin(), theAfter.end(), "GetIPAMRanges"), 1) << ::testing::PrintToString(theAfter);
	EXPECT_EQ(theStandin.notes("GetIPAMRanges").back(), "ranges=2");
	for (const char* const theName : {"GetDNSData", "GetDHCPData", "GetCustomFields", "GetSystemSettings"})
		EXPECT_EQ(std::count(theAfter.begin(), theAfter.end(), theName), 0) << theName;
	// The new range as the session holds it finds the devices.
	EXPECT_NE(theResult.itsOutput.find("10.70.0.9 "), std::string::npos) << theResult.itsOutput;
}

// A reload that fails after the central server imported says so on its own; the outcome stays.
TEST(xwCSVCommands, AFailedReloadAfterAnImportIsReportedAfterTheOutcome)
{
	// The log-on's reload reads the ranges first; the import's is the second call.
	StandinRun theStandin(kCSVFixture, "\"faults\": [{\"type\": \"GetIPAMRanges\", \"call\": 2, \"error\": "
	                                   "{\"code\": 4715, \"message\": \"The ranges are busy.\"}}]");
	ASSERT_TRUE(theStandin.started());
	const std::string theRanges =
	    theStandin.runner().writeFile("ranges.csv", std::string(kRangeHeader) + "10.70.0.0,255.255.255.0,Y,N,N\n");
	const QvcmdResult theResult = theStandin.run("importdata subnets " + theRanges);
	EXPECT_EQ(theResult.itsExitCode, 255) << theResult.itsOutput;
	EXPECT_EQ(theResult.itsOutput.rfind("\nSuccessfully imported 1 items of 1.\n", 0), 0u) << theResult.itsOutput;
	EXPECT_EQ(messageLines(theResult.itsOutput),
	          (std::vector<std::string>{"The ranges are busy.",
	                                    "The import is done, but the IP ranges could not be read again: the ranges "
	                                    "this session shows may be out of date."}))
	    << theResult.itsOutput;
	EXPECT_EQ(theStandin.requests("IPAMBulkCreateRange").size(), 1u);
}

// A check gates what follows it: it fails when it printed a problem (an import that left out a
// line fails too, after sending the rest).
TEST(xwCSVCommands, ACheckThatFoundProblemsFails)
{
	const struct
	{
		const char* itsWords;
		const char* itsFile;
		int itsExitCode;
		// Ranges sent in the bulk request.
		size_t itsRequests;
	} theCases[] = {
	    {"-c subnets", "10.72.0.0,255.255.255.0,Y,N,N\n10.72.1.0,bad,Y,N,N\n", 255, 0},
	    {"-c subnets", "10.72.0.0,255.255.255.0,Y,N,N\n10.72.1.0,,Y,N\n", 255, 0},
	    {"-c subnets", "10.72.0.0,255.255.255.0,Y,N,N\n", 0, 0},
	    {"-c -v subnets", "", 0, 0},
	    {"subnets", "10.72.0.0,255.255.255.0,Y,N,N\n10.72.1.0,bad,Y,N,N\n", 255, 1},
	};
	StandinRun theStandin(kCSVFixture);
	ASSERT_TRUE(theStandin.started());
	for (size_t i = 0; i < std::size(theCases); ++i)
	{
		const auto& theCase = theCases[i];
		const std::string thePath =
		    theStandin.runner().writeFile("check" + std::to_string(i) + ".csv", kRangeHeader + std::string(theCase.itsFile));
		const size_t theBefore = theStandin.requests("IPAMBulkCreateRange").size();
		const QvcmdResult theResult = theStandin.run(std::string("importdata ") + theCase.itsWords + " " + thePath);
		EXPECT_EQ(theResult.itsExitCode, theCase.itsExitCode) << theCase.itsWords << " " << theCase.itsFile
		                                                       << theResult.itsOutput;
		EXPECT_EQ(theStandin.requests("IPAMBulkCreateRange").size() - theBefore, theCase.itsRequests)
		    << theCase.itsFile;
	}
	const std::string theDevices = theStandin.runner().writeFile("devices.csv", "address\n10.1.2.300\n");
	EXPECT_EQ(theStandin.run("importdata -c devices " + theDevices).itsExitCode, 255);
}

// An import that left out a line or had an item refused fails, after importing the rest: the
// session and the central server then hold the items taken.
TEST(xwCSVCommands, AnImportThatLeftOutALineOrHadAnItemRefusedFails)
{
	const struct
	{
		const char* itsName;
		const char* itsKind;
		const char* itsFile;
		int itsExitCode;
		// The outcome line printed; empty when nothing was sent.
		const char* itsOutcome;
		// The command that shows the item taken, and the text it prints for it.
		const char* itsShow;
		const char* itsTaken;
	} theCases[] = {
	    {"a range line left out", "subnets",
	     "network_address,subnet_mask,is_subnet,locked,can_auto_assign\n"
	     "10.80.0.0,255.255.255.0,Y,N,N\n10.80.1.0,bad,Y,N,N\n",
	     255, "Successfully imported 1 items of 1.", "ipRanges", "\n10.80.0.0/24\n"},
	    {"a range refused", "subnets",
	     "network_address,subnet_mask,is_subnet,locked,can_auto_assign\n"
	     "10.81.0.0,255.255.255.0,Y,N,N\n10.1.2.128-10.1.3.127,,,,\n",
	     255, "Successfully imported 1 items of 2.", "ipRanges", "\n10.81.0.0/24\n"},
	    {"every range taken", "subnets", "network_address,subnet_mask,is_subnet,locked,can_auto_assign\n10.82.0.0/24,,Y,N,N\n",
	     0, "Successfully imported 1 items of 1.", "ipRanges", "\n10.82.0.0/24\n"},
	    {"every range line left out", "subnets",
	     "network_address,subnet_mask,is_subnet,locked,can_auto_assign\nbad,,Y,N,N\n", 255, "", "", ""},
	    {"every range refused", "subnets",
	     "network_address,subnet_mask,is_subnet,locked,can_auto_assign\n10.1.2.128-10.1.3.127,,,,\n", 255,
	     "Successfully imported 0 items of 1.", "", ""},
	    {"a device line left out", "devices", "address,Tag\n10.1.2.20,a\n10.1.2.300,b\n", 255,
	     "Successfully imported 1 items of 1.", "listHosts 10.1.2.0/24", "\n10.1.2.20 "},
	    {"a device refused", "devices", "address,Tag\n10.1.2.21,a\n10.250.0.1,b\n", 255,
	     "Successfully imported 1 items of 2.", "listHosts 10.1.2.0/24", "\n10.1.2.21 "},
	    {"every device taken", "devices", "address,Tag\n10.1.2.22,a\n", 0, "Successfully imported 1 items of 1.",
	     "listHosts 10.1.2.0/24", "\n10.1.2.22 "},
	};
	StandinRun theStandin(kCSVFixture);
	ASSERT_TRUE(theStandin.started());
	for (size_t i = 0; i < std::size(theCases); ++i)
	{
		const auto& theCase = theCases[i];
		SCOPED_TRACE(theCase.itsName);
		const std::string thePath = theStandin.runner().writeFile("kinds" + std::to_string(i) + ".csv", theCase.itsFile);
		const size_t theBefore = theStandin.requests("IPAMBulkCreateRange").size() +
		                         theStandin.requests("IPAMBulkAddDevice").size();
		// The session that imported shows the item taken (a later command that succeeds leaves the
		// failure as it is).
		std::string theCommands = std::string("importdata ") + theCase.itsKind + " " + thePath;
		if (*theCase.itsShow)
			theCommands += std::string(";") + theCase.itsShow;
		const QvcmdResult theResult = theStandin.run(theCommands);
		EXPECT_EQ(theResult.itsExitCode, theCase.itsExitCode) << theResult.itsOutput;
		EXPECT_TRUE(messageLines(theResult.itsOutput).empty()) << theResult.itsOutput;
		const size_t theSent = theStandin.requests("IPAMBulkCreateRange").size() +
		                       theStandin.requests("IPAMBulkAddDevice").size() - theBefore;
		EXPECT_EQ(theSent, *theCase.itsOutcome ? 1u : 0u);
		EXPECT_NE(theResult.itsOutput.find(theCase.itsOutcome), std::string::npos) << theResult.itsOutput;
		if (!*theCase.itsShow)
			continue;
		EXPECT_NE(theResult.itsOutput.find(theCase.itsTaken), std::string::npos) << theResult.itsOutput;
		// And so does the next session: the central server kept it.
		const QvcmdResult theNext = theStandin.run(theCase.itsShow);
		EXPECT_EQ(theNext.itsExitCode, 0) << theNext.itsOutput;
		EXPECT_NE(theNext.itsOutput.find(theCase.itsTaken), std::string::npos) << theNext.itsOutput;
	}
}

// Ranges of equal bounds (one block added twice, as two address spaces may hold it) stay one
// each in the session through the reloads of imports, and a removal takes one of them.
TEST(xwCSVCommands, AnImportKeepsRangesOfEqualBoundsOnceEach)
{
	StandinRun theStandin(kCSVFixture);
	ASSERT_TRUE(theStandin.started());
	const std::string theFirst =
	    theStandin.runner().writeFile("first.csv", std::string(kRangeHeader) + "10.52.0.0,255.255.255.0,Y,N,N\n");
	const std::string theSecond =
	    theStandin.runner().writeFile("second.csv", std::string(kRangeHeader) + "10.53.0.0,255.255.255.0,Y,N,N\n");
	const std::string kBefore = "10.0.0.5-10.0.0.9\n10.1.2.0/24\n";
	const std::string kAfter = "2001:db8::/64\n";
	const QvcmdResult theResult =
	    theStandin.run("addIPRange 10.51.0.0/24;addIPRange 10.51.0.0/24;importdata subnets " + theFirst +
	                   ";ipRanges;importdata subnets " + theSecond + ";ipRanges;removeIPRange 10.51.0.0/24;ipRanges");
	EXPECT_EQ(theResult.itsExitCode, 0) << theResult.itsOutput;
	EXPECT_EQ(theResult.itsOutput,
	          "\nSuccessfully imported 1 items of 1.\n" + kBefore + "10.51.0.0/24\n10.51.0.0/24\n10.52.0.0/24\n" + kAfter +
	              "\nSuccessfully imported 1 items of 1.\n" + kBefore +
	              "10.51.0.0/24\n10.51.0.0/24\n10.52.0.0/24\n10.53.0.0/24\n" + kAfter + kBefore +
	              "10.51.0.0/24\n10.52.0.0/24\n10.53.0.0/24\n" + kAfter);
	EXPECT_EQ(theStandin.requests("IPAMRemoveRanges").size(), 1u);
	// The central server holds what the session showed last.
	const QvcmdResult theNext = theStandin.run("ipRanges");
	EXPECT_EQ(theNext.itsOutput, kBefore + "10.51.0.0/24\n10.52.0.0/24\n10.53.0.0/24\n" + kAfter);
}

// A file that begins with a UTF-8 byte-order mark, as spreadsheets save "CSV UTF-8", reads as
// without it.
TEST(xwCSVCommands, AByteOrderMarkAtTheStartIsSkipped)
{
	const std::string kMark = "\xEF\xBB\xBF";
	StandinRun theStandin(kCSVFixture);
	ASSERT_TRUE(theStandin.started());
	const std::string theRanges =
	    theStandin.runner().writeFile("ranges.csv", kMark + kRangeHeader + "10.73.0.0,255.255.255.0,Y,N,N\n");
	const std::string theDevices = theStandin.runner().writeFile("devices.csv", kMark + "address,Tag\n10.1.2.8,eight\n");
	// A mark elsewhere is text of its line.
	const std::string theLater =
	    theStandin.runner().writeFile("later.csv", std::string(kRangeHeader) + kMark + "10.74.0.0,255.255.255.0,Y,N,N\n");
	const QvcmdResult theCheck = theStandin.run("importdata -c subnets " + theRanges + ";importdata -c devices " +
	                                            theDevices);
	EXPECT_EQ(theCheck.itsExitCode, 0) << theCheck.itsOutput;
	EXPECT_EQ(theCheck.itsOutput, "Syntax check complete.\nSyntax check complete.\n");
	const QvcmdResult theResult =
	    theStandin.run("importdata subnets " + theRanges + ";importdata devices " + theDevices + ";ipRanges");
	EXPECT_EQ(theResult.itsExitCode, 0) << theResult.itsOutput;
	EXPECT_EQ(theResult.itsOutput.find("\nSuccessfully imported 1 items of 1.\n\nSuccessfully imported 1 items of 1.\n"),
	          0u)
	    << theResult.itsOutput;
	EXPECT_NE(theResult.itsOutput.find("\n10.73.0.0/24\n"), std::string::npos) << theResult.itsOutput;
	const QvcmdResult theLaterResult = theStandin.run("importdata -c subnets " + theLater);
	EXPECT_EQ(theLaterResult.itsOutput, "Error in file \"" + theLater + "\", line 2. Item \"network_address\" with value \"" +
	                                        kMark + "10.74.0.0\" is invalid.\nSyntax check complete.\n");
}

// The subnet flag belongs to a range that is one block of four addresses or more (as the range
// commands keep it): a line that gives it to another range is refused, an empty flag is then no
// subnet.
TEST(xwCSVCommands, ASubnetFlagOnARangeThatIsNoBlockIsRefused)
{
	StandinRun theStandin(kCSVFixture);
	ASSERT_TRUE(theStandin.started());
	const std::string thePath = theStandin.runner().writeFile(
	    "ranges.csv", std::string(kRangeHeader) +
	                      "10.43.0.5-10.43.0.9,,1,0,0\n"
	                      "10.43.1.0/31,,Y,N,N\n"
	                      "10.43.1.8,,yes,N,N\n"
	                      "10.43.2.5-10.43.2.9,,,N,N\n"
	                      "10.43.2.16,,,N,N\n"
	                      "10.43.3.0/30,,,N,N\n"
	                      "10.43.4.0,255.255.255.0,1,0,0\n"
	                      "10.43.5.5-10.43.5.9,,N,Y,N\n");
	const QvcmdResult theResult = theStandin.run("importdata subnets " + thePath);
	// The lines left out fail the import; the others are imported.
	EXPECT_EQ(theResult.itsExitCode, 255) << theResult.itsOutput;
	const std::string theRefusal = "\" is invalid: the range is not one subnet block of 4 or more addresses.\n";
	EXPECT_EQ(theResult.itsOutput,
	          "Error in file \"" + thePath + "\", line 2. Item \"is_subnet\" with value \"1" + theRefusal +
	              "Error in file \"" + thePath + "\", line 3. Item \"is_subnet\" with value \"Y" + theRefusal +
	              "Error in file \"" + thePath + "\", line 4. Item \"is_subnet\" with value \"yes" + theRefusal +
	              "\nSuccessfully imported 5 items of 5.\n");
	const std::string theBack = theStandin.runner().writeFile("back.csv", "");
	ASSERT_EQ(theStandin.run("exportdata subnets " + theBack).itsExitCode, 0);
	const std::string theExport = qvTempDirectory::read(theBack);
	for (const char* const theLine : {"\n10.43.2.5-10.43.2.9,,N,N,N,", "\n10.43.2.16,255.255.255.255,N,N,N,",
	                                  "\n10.43.3.0,255.255.255.252,Y,N,N,", "\n10.43.4.0,255.255.255.0,Y,N,N,",
	                                  "\n10.43.5.5-10.43.5.9,,N,Y,N,"})
		EXPECT_NE(theExport.find(theLine), std::string::npos) << theLine << "\n" << theExport;
	EXPECT_EQ(theExport.find("10.43.0."), std::string::npos) << theExport;
	EXPECT_EQ(theExport.find("10.43.1."), std::string::npos) << theExport;
}

TEST(xwCSVCommands, AnExportImportsIntoAnEmptyServerAsTheSameRanges)
{
	StandinRun theSource(kCSVFixture);
	ASSERT_TRUE(theSource.started());
	const std::string theFile = theSource.runner().writeFile("export.csv", "");
	ASSERT_EQ(theSource.run("exportdata subnets " + theFile).itsExitCode, 0);

	StandinRun theTarget(kEmptyFixture);
	ASSERT_TRUE(theTarget.started());
	const std::string theCopy = theTarget.runner().writeFile("import.csv", qvTempDirectory::read(theFile));
	const std::string theBack = theTarget.runner().writeFile("back.csv", "");
	const QvcmdResult theResult =
	    theTarget.run("importdata subnets " + theCopy + ";exportdata subnets " + theBack + ";quit 0");
	EXPECT_EQ(theResult.itsOutput, "\nSuccessfully imported 3 items of 3.\n");
	EXPECT_EQ(qvTempDirectory::read(theBack), kExportedRanges);
}

// Every range the file can hold reads back from the line the export writes for it, with the same
// bounds; a range from the zero address is written in the one zero form the reader takes.
TEST(xwCSVCommands, EveryWrittenRangeReadsBack)
{
	struct Case
	{
		const char* itsFrom;
		const char* itsTo;
		const char* itsLine;
	};
	const Case kCases[] = {
	    {"::", "::ffff:10.0.0.8", "0::0-10.0.0.8,,N,N,N"},
	    {"::", "::5", "0::0-::5,,N,N,N"},
	    {"::", "::7", "::/125,,N,N,N"},
	    {"::1", "::5", "::1-::5,,N,N,N"},
	    {"::ffff:0.0.0.0", "::ffff:0.0.0.9", "0.0.0.0-0.0.0.9,,N,N,N"},
	    {"::ffff:10.0.0.5", "::ffff:10.0.0.9", "10.0.0.5-10.0.0.9,,N,N,N"},
	    {"2001:db8::1", "2001:db8::9", "2001:db8::1-2001:db8::9,,N,N,N"},
	};
	for (const Case& theCase : kCases)
	{
		ipamRange theBounds;
		ASSERT_TRUE(theBounds.from.set(theCase.itsFrom)) << theCase.itsFrom;
		ASSERT_TRUE(theBounds.to.set(theCase.itsTo)) << theCase.itsTo;
		xwIPAMRange theRange(0);
		theRange.setRange(theBounds);
		std::ostringstream theFile;
		xwIPDataFile::writeRanges(theFile, {}, {theRange});
		EXPECT_EQ(theFile.str(), "network_address, subnet_mask, is_subnet, locked, can_auto_assign\n" +
		                             std::string(theCase.itsLine) + "\n\n");

		std::istringstream theBackFile(theFile.str());
		std::ostringstream theProblems;
		xwIPDataFile::reader theReader(theBackFile, ',', "back", {}, false, theProblems);
		std::vector<vuzIpamRangeWithCustomFieldValues> theBack;
		ASSERT_TRUE(theReader.readRanges(theBack)) << theCase.itsLine;
		EXPECT_EQ(theProblems.str(), "") << theCase.itsLine;
		ASSERT_EQ(theBack.size(), 1u) << theCase.itsLine;
		EXPECT_TRUE(theBack[0].range.from == theBounds.from && theBack[0].range.to == theBounds.to)
		    << theCase.itsLine;
	}
}

TEST(xwCSVCommands, ImportNeedsTheIPAMModule)
{
	StandinRun theStandin(kCSVFixture);
	ASSERT_TRUE(theStandin.started());
	const std::string thePath = theStandin.runner().writeFile("ranges.csv", std::string(kRangeHeader) + "10.9.0.0,,Y,N,N\n");
	const QvcmdResult theResult = theStandin.runAs("noipam", "noipam-password", "importdata subnets " + thePath);
	EXPECT_EQ(messageLines(theResult.itsOutput), std::vector<std::string>{"The IPAM module hasn't been loaded."});
	EXPECT_TRUE(theStandin.requests("IPAMBulkCreateRange").empty());
}
