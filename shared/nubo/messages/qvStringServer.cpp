/*
 * Maps numbers to texts by keeping the caller's pointers, so a registered text must outlive the
 * registry; getString returns a copy.
 */
#include "messages/qvStringServer.h"

#include "debug/qvInfoLog.h"

void qvStringServer::addString(un32 inRef, const char* inText)
{
	qvAssert(itsStrMap.find(inRef) == itsStrMap.end());
	// Null is stored as "", so getString can build a string from any entry it finds.
	itsStrMap[inRef] = inText ? inText : "";
}

void qvStringServer::addStrings(const entry* inEntries)
{
	if (!inEntries)
		return;
	for (const entry* theEntry = inEntries; theEntry->itsRef != 0; ++theEntry)
		addString(theEntry->itsRef, theEntry->itsText);
}

std::string qvStringServer::getString(un32 inRef) const
{
	if (inRef == 0)
		return std::string();
	const auto theFound = itsStrMap.find(inRef);
	qvAssert(itsStrMap.find(inRef) != itsStrMap.end());
	return theFound != itsStrMap.end() ? std::string(theFound->second) : std::string();
}
