#include "xwDNSListTest.h"

#include <sstream>

#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwZone.h"

namespace dnslisttest
{
bool CloseProbe::wantsToClose(bool inForce, unsigned inSaveOption)
{
	// Recorded before the answer is worked out, so a refusal shows up too. A probe that agrees
	// still leaves the final answer to the base class.
	xwtest::record("asked " + itsName);
	return itsAgrees && xwtest::Receiver::wantsToClose(inForce, inSaveOption);
}

void CloseProbe::attemptClose(bool inForce)
{
	xwtest::record("closed " + itsName);
	xwtest::Receiver::attemptClose(inForce);
}

void DNSListTest::SetUp()
{
	sessiontest::SessionTest::SetUp();
	itsStandin = std::make_unique<qvtest::StandinProcess>(
	    QV_STANDIN_BINARY,
	    qvtest::StandinOptions(std::string(QV_DNSLISTS_FIXTURE_DIR) + "/dnslists.json").arguments({"-ll", "7"}));
	ASSERT_TRUE(itsStandin->start());
	const sessiontest::loginRun theLogin =
	    sessiontest::logIn(sessiontest::serverText(*itsStandin), "alice", "alice-pw-7", true);
	ASSERT_TRUE(theLogin.itsOutcome.itsSuccess) << theLogin.itsOutcome.itsText;
	ASSERT_TRUE(gApp->getManagerWindow());
	takeMessages();
	xwtest::events().clear();
}

void DNSListTest::TearDown()
{
	// A test may have closed a probe already. isOpen only compares pointers, so asking about a
	// window that is gone does not touch it.
	for (CloseProbe* const theProbe : itsProbes)
		if (isOpen(theProbe))
		{
			theProbe->itsAgrees = true;
			theProbe->attemptClose(true);
		}
	itsProbes.clear();
	xwtest::idleUntil([] { return gApp->getManagerWindow()->countThreads() == 0; }, 20000);
	sessiontest::SessionTest::TearDown();
	gConfig.clear();
	// The process outlives the base teardown, so the session does not lose its server midway.
	itsStandin.reset();
	takeMessages();
}

CloseProbe* DNSListTest::probe(const std::string& inName, bool inAgrees)
{
	CloseProbe* const theProbe = xwtest::makeWindow<CloseProbe>(gApp->getManagerWindow());
	theProbe->itsName = inName;
	theProbe->itsAgrees = inAgrees;
	itsProbes.push_back(theProbe);
	return theProbe;
}

bool DNSListTest::isOpen(const xwWindow* inWindow)
{
	for (unsigned n = 0; n < xwWindow::countWindows(); ++n)
		if (xwWindow::getNthWindow(n) == inWindow)
			return true;
	return false;
}

std::vector<std::string> DNSListTest::takeMessages()
{
	return xwtest::takeMessages();
}

xwZone* DNSListTest::zone(un32 inID)
{
	xwZone* const theZone = gConfig.getZoneByID(inID);
	EXPECT_TRUE(theZone) << "no zone " << inID;
	return theZone;
}

xwServer* DNSListTest::server(un32 inID)
{
	xwServer* const theServer = gConfig.findServerByID(inID);
	EXPECT_TRUE(theServer) << "no server " << inID;
	return theServer;
}

std::vector<std::string> DNSListTest::journalNames() const
{
	std::vector<std::string> theNames;
	std::istringstream theLines(itsStandin->journal());
	std::string theLine;
	while (std::getline(theLines, theLine))
	{
		// The name starts 6 characters on, after " name=", and runs to the next space. Without
		// one, the length is huge and substr stops at the end of the line.
		const size_t theField = theLine.find(" name=");
		if (theField != std::string::npos)
			theNames.push_back(theLine.substr(theField + 6, theLine.find(' ', theField + 6) - theField - 6));
	}
	return theNames;
}
}

// The suites run the library in the client's flavour.
#include "support/qvClientFlavour.h"
