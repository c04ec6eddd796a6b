// XML commands (type 10): the command document is read from its compact XML tokens and answered
// with the fixture's answer document for that command, sent back as tokens. The commands that
// carry the session element are refused with 770 unless it holds the fixture's session token; a
// command that the fixture does not list, or whose listing has no answer for the call (no case
// matches), is refused with 771 naming it, one whose body differs from the fixture's expected body with 772 naming the first
// difference. The commands that change the data set apply their change before the answer
// (sxXMLChangeHandlers.h); those and the ones that answer from the data set (sxDataCommands.h)
// may be listed without an answer ("Name": {}, or only an "expect"), and then answer themselves.
#pragma once

#include <string>
#include <vector>

#include "sxRequest.h"

namespace sxXMLCommandHandlers
{
constexpr un16 kType = 10;
constexpr un16 kBadSessionCode = 770;
constexpr const char* kBadSession = "The XML command \"$c\" holds no valid session.";
constexpr un16 kNotAnsweredCode = 771;
constexpr const char* kNotAnswered = "The XML command \"$c\" is not answered.";
// A body that differs from the one the fixture expects for the command.
constexpr un16 kBodyDiffersCode = 772;
constexpr const char* kBodyDiffers = "The XML command differs from the expected body at $s.";

const std::vector<sxRequestType>& types();
// Whether the client sends the command with the session element.
bool carriesSession(const std::string& inCommand);
// Whether the command changes data, which a read-only user is refused; and every such command.
bool changes(const std::string& inCommand);
std::vector<std::string> changingCommands();
}
