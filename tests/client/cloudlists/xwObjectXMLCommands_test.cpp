// The XML commands about objects given by ID, as compact XML, and what the stand-in does with them.
#include <memory>

#include "controllers/xwObjectXMLCommands.h"
#include "engine/xwConfiguration.h"
#include "threads/xwCommandThread.h"
#include "threads/xwMoveToAddressSpaceThread.h"
#include "util/qvIPv6.h"
#include "xwCloudListsTest.h"

using namespace cloudliststest;

TEST(ObjectXMLCommands, EveryBodyIsWrittenElementByElement)
{
	qvIPv6 theAddress;
	ASSERT_TRUE(theAddress.set("192.0.2.5"));
	const struct
	{
		const char* itsName;
		// Raw pointers, created as the table is filled; the loop below takes ownership of them one
		// by one.
		qvNetRequestXMLCommand* itsCommand;
		// A reference is written as {#type-#ID}, so cloud service 4 becomes {#35-#4} and range 11
		// becomes {#6-#11}. IDs keep the order given, 4 before 2, markup characters in a comment
		// are escaped, and an empty comment still leaves an empty element.
		const char* itsBody;
	} theCases[] = {
	    {"two cloud services", xwObjectXMLCommands::removeObjects(objectType_cloudService, {4, 2}, "gone <now> & \"then\""),
	     "<RemoveObjects><objRefs><ref>{#35-#4}</ref><ref>{#35-#2}</ref></objRefs>"
	     "<saveComment>gone &lt;now&gt; &amp; &quot;then&quot;</saveComment></RemoveObjects>"},
	    {"a network, no comment", xwObjectXMLCommands::removeObjects(objectType_cloudNetwork, {1}, ""),
	     "<RemoveObjects><objRefs><ref>{#30-#1}</ref></objRefs><saveComment /></RemoveObjects>"},
	    {"ranges 11 and 12 into space 3", xwObjectXMLCommands::moveToAddressSpace(objectType_range, {11, 12}, 3, false),
	     "<MoveToAddressSpace><objRefs><ref>{#6-#11}</ref><ref>{#6-#12}</ref></objRefs>"
	     "<addressSpaceRef>{#25-#3}</addressSpaceRef><force>0</force></MoveToAddressSpace>"},
	    {"a forced move", xwObjectXMLCommands::moveToAddressSpace(objectType_dnsServer, {1}, 1, true),
	     "<MoveToAddressSpace><objRefs><ref>{#2-#1}</ref></objRefs><addressSpaceRef>{#25-#1}</addressSpaceRef>"
	     "<force>1</force></MoveToAddressSpace>"},
	    {"the current space", xwObjectXMLCommands::setCurrentAddressSpace("{#25-#3}"),
	     "<SetCurrentAddressSpace><session>*****</session><addressSpaceRef>{#25-#3}</addressSpaceRef>"
	     "</SetCurrentAddressSpace>"},
	    {"two ranges into a network", xwObjectXMLCommands::placeInCloudNetwork({12, 11}, 2, "c"),
	     "<PlaceInCloudNetwork><cloudNetworkRef>{#30-#2}</cloudNetworkRef><cloudSubnets>"
	     "<cloudSubnet><rangeRef>{#6-#12}</rangeRef></cloudSubnet><cloudSubnet><rangeRef>{#6-#11}</rangeRef></cloudSubnet>"
	     "</cloudSubnets><saveComment>c</saveComment></PlaceInCloudNetwork>"},
	    {"the range of an address", xwObjectXMLCommands::getRangeByIPAddress(theAddress),
	     "<GetRangeByIPAddress><addrRef>192.0.2.5</addrRef></GetRangeByIPAddress>"},
	};
	for (const auto& theCase : theCases)
	{
		// Frees the command at the end of the round, whether or not the comparison holds.
		std::unique_ptr<qvNetRequestXMLCommand> theCommand(theCase.itsCommand);
		EXPECT_EQ(compactBody(*theCommand), theCase.itsBody) << theCase.itsName;
	}
}

