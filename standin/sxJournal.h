// The request journal "requests.log" in the data directory: one line per request answered,
// with the time, the connection, the user, the type, the name, for an XML command its name and
// whether it held a session element, the payload size and the result (an error code, 0, or
// "closed"). Payload contents are never written.
#pragma once

#include <cstdio>
#include <string>

#include "qvTypes.h"
#include "sxRequest.h"
#include "threads/qvMemMutex.h"

class sxJournal
{
public:
	static constexpr const char* kFileName = "requests.log";

	sxJournal() = default;
	~sxJournal();
	sxJournal(const sxJournal&) = delete;
	sxJournal& operator=(const sxJournal&) = delete;

	// Opens (appends to) the journal in the directory; false when it cannot be opened.
	bool open(const std::string& inDirectory);
	// inResult: the result code, or a negative value for a connection closed before the reply.
	// An XML command adds its name and whether it held a session element (never its text);
	// inNote: what a handler adds (fields it records but does not act on), never payload text.
	void write(un32 inConnection, const std::string& inUser, un16 inType, const std::string& inName, un32 inPayloadSize,
	           int inResult, const sxRequestDetail& inDetail = sxRequestDetail(),
	           const std::string& inNote = std::string());

	// A text as the journal shows it: in double quotes, with control characters, quotes and
	// backslashes escaped.
	static std::string quote(const std::string& inText);

private:
	qvMemMutex itsMutex{"sxJournal"};
	std::FILE* itsFile = nullptr;
	bool itsFailed = false;
};
