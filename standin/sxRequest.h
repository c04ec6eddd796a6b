// What a request handler of the stand-in works with, and the table entry that registers it.
// A handler runs with the server's mutex held: it reads the payload field by field, answers
// from the data set and writes the reply field by field. What it wants done to the connection
// handler (a log-on) is left in itsLogOn and done after the mutex is let go.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "qvTypes.h"
#include "sxDataSet.h"
#include "util/qvIPv6.h"

class qvNetObjectHandler;
class qvNetReader;
class qvNetResponse;
class qvNetWriter;

// One logged-on session.
struct sxSession
{
	un32 itsUserId = 0;
	std::string itsUserName;
	// Seconds since 1970.
	un32 itsLoginTime = 0;
	qvIPv6 itsAddress;
	un32 itsClientType = 0;
	un32 itsHelloValue = 0;
	un32 itsTimeoutValue = 0;
	// The reference of the address space the session chose (SetCurrentAddressSpace); empty: the
	// data set's current one.
	std::string itsAddressSpace;
};

// One connection the stand-in serves, known from its first request until it ends.
struct sxConnection
{
	un32 itsSerial = 0;
	bool itsLoggedOn = false;
	sxSession itsSession;
};

typedef std::map<const qvNetObjectHandler*, sxConnection> sxConnections;

// A log-on to be applied to the connection handler.
struct sxLogOn
{
	bool itsWanted = false;
	std::string itsUserName;
	un32 itsHelloValue = 0;
	un32 itsTimeoutValue = 0;
};

struct sxRequest
{
	sxDataSet& itsData;
	const sxConnections& itsConnections;
	sxConnection& itsConnection;
	qvNetResponse& itsResponse;
	qvNetReader& itsReader;
	qvNetWriter& itsWriter;
	sxLogOn itsLogOn;
	// Added to the request's journal line ("criteria=1,2"): values the stand-in does not act on.
	std::string itsNote;
	// A message to be pushed to every logged-on connection.
	bool itsPush = false;
	std::string itsPushText;

	// The request's type, and its call number counted as the faults count.
	un16 itsType = 0;
	un32 itsCall = 0;

	// The name of the user the connection is logged on as; empty before a log-on.
	const std::string& userName() const;
	// 0 when the payload was read to its end, else 772 (unexpected data).
	un16 end() const;
	// The payload's fields, in payload order, against the fixture's expected payload for this
	// call: 0 when every expected field holds its value (or none is expected), else 772 with an
	// error naming the first differing field.
	un16 checkPayload(const std::vector<std::pair<std::string, std::string>>& inFields);
};

// The error of a payload that differs from the expected one.
constexpr un16 kPayloadDiffersCode = 772;
constexpr const char* kPayloadDiffers = "The payload differs from the expected one at $f: $s.";

typedef un16 (*sxHandler)(sxRequest& ioRequest);

// What the journal and the faults know of a request before it is served: for an XML command its
// name and whether it held a session element. The reader is left where it was.
struct sxRequestDetail
{
	std::string itsCommand;
	bool itsSession = false;
};
typedef sxRequestDetail (*sxInspector)(const qvNetReader& inReader);

// Compares the whole of both texts, so that the time taken tells nothing of where they differ.
bool sxSameSecret(const char* inGiven, const std::string& inStored);

// What a request type does with the data set. Every registered type says it: a type that changes
// data is refused to a read-only user (sxUser::itsReadOnly) as the central server refuses it.
enum class sxAccess
{
	// Answered before a log-on (the connect and the log-on).
	beforeLogOn,
	reads,
	changes
};

struct sxRequestType
{
	un16 itsType;
	const char* itsTypeName;
	const char* itsName;
	// Types other than beforeLogOn are refused with 770 before the connection has logged on.
	sxAccess itsAccess;
	sxHandler itsHandler;
	sxInspector itsInspect = nullptr;
	// The payload fields an expected payload may name, separated by ","; null: none.
	const char* itsPayloadFields = nullptr;

	bool needsLogOn() const { return itsAccess != sxAccess::beforeLogOn; }
};
