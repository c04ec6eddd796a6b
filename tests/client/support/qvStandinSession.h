// What the client's end-to-end suites against the stand-in central server share: a connection of
// the client, a log-on with the client's own request, and the lines of the stand-in's request
// journal. Inline, so that each client test program that includes it needs nothing more than the
// client library.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "netobjects/qvConnectionInfo.h"
#include "netrequests/vuzNReqLogin.h"
#include "support/qvRawRequest.h"
#include "support/qvStandinProcess.h"

namespace qvclienttest
{
// A connection of the client (encrypted unless the stand-in runs without encryption); its
// connect reply in outInfo. A refused connection throws the library's qvException.
inline qvtest::HandlerPtr connect(const qvtest::StandinProcess& inStandin, qvConnectionInfo* outInfo = nullptr)
{
	qvConnectionInfo theInfo;
	qvtest::HandlerPtr theHandler(inStandin.connect(theInfo));
	if (outInfo)
		*outInfo = theInfo;
	return theHandler;
}

// Runs vuzNReqLogin for a command-line client on the connection: 0 or the failure's code, the
// failure's text in outText, the reply's text in outReplyText.
inline un16 logOn(qvNetObjectHandler& inHandler, const std::string& inUser, const std::string& inPassword,
                  std::string* outText = nullptr, std::string* outReplyText = nullptr)
{
	std::string theReplyText = outReplyText ? *outReplyText : std::string();
	bool theReplyFlag = false;
	vuzNReqLogin theLogin(inUser, inPassword, vuzClientType_commandLine, false, theReplyText, theReplyFlag);
	const un16 theResult = qvtest::runRequest(inHandler, theLogin, outText);
	if (outReplyText)
		*outReplyText = theReplyText;
	return theResult;
}

// A new connection that has logged on; null (and a test failure) when it could not.
inline qvtest::HandlerPtr loggedOn(const qvtest::StandinProcess& inStandin, const std::string& inUser,
                                   const std::string& inPassword)
{
	qvtest::HandlerPtr theHandler = connect(inStandin);
	if (!theHandler)
	{
		ADD_FAILURE() << "no connection for " << inUser;
		return theHandler;
	}
	std::string theText;
	const un16 theResult = logOn(*theHandler, inUser, inPassword, &theText);
	if (theResult != 0)
	{
		ADD_FAILURE() << inUser << " did not log on: " << theResult << " " << theText;
		return qvtest::HandlerPtr();
	}
	return theHandler;
}

// The journal lines of requests with that name, in their order.
inline std::vector<std::string> journalLines(const qvtest::StandinProcess& inStandin, const std::string& inName)
{
	std::vector<std::string> theLines;
	std::istringstream theJournal(inStandin.journal());
	std::string theLine;
	const std::string theName = " name=" + inName + " ";
	while (std::getline(theJournal, theLine))
		if (theLine.find(theName) != std::string::npos)
			theLines.push_back(theLine);
	return theLines;
}
}
