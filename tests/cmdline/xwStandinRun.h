// The real qvcmd logged on to a real stand-in of its own: the stand-in loads a fixture of
// tests/standin/fixtures (with extra top-level sections, such as faults, when a test needs them),
// and the test reads what qvcmd printed, the requests the stand-in journalled and its object log.
#pragma once

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "client/support/qvStandinSession.h"
#include "netrequests/vuzNReqGetObjectLog.h"
#include "support/qvStandinProcess.h"
#include "xwQvcmdRun.h"
#include "xwQvcmdTerminal.h"

namespace xwcmdtest
{
class StandinRun
{
public:
	static constexpr const char* kUser = "admin";
	static constexpr const char* kPassword = "zones-admin-password";

	// inSections: text put in the fixture's top-level object, such as "\"faults\": [...]".
	explicit StandinRun(const std::string& inFixture, const std::string& inSections = std::string())
	{
		std::string thePath = std::string(QV_CMDLINE_FIXTURE_DIR) + "/" + inFixture;
		if (!inSections.empty())
		{
			std::string theText = qvTempDirectory::read(thePath);
			const size_t theEnd = theText.rfind('}');
			theText.insert(theEnd, ",\n" + inSections + "\n");
			// In the test's folder, with the zone files that the fixture names.
			thePath = itsRunner.writeFile("fixture.json", theText);
			const std::string theKey = "\"zoneFile\": \"";
			for (size_t thePos = theText.find(theKey); thePos != std::string::npos;
			     thePos = theText.find(theKey, thePos + 1))
			{
				const size_t theStart = thePos + theKey.size();
				const std::string theName = theText.substr(theStart, theText.find('"', theStart) - theStart);
				itsRunner.writeFile(theName, qvTempDirectory::read(std::string(QV_CMDLINE_FIXTURE_DIR) + "/" + theName));
			}
		}
		itsStandin = std::make_unique<qvtest::StandinProcess>(QV_STANDIN_BINARY, qvtest::StandinOptions(thePath));
		itsStarted = itsStandin->start();
		EXPECT_TRUE(itsStarted) << "the stand-in did not start with " << thePath;
		itsServer = "127.0.0.1:" + std::to_string(itsStandin->port());
	}

	bool started() const { return itsStarted; }

	std::vector<std::string> logonArguments() const
	{
		return {"-s", itsServer, "-u", kUser, "-p", kPassword};
	}

	// qvcmd logged on, quiet, with the commands (';'-separated) and the text on standard input.
	QvcmdResult run(const std::string& inCommands, const std::string& inInput = std::string()) const
	{
		std::vector<std::string> theArguments = logonArguments();
		theArguments.insert(theArguments.begin(), "-q");
		theArguments.push_back(inCommands);
		return itsRunner.run(theArguments, inInput);
	}

	// qvcmd logged on as another user of the fixture, quiet, with the commands (';'-separated).
	QvcmdResult runAs(const std::string& inUser, const std::string& inPassword, const std::string& inCommands) const
	{
		std::vector<std::string> theArguments = logonArguments();
		theArguments[3] = inUser;
		theArguments[5] = inPassword;
		theArguments.insert(theArguments.begin(), "-q");
		theArguments.push_back(inCommands);
		return itsRunner.run(theArguments);
	}

	// qvcmd logged on, on a pseudo-terminal, prompting on.
	std::unique_ptr<TerminalSession> onTerminal() const
	{
		return std::make_unique<TerminalSession>(logonArguments());
	}

	// The journal lines of one request name, in order.
	std::vector<std::string> requests(const std::string& inName) const
	{
		return qvclienttest::journalLines(*itsStandin, inName);
	}

	// The names of every request journalled, in order (XML commands by their command name).
	std::vector<std::string> requestNames() const { return itsStandin->journalNames(); }

	// The journal notes (what follows "result=N ") of one request name, in order.
	std::vector<std::string> notes(const std::string& inName) const
	{
		std::vector<std::string> theNotes;
		for (const std::string& theLine : requests(inName))
		{
			const size_t theResult = theLine.find(" result=");
			const size_t theNote = theResult == std::string::npos ? theResult : theLine.find(' ', theResult + 1);
			theNotes.push_back(theNote == std::string::npos ? std::string() : theLine.substr(theNote + 1));
		}
		return theNotes;
	}

	// The stand-in's history of the objects of a type, asked on a connection of the test's own.
	std::list<xwObjectLogEntry> objectLog(objectType inType) const
	{
		std::list<xwObjectLogEntry> theLog;
		qvtest::HandlerPtr theConnection = qvclienttest::loggedOn(*itsStandin, kUser, kPassword);
		if (!theConnection)
			return theLog;
		vuzNReqGetObjectLog theRequest;
		theRequest.getObjectLog(0xFFFFFFFF, inType, &theLog);
		EXPECT_EQ(qvtest::runRequest(*theConnection, theRequest), 0);
		return theLog;
	}

	const QvcmdRunner& runner() const { return itsRunner; }
	// The stand-in itself, for requests of the test's own.
	const qvtest::StandinProcess& standin() const { return *itsStandin; }

private:
	QvcmdRunner itsRunner;
	std::unique_ptr<qvtest::StandinProcess> itsStandin;
	std::string itsServer;
	bool itsStarted = false;
};

// The texts of the message lines of an output: those the loop prints after a command ("65535 "
// and the text) and those shown while worker threads run ("Error: " and the text).
inline std::vector<std::string> messageLines(const std::string& inOutput)
{
	std::vector<std::string> theMessages;
	for (const std::string& theLine : linesOf(inOutput))
		if (theLine.rfind("65535 ", 0) == 0)
			theMessages.push_back(theLine.substr(6));
		else if (theLine.rfind("Error: ", 0) == 0)
			theMessages.push_back(theLine.substr(7));
	return theMessages;
}
}
