/*
 * Ties the log-on tests to the general client test support. The connection, log-on and journal
 * helpers hand their arguments on unchanged, so their behaviour is decided there. What is chosen
 * here is the data set and the log level: standinOptions() takes its file from fixturePath(),
 * whose directory the build must supply as the macro QV_LOGON_FIXTURE_DIR.
 */
#include "vuzLogonStandin.h"

#include "client/support/qvStandinSession.h"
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
	return qvclienttest::connect(inStandin, outInfo);
}

un16 logOn(qvNetObjectHandler& inHandler, const std::string& inUser, const std::string& inPassword,
           std::string* outText, std::string* outReplyText)
{
	return qvclienttest::logOn(inHandler, inUser, inPassword, outText, outReplyText);
}

qvtest::HandlerPtr loggedOn(const qvtest::StandinProcess& inStandin, const std::string& inUser,
                            const std::string& inPassword)
{
	return qvclienttest::loggedOn(inStandin, inUser, inPassword);
}

std::vector<std::string> journalLines(const qvtest::StandinProcess& inStandin, const std::string& inName)
{
	return qvclienttest::journalLines(inStandin, inName);
}
}
