// What the list suites share: a stand-in with the lists' fixture logged on as a user, the names of
// the requests it saw since, and the journal lines of XML commands.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../session/xwSessionTest.h"

namespace ipamliststest
{
// The request names of the journal (XML commands by their command name), in order.
inline std::vector<std::string> journalNames(const qvtest::StandinProcess& inStandin)
{
	return inStandin.journalNames();
}

// A stand-in of its own with the lists' fixture, logged on as the user with the data loaded.
class ListsStandin : public sessiontest::SessionTest
{
protected:
	void start(const std::string& inUser = "ina", const std::string& inPassword = "ina-secret-4")
	{
		itsStandin = std::make_unique<qvtest::StandinProcess>(QV_STANDIN_BINARY,
		                                                      sessiontest::standinOptions("ipamlists.json"));
		ASSERT_TRUE(itsStandin->start());
		const sessiontest::loginRun theLogin =
		    sessiontest::logIn(sessiontest::serverText(*itsStandin), inUser, inPassword, true);
		ASSERT_TRUE(theLogin.itsOutcome.itsSuccess) << theLogin.itsOutcome.itsText;
		itsLoggedOn = journalNames(*itsStandin).size();
	}
	// What was sent since the log-on.
	std::vector<std::string> sent() const
	{
		const std::vector<std::string> theAll = journalNames(*itsStandin);
		return itsLoggedOn >= theAll.size() ? std::vector<std::string>()
		                                    : std::vector<std::string>(theAll.begin() + itsLoggedOn, theAll.end());
	}
	// The journal lines of the XML command since the log-on.
	std::vector<std::string> journalLinesOf(const std::string& inCommand) const
	{
		std::vector<std::string> theLines;
		std::istringstream theJournal(itsStandin->journal());
		std::string theLine;
		while (std::getline(theJournal, theLine))
			if (theLine.find(" command=\"" + inCommand + "\"") != std::string::npos)
				theLines.push_back(theLine);
		return theLines;
	}

	std::unique_ptr<qvtest::StandinProcess> itsStandin;
	size_t itsLoggedOn = 0;
};
}