namespace
{
// The per-object errors of a command thread's first reply, as "ref: error".
std::vector<std::string> objectErrorsOf(qvProgressThread* inThread)
{
	// Stays empty when a step of the search fails: a thread or request of another type, no reply,
	// or no "errors" element. An empty result alone therefore does not prove success, and the
	// tests check the outcome too.
	std::vector<std::string> theErrors;
	auto* const theThread = dynamic_cast<xwCommandThread*>(inThread);
	auto* const theCommand =
	    theThread ? dynamic_cast<qvNetRequestXMLCommand*>(theThread->getEntries().at(0).itsRequest) : nullptr;
	// The reply is read from the command's own document, so this makes sense only after the thread
	// has run.
	const TiXmlElement* const theResponse = theCommand ? theCommand->getDocument().FirstChildElement() : nullptr;
	const TiXmlElement* const theList = theResponse ? theResponse->FirstChildElement("errors") : nullptr;
	for (const TiXmlElement* theError = theList ? theList->FirstChildElement("objectError") : nullptr; theError;
	     theError = theError->NextSiblingElement())
		theErrors.push_back(std::string(theError->FirstChildElement("ref")->GetText()) + ": " +
		                    theError->FirstChildElement("error")->GetText());
	return theErrors;
}

// Launches the thread, waits for its end and returns the outcome, with the object errors in
// outErrors.
sessiontest::outcome runCollecting(xwCommandThread* inThread, std::vector<std::string>& outErrors)
{
	sessiontest::ThreadOwner* const theOwner = sessiontest::launch(inThread, 11);
	// The errors are picked up in the done callback, while the thread and its request can still be
	// read, so it has to be set before the wait. It assigns rather than appends, which lets a test
	// reuse one vector for several runs. The captured reference stays valid because this function
	// does not return before the wait is over.
	theOwner->itsOnThreadDone = [&outErrors](qvProgressThread* inDone) { outErrors = objectErrorsOf(inDone); };
	return sessiontest::waitForEnd(theOwner);
}
}

// Adds nothing to CloudStandin but a suite name of its own; each test calls start() itself, with
// or without scripted replies.
class PlacementAtTheStandin : public CloudStandin
{
};

TEST_F(PlacementAtTheStandin, AMoveIsRefusedOnceThenAppliedWithAnErrorPerUnknownObject)
{
	start(R"([{"command": "MoveToAddressSpace", "call": 1,
	           "error": {"code": 16432, "message": "The ranges hold addresses in use."}}])");
	std::vector<std::string> theErrors;
	sessiontest::outcome theOutcome =
	    runCollecting(new xwMoveToAddressSpaceThread(objectType_range, {11, 999}, 3, false), theErrors);
	EXPECT_FALSE(theOutcome.itsSuccess);
	EXPECT_EQ(theOutcome.itsCode, 16432);
	// The refusal concerns the command as a whole, so no single object is reported.
	EXPECT_TRUE(theErrors.empty());

	// The same two IDs, now forced: the command succeeds although 999 is unknown, and range 11 is
	// not among the errors.
	theOutcome = runCollecting(new xwMoveToAddressSpaceThread(objectType_range, {11, 999}, 3, true), theErrors);
	EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	EXPECT_EQ(theErrors, (std::vector<std::string>{"{#6-#999}: The object is not known."}));
	// Into a space that is not listed, every object is an error.
	theOutcome = runCollecting(new xwMoveToAddressSpaceThread(objectType_dnsServer, {1, 2}, 9, true), theErrors);
	EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	EXPECT_EQ(theErrors, (std::vector<std::string>{"{#2-#1}: The address space is not known.",
	                                               "{#2-#2}: The address space is not known."}));
	const std::vector<std::string> theMoves = qvclienttest::journalLines(*itsStandin, "XMLCommand");
	size_t theForced = 0;
	for (const std::string& theLine : theMoves)
		theForced += theLine.find("force=1 objects=2") != std::string::npos ? 1 : 0;
	EXPECT_EQ(theForced, 2u);
}

TEST_F(PlacementAtTheStandin, TheCurrentSpaceAndTheCloudNetworkOfRangesReachTheNextReload)
{
	start();
	xwAddressSpace theCurrent;
	gConfig.getCurrentAddressSpace(theCurrent);
	// The starting point; without it the later "Lab" would not prove a change.
	EXPECT_EQ(theCurrent.itsName, "Default");
	std::vector<std::string> theErrors;
	sessiontest::outcome theOutcome =
	    runCollecting(new xwCommandThread(xwObjectXMLCommands::setCurrentAddressSpace("{#25-#3}"), true, true), theErrors);
	EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	EXPECT_TRUE(theErrors.empty());
	// Reads the space again into the same object. Reference {#25-#3} named space 3, which the
	// configuration now gives as "Lab".
	gConfig.getCurrentAddressSpace(theCurrent);
	EXPECT_EQ(theCurrent.itsName, "Lab");

	// The unknown range 998 stands between two known ones, to show that it does not keep 12 from
	// being placed after it.
	theOutcome = runCollecting(
	    new xwCommandThread(xwObjectXMLCommands::placeInCloudNetwork({11, 998, 12}, 2, "into Blue"), true, true),
	    theErrors);
	EXPECT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;
	EXPECT_EQ(theErrors, (std::vector<std::string>{"{#6-#998}: The object is not known."}));
	for (const un32 theID : {11u, 12u})
	{
		xwIPAMRange theRange(0);
		ASSERT_TRUE(gConfig.getRangeByID(theID, theRange));
		// The network's ID arrives in value3: both ranges were placed in cloud network 2, so both
		// must hold 2.
		EXPECT_EQ(theRange.value3, 2u) << theID;
	}
}
