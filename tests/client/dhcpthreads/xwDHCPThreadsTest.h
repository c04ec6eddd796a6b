// What the DHCP and IPAM thread suites share: a stand-in with the suite's fixture (or with faults
// added to it), a logged-on user, the names of the requests the stand-in saw after the log-on, and
// a receiving window double for device rows.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include <json/json.h>

#include "../session/xwSessionTest.h"
#include "engine/xwIPAMRangeListInterface.h"
#include "support/qvTempDirectory.h"

namespace dhcpthreadstest
{
// The request names of the journal (XML commands by their command name), in order.
inline std::vector<std::string> journalNames(const qvtest::StandinProcess& inStandin)
{
	return inStandin.journalNames();
}

// The names after the position, e.g. after the log-on.
inline std::vector<std::string> namesSince(const qvtest::StandinProcess& inStandin, size_t inFrom)
{
	const std::vector<std::string> theAll = journalNames(inStandin);
	return inFrom >= theAll.size() ? std::vector<std::string>() : std::vector<std::string>(theAll.begin() + inFrom, theAll.end());
}

inline size_t countOf(const std::vector<std::string>& inNames, const std::string& inName)
{
	size_t theCount = 0;
	for (const std::string& theName : inNames)
		theCount += theName == inName ? 1 : 0;
	return theCount;
}

inline ptrdiff_t indexOf(const std::vector<std::string>& inNames, const std::string& inName, size_t inFrom = 0)
{
	for (size_t i = inFrom; i < inNames.size(); ++i)
		if (inNames[i] == inName)
			return static_cast<ptrdiff_t>(i);
	return -1;
}

// Receives device rows on the connection thread.
class RowReceiver : public xwIPAMRangeListInterface
{
public:
	void addIPAMEntry(const entry& inEntry) override
	{
		std::lock_guard<std::mutex> theLock(itsMutex);
		itsAddresses.push_back(inEntry.addr.dottedFormat());
	}
	std::vector<std::string> addresses() const
	{
		std::lock_guard<std::mutex> theLock(itsMutex);
		return itsAddresses;
	}

private:
	mutable std::mutex itsMutex;
	std::vector<std::string> itsAddresses;
};

// A stand-in of its own with the suite's fixture, the faults added, logged on as the user.
class StandinSession : public sessiontest::SessionTest
{
protected:
	// Faults: a JSON array of fault objects, or empty.
	void start(const std::string& inFaults = std::string(), const std::string& inUser = "ina",
	           const std::string& inPassword = "ina-secret-4")
	{
		std::string theFixture = sessiontest::fixturePath("dhcpthreads.json");
		if (!inFaults.empty())
		{
			Json::Value theRoot;
			std::ifstream theIn(theFixture);
			theIn >> theRoot;
			Json::Value theFaults;
			std::istringstream(inFaults) >> theFaults;
			theRoot["faults"] = theFaults;
			theFixture = itsDirectory.path() + "/faults.json";
			std::ofstream(theFixture) << theRoot;
		}
		itsStandin = std::make_unique<qvtest::StandinProcess>(
		    QV_STANDIN_BINARY, qvtest::StandinOptions(theFixture).arguments({"-ll", "7"}));
		ASSERT_TRUE(itsStandin->start());
		const sessiontest::loginRun theLogin =
		    sessiontest::logIn(sessiontest::serverText(*itsStandin), inUser, inPassword, true);
		ASSERT_TRUE(theLogin.itsOutcome.itsSuccess) << theLogin.itsOutcome.itsText;
		itsLoggedOn = journalNames(*itsStandin).size();
	}
	std::vector<std::string> sent() const { return namesSince(*itsStandin, itsLoggedOn); }

	qvTempDirectory itsDirectory;
	std::unique_ptr<qvtest::StandinProcess> itsStandin;
	size_t itsLoggedOn = 0;
};
}
