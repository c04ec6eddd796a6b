// The stand-in applies the XML commands of the lists to its data set: a reload after them shows
// the change.
#include "xwIPAMListsTest.h"

#include "controllers/xwXMLCommandWindow.h"
#include "datastruct/qvObjReference.h"
#include "engine/xwConfiguration.h"
#include "netobjects/qvNetRequestXMLCommand.h"
#include "threads/xwCommandThread.h"

using namespace ipamliststest;

namespace
{
// Builds the element inName around a list element inList with one "ref" per ID, and puts the
// comment after the list as its sibling. RemoveObjects, objRefs and {2} give one ref to object 2
// inside objRefs inside RemoveObjects. Each start needs its own end, so the two doWriteEndElement
// calls close the list first and the command last.
qvNetRequestXMLCommand* refsCommand(const char* inName, const char* inList, objectType inType,
                                    const std::vector<un32>& inIDs, const char* inComment = nullptr)
{
	auto* const theCommand = new qvNetRequestXMLCommand();
	theCommand->doWriteStartElement(inName);
	theCommand->doWriteStartElement(inList);
	for (const un32 theID : inIDs)
		theCommand->writeElementString("ref", qvObjReference(inType, theID).asString().c_str());
	theCommand->doWriteEndElement();
	// A null comment leaves the element out altogether instead of writing an empty one. That
	// matters for RemoveObjects, which is refused when its body carries a saveComment.
	if (inComment)
		theCommand->writeElementString("saveComment", inComment);
	theCommand->doWriteEndElement();
	return theCommand;
}
}

class StandinListChanges : public ListsStandin
{
};

TEST_F(StandinListChanges, EnablingRemovingAForestAndLeavingACloudNetworkShowAfterAReload)
{
	start();
	xwDHCPServer theServer;
	// The state before the commands is checked first, so that the checks after the run prove a
	// change and not data that was already so.
	ASSERT_TRUE(gConfig.getDHCPServerByID(15, theServer));
	EXPECT_FALSE(theServer.isEnabled());
	xwADForest theForest;
	ASSERT_TRUE(gConfig.getADForest(2, theForest));
	xwIPAMRange theRange(0);
	ASSERT_TRUE(gConfig.getRangeByID(106, theRange));
	EXPECT_EQ(theRange.value3, 1u);

	// One thread carries all three requests, and their order here is the order the sent names are
	// compared in at the end.
	auto* const theThread = new xwCommandThread(nullptr, true, true);
	const std::string theComment = "lists";
	theThread->addRequest(xwXMLCommandWindow::generateSetPropertiesReq(qvObjReference(objectType_dhcpServer, 15),
	                                                                   {{"enabled", "1"}}, &theComment),
	                      false, true);
	theThread->addRequest(refsCommand("RemoveObjects", "objRefs", objectType_adForest, {2}), false, true);
	theThread->addRequest(refsCommand("RemoveFromCloudNetwork", "rangeRefs", objectType_range, {105, 106}, "lists"), false,
	                      true);
	const sessiontest::outcome theOutcome = sessiontest::runThread(theThread);
	ASSERT_TRUE(theOutcome.itsSuccess) << theOutcome.itsText;

	ASSERT_TRUE(gConfig.getDHCPServerByID(15, theServer));
	EXPECT_TRUE(theServer.isEnabled());
	EXPECT_FALSE(gConfig.getADForest(2, theForest));
	// Forest 1 was not in the list of refs, so it has to survive the removal of forest 2.
	EXPECT_TRUE(gConfig.getADForest(1, theForest));
	for (const un32 theID : {105u, 106u})
	{
		ASSERT_TRUE(gConfig.getRangeByID(theID, theRange));
		EXPECT_EQ(theRange.value3, 0xFFFFFFFFu) << theID;
	}
	const std::vector<std::string> theSent = sent();
	// More requests may follow the three commands, so only the first three names are compared.
	// This assertion keeps begin() + 3 inside the vector.
	ASSERT_GE(theSent.size(), 3u);
	EXPECT_EQ(std::vector<std::string>(theSent.begin(), theSent.begin() + 3),
	          (std::vector<std::string>{"SetProperties", "RemoveObjects", "RemoveFromCloudNetwork"}));
}

TEST_F(StandinListChanges, ARemovalOfForestsWithAnotherBodyIsRefusedAndChangesNothing)
{
	start();
	// The fixture expects references only: a save comment makes the body differ.
	auto* const theCommand = new qvNetRequestXMLCommand();
	theCommand->doWriteStartElement("RemoveObjects");
	theCommand->doWriteStartElement("objRefs");
	theCommand->writeElementString("ref", "{#26-#1}");
	theCommand->doWriteEndElement();
	theCommand->writeElementString("saveComment", "no");
	theCommand->doWriteEndElement();
	const sessiontest::outcome theOutcome = sessiontest::runThread(new xwCommandThread(theCommand, true, true));
	EXPECT_FALSE(theOutcome.itsSuccess);
	EXPECT_EQ(theOutcome.itsCode, 772);
	xwADForest theForest;
	EXPECT_TRUE(gConfig.getADForest(1, theForest));
}
