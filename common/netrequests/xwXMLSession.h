// The session token that the marked XML commands carry in their "session" element: one text for
// every command and every session, which the central server checks. It is a setting of the
// client: the local preference "XMLSessionToken", and without it the build's default
// (QV_XML_SESSION_TOKEN). The token is never written to a log.
#pragma once

#include <string>

class qvProperties;
class qvXMLWriter;

class xwXMLSession
{
public:
	static constexpr const char* kPreferenceKey = "XMLSessionToken";
	static constexpr const char* kElementName = "session";

	// The build's default token.
	static const char* defaultToken();
	// Takes the token from the local preferences (the default when they hold none or an empty
	// one); the application does this when it reads them.
	static void readPreferences(const qvProperties& inPreferences);
	// The token in use; from any thread.
	static std::string token();
	// The session element with the token, as the first child of a command element.
	static void write(qvXMLWriter& ioWriter);
};
