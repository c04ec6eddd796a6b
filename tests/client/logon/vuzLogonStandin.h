// What the end-to-end tests of the log-on requests share: the stand-in's data set for them, a
// client connection to the stand-in, a log-on with the client's own request, and the lines of the
// stand-in's request journal.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvConnectionInfo.h"
#include "netobjects/qvNetRequest.h"
#include "support/qvRawRequest.h"
#include "support/qvStandinProcess.h"

namespace logontest
{
// tests/client/logon/fixtures/logon.json
std::string fixturePath();

// The stand-in with the data set and a log that shows the log-ons (level 7); further options as
// given.
qvtest::StandinOptions standinOptions();

// A connection of the client (encrypted unless the stand-in runs without encryption); its
// connect reply in outInfo. A refused connection throws the library's qvException.
qvtest::HandlerPtr connect(const qvtest::StandinProcess& inStandin, qvConnectionInfo* outInfo = nullptr);

// Runs vuzNReqLogin for a command-line client on the connection: 0 or the failure's code, the
// failure's text in outText, the reply's text in outReplyText.
un16 logOn(qvNetObjectHandler& inHandler, const std::string& inUser, const std::string& inPassword,
           std::string* outText = nullptr, std::string* outReplyText = nullptr);
// A new connection that has logged on; null (and a test failure) when it could not.
qvtest::HandlerPtr loggedOn(const qvtest::StandinProcess& inStandin, const std::string& inUser,
                            const std::string& inPassword);

// The journal lines of requests with that name, in their order.
std::vector<std::string> journalLines(const qvtest::StandinProcess& inStandin, const std::string& inName);
}
