#include "vuzLogonStandin.h"

#include <gtest/gtest.h>

#include <sstream>

#include "netrequests/vuzNReqLogin.h"
#include "support/qvClientFlavour.h"

namespace logontest
{
std::string fixturePath()
{
	return std::string(QV_LOGON_FIXTURE_DIR) + "/logon.json";
}

qvtest::StandinOptions standinOptions()
{
	return qvtest::StandinOptions(fixturePath()).arguments({"-ll", "7"});
}

qvtest::HandlerPtr connect(const qvtest::StandinProcess& inStandin, qvConnectionInfo* outInfo)
{
	qvConnectionInfo theInfo;
	qvtest::HandlerPtr theHandler(inStandin.connect(theInfo));
	if (outInfo)
		*outInfo = theInfo;
	return theHandler;
}

un16 logOn(qvNetObjectHandler& inHandler, const std::string& inUser, const std::string& inPassword,
           std::string* outText, std::string* outReplyText)
{
	std::string theReplyText = outReplyText ? *outReplyText : std::string();
	bool theReplyFlag = false;
	vuzNReqLogin theLogin(inUser, inPassword, vuzClientType_commandLine, false, theReplyText, theReplyFlag);
	const un16 theResult = qvtest::runRequest(inHandler, theLogin, outText);
	if (outReplyText)
		*outReplyText = theReplyText;
	return theResult;
}

qvtest::HandlerPtr loggedOn(const qvtest::StandinProcess& inStandin, const std::string& inUser,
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

std::vector<std::string> journalLines(const qvtest::StandinProcess& inStandin, const std::string& inName)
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
