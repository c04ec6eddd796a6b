// What the cloud-list suites share: a stand-in of their own with the cloud-list fixture (faults
// added when a case needs them), logged on as one of its users, the names of the requests it saw
// since, and the compact XML text of a command's body.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <json/json.h>

#include "../dhcpthreads/xwDHCPThreadsTest.h"
#include "../session/xwSessionTest.h"
#include "engine/xwConfiguration.h"
#include "netobjects/qvNetRequestXMLCommand.h"
#include "support/qvRequestHarness.h"
#include "support/qvTempDirectory.h"
#include "xwThreadTitles.h"

namespace cloudliststest
{
// The command's body as compact XML text (the session token masked).
inline std::string compactBody(qvNetRequestXMLCommand& ioCommand)
{
	ioCommand.prepareForWrite();
	const std::string thePayload = qvtest::payloadOf(ioCommand);
	return qvNetRequestXMLCommand::maskedText(thePayload.data(), static_cast<un32>(thePayload.size()));
}

class CloudStandin : public sessiontest::SessionTest
{
protected:
	// Faults: a JSON array of fault objects, or empty.
	void start(const std::string& inFaults = std::string(), const std::string& inUser = "ina",
	           const std::string& inPassword = "ina-secret-4")
	{
		std::string theFixture = sessiontest::fixturePath("cloudlists.json");
		if (!inFaults.empty() || itsFixtureChange)
		{
			Json::Value theRoot;
			std::ifstream theIn(theFixture);
			theIn >> theRoot;
			if (!inFaults.empty())
			{
				Json::Value theFaults;
				std::istringstream(inFaults) >> theFaults;
				theRoot["faults"] = theFaults;
			}
			if (itsFixtureChange)
				itsFixtureChange(theRoot);
			theFixture = itsDirectory.path() + "/faults.json";
			std::ofstream(theFixture) << theRoot;
		}
		itsStandin = std::make_unique<qvtest::StandinProcess>(
		    QV_STANDIN_BINARY, qvtest::StandinOptions(theFixture).arguments({"-ll", "7"}));
		ASSERT_TRUE(itsStandin->start());
		const sessiontest::loginRun theLogin =
		    sessiontest::logIn(sessiontest::serverText(*itsStandin), inUser, inPassword, true);
		ASSERT_TRUE(theLogin.itsOutcome.itsSuccess) << theLogin.itsOutcome.itsText;
		itsLoggedOn = dhcpthreadstest::journalNames(*itsStandin).size();
	}
	std::vector<std::string> sent() const { return dhcpthreadstest::namesSince(*itsStandin, itsLoggedOn); }
	// The session ends, and the cache lets go of what the log-on's reload filled in.
	void TearDown() override
	{
		sessiontest::SessionTest::TearDown();
		gConfig.clear();
		itsStandin.reset();
	}

	// Applied to the fixture before the stand-in starts, when set.
	std::function<void(Json::Value&)> itsFixtureChange;
	qvTempDirectory itsDirectory;
	std::unique_ptr<qvtest::StandinProcess> itsStandin;
	size_t itsLoggedOn = 0;
};
}
