/*
 * Keeps one process-wide token behind a mutex: readPreferences replaces it, token hands out a copy
 * made under the lock, and write puts such a copy into the XML.
 */
#include "netrequests/xwXMLSession.h"

#include "threads/qvMemMutex.h"
#include "threads/qvStMutex.h"
#include "util/qvProperties.h"
#include "util/qvXMLWriter.h"

#ifndef QV_XML_SESSION_TOKEN
#error "QV_XML_SESSION_TOKEN is set by the build"
#endif

namespace
{
qvMemMutex& tokenMutex()
{
	// Allocated on first use and never deleted, so a thread still running during static
	// destruction can still lock it.
	static qvMemMutex* const sMutex = new qvMemMutex(nullptr);
	return *sMutex;
}

std::string& currentToken()
{
	static std::string* const sToken = new std::string(QV_XML_SESSION_TOKEN);
	return *sToken;
}
}

const char* xwXMLSession::defaultToken()
{
	return QV_XML_SESSION_TOKEN;
}

void xwXMLSession::readPreferences(const qvProperties& inPreferences)
{
	std::string theToken = inPreferences.getStringDef(kPreferenceKey, "");
	if (theToken.empty())
		theToken = defaultToken();
	// Held only for the assignment; the preference has been read before.
	qvStMutex theLock(tokenMutex());
	currentToken() = theToken;
}

std::string xwXMLSession::token()
{
	qvStMutex theLock(tokenMutex());
	return currentToken();
}

void xwXMLSession::write(qvXMLWriter& ioWriter)
{
	const std::string theToken = token();
	ioWriter.writeElementString(kElementName, theToken.c_str());
}
