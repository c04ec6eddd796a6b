// The named exceptions: qvException subclasses with fixed codes, so that a thrower names the kind of
// failure instead of a number. Callers tell the kinds apart by code; nothing catches them by type.
// Texts given to the constructors are used as the message template as they are ('$' included).
#pragma once

#include <string>

#include "messages/qvException.h"
#include "qvConstants.h"
#include "qvTypes.h"

namespace qv
{
namespace ex
{
class InternalError : public qvException
{
public:
	explicit InternalError(const std::string& inText);
};

class RPCError : public qvException
{
public:
	explicit RPCError(const std::string& inText);
	RPCError(const std::string& inTemplate, char inC1, const std::string& inV1);
	RPCError(const std::string& inTemplate, char inC1, const std::string& inV1, char inC2, const std::string& inV2);
	// "RPC Error from: <source> - Error Message: <error text>"
	RPCError(const std::string& inSource, const std::string& inErrorText);
};

class FailedPreconditionError : public qvException
{
public:
	explicit FailedPreconditionError(const std::string& inText);
};

class NotFound : public qvException
{
public:
	explicit NotFound(const std::string& inText);
	NotFound(un16 inCode, const std::string& inText);
};

class NotFoundInDB : public NotFound
{
public:
	explicit NotFoundInDB(const std::string& inText);
};

// "Scope with address "<address>" not found on server."
class ScopeNotFound : public NotFound
{
public:
	explicit ScopeNotFound(const qvIPv6& inScopeAddress);
};

class ObjectAlreadyExists : public qvException
{
public:
	explicit ObjectAlreadyExists(const std::string& inText);
};

class NoCloudAccountSubscriptionsToAddError : public qvException
{
public:
	NoCloudAccountSubscriptionsToAddError();
};

class DuplicateCloudAccountSubscriptionError : public qvException
{
public:
	DuplicateCloudAccountSubscriptionError();
};

class InvalidArgument : public qvException
{
public:
	explicit InvalidArgument(const std::string& inText);
};

class UnexpectedDataError : public qvException
{
public:
	explicit UnexpectedDataError(const std::string& inText);
};

class AccessNotAllowed : public qvException
{
public:
	AccessNotAllowed();
	explicit AccessNotAllowed(const std::string& inText);
};

class UnableToRemoveFileError : public qvException
{
public:
	explicit UnableToRemoveFileError(const std::string& inPath);
};

class UnableToRemoveDirError : public qvException
{
public:
	explicit UnableToRemoveDirError(const std::string& inPath);
};

class ParserError : public qvException
{
public:
	explicit ParserError(const std::string& inText);
};

class InvalidEntry : public qvException
{
public:
	explicit InvalidEntry(const std::string& inText);
};

class NotImplemented : public qvException
{
public:
	explicit NotImplemented(const std::string& inText);
};

class zoneRecordSyntaxError : public qvException
{
public:
	explicit zoneRecordSyntaxError(const std::string& inText);
};

class DHCPError : public qvException
{
public:
	explicit DHCPError(const std::string& inText);
};

class InvalidReservationIdentifier : public qvException
{
public:
	explicit InvalidReservationIdentifier(const std::string& inText);
	// "The <what>: "<value>" is not valid."
	InvalidReservationIdentifier(const std::string& inWhat, const std::string& inValue);
};

// "Leases not in pool, from=<first>, to<last>."; both addresses stay with the exception.
class LeasesNotInPool : public qvException
{
public:
	LeasesNotInPool(const qvIPv6& inFirst, const qvIPv6& inLast);
	const qvIPv6& getFirst() const { return itsFirst; }
	const qvIPv6& getLast() const { return itsLast; }

private:
	qvIPv6 itsFirst;
	qvIPv6 itsLast;
};

class ScriptTimeoutError : public qvException
{
public:
	explicit ScriptTimeoutError(const std::string& inText);
	// The template with the script (or other value) for $s.
	ScriptTimeoutError(const std::string& inTemplate, const std::string& inValue);
};

class ScriptNotFoundError : public qvException
{
public:
	explicit ScriptNotFoundError(const std::string& inText);
};

class ScriptSignatureError : public qvException
{
public:
	explicit ScriptSignatureError(const std::string& inText);
};

class NotUnique : public qvException
{
public:
	explicit NotUnique(const std::string& inText);
};

class ClusterMemberCannotBecomeActiveError : public qvException
{
public:
	explicit ClusterMemberCannotBecomeActiveError(const std::string& inText);
};

// Raised by the client when JSON data cannot be parsed: "Unable to parse JSON data: <text>".
class JsonParseError : public qvException
{
public:
	explicit JsonParseError(const std::string& inText);
};

namespace http
{
class HTTPException : public qvException
{
public:
	HTTPException(un16 inCode, const std::string& inText);
};

class NoConnect : public HTTPException
{
public:
	explicit NoConnect(const std::string& inText);
};

class RequestFailed : public HTTPException
{
public:
	explicit RequestFailed(const std::string& inText);
};

class AuthenticationFailed : public HTTPException
{
public:
	explicit AuthenticationFailed(const std::string& inText);
};

// A failure worth another attempt; the number travels with it for the caller.
class RetryableException : public HTTPException
{
public:
	RetryableException(const std::string& inText, un32 inNumber);
	un32 getNumber() const { return itsNumber; }

private:
	un32 itsNumber;
};
}
}
}
