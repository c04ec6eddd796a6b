// The log-on, session and user requests: log-on, session information, privileges, the
// logged-on sessions, reconnecting a managed server, users and groups, a message to all users
// and a user's stored configuration.
#pragma once

#include <vector>

#include "sxRequest.h"

namespace sxSessionHandlers
{
// Message of a log-on with an unknown user or a wrong password (16394).
constexpr const char* kLoginRefused = "The user name or the password is not valid.";
constexpr un16 kLoginRefusedCode = 16394;

const std::vector<sxRequestType>& types();
}
