/*
 * Ties each named exception to its code and message text, which end up in the qvException base,
 * directly or through NotFound and HTTPException. A message is either the caller's text used as
 * the template, a template with letter and value pairs for its $ placeholders, or a text completed
 * by fmt beforehand. Codes do not always identify one class: 292, 1793 and 5376 are each shared by
 * two.
 */
#include "qvExceptions.h"

#include <fmt/format.h>

namespace qv
{
namespace ex
{
InternalError::InternalError(const std::string& inText) : qvException(261, inText.c_str()) {}

RPCError::RPCError(const std::string& inText) : qvException(265, inText.c_str()) {}

// The letter names the placeholder that the value fills: 'h' goes with $h in the template.
RPCError::RPCError(const std::string& inTemplate, char inC1, const std::string& inV1)
    : qvException(265, inTemplate.c_str(), inC1, inV1)
{
}

RPCError::RPCError(const std::string& inTemplate, char inC1, const std::string& inV1, char inC2,
                   const std::string& inV2)
    : qvException(265, inTemplate.c_str(), inC1, inV1, inC2, inV2)
{
}

// With two strings and no letter between them, overload resolution lands here, so the first is
// taken as the source and not as a template.
RPCError::RPCError(const std::string& inSource, const std::string& inErrorText)
    : qvException(265, "RPC Error from: $s - Error Message: $e", 's', inSource, 'e', inErrorText)
{
}

FailedPreconditionError::FailedPreconditionError(const std::string& inText) : qvException(276, inText.c_str()) {}

NotFound::NotFound(const std::string& inText) : qvException(288, inText.c_str()) {}

// Lets a subclass or thrower put a more specific code in place of 288 while the type stays
// NotFound.
NotFound::NotFound(un16 inCode, const std::string& inText) : qvException(inCode, inText.c_str()) {}

// Code 16544 replaces 288, so a comparison with 288 does not cover this kind, although it is a
// NotFound by type.
NotFoundInDB::NotFoundInDB(const std::string& inText) : NotFound(16544, inText) {}

// The address is already in the text when NotFound gets it, so there is no placeholder value to
// pass.
ScopeNotFound::ScopeNotFound(const qvIPv6& inScopeAddress)
    : NotFound(5380, fmt::format("Scope with address \"{}\" not found on server.", inScopeAddress.dottedFormat(true)))
{
}

ObjectAlreadyExists::ObjectAlreadyExists(const std::string& inText) : qvException(289, inText.c_str()) {}

NoCloudAccountSubscriptionsToAddError::NoCloudAccountSubscriptionsToAddError()
    : qvException(292, "This cloud service does not have any account subscriptions that can be added")
{
}

// Has the same code 292 as the error above; by code alone the two look alike, and just the text
// differs.
DuplicateCloudAccountSubscriptionError::DuplicateCloudAccountSubscriptionError()
    : qvException(292, "This cloud account subscription already exists")
{
}

InvalidArgument::InvalidArgument(const std::string& inText) : qvException(293, inText.c_str()) {}

UnexpectedDataError::UnexpectedDataError(const std::string& inText) : qvException(772, inText.c_str()) {}

AccessNotAllowed::AccessNotAllowed() : qvException(1028, "You do not have access to perform that action.") {}

AccessNotAllowed::AccessNotAllowed(const std::string& inText) : qvException(1028, inText.c_str()) {}

// The path goes in as the value for $f and not as part of the template text.
UnableToRemoveFileError::UnableToRemoveFileError(const std::string& inPath)
    : qvException(1542, "Error deleting file \"$f\".", 'f', inPath)
{
}

UnableToRemoveDirError::UnableToRemoveDirError(const std::string& inPath)
    : qvException(1550, "Error removing directory \"$f\".", 'f', inPath)
{
}

ParserError::ParserError(const std::string& inText) : qvException(1793, inText.c_str()) {}

InvalidEntry::InvalidEntry(const std::string& inText) : qvException(2049, inText.c_str()) {}

NotImplemented::NotImplemented(const std::string& inText) : qvException(2310, inText.c_str()) {}

zoneRecordSyntaxError::zoneRecordSyntaxError(const std::string& inText) : qvException(4635, inText.c_str()) {}

DHCPError::DHCPError(const std::string& inText) : qvException(5376, inText.c_str()) {}

// Carries the code of DHCPError without deriving from it: a handler for the type DHCPError would
// not catch this one.
InvalidReservationIdentifier::InvalidReservationIdentifier(const std::string& inText)
    : qvException(5376, inText.c_str())
{
}

// "name" and "x1" give: The name: "x1" is not valid. The formatted string is a temporary that
// lives until the base constructor has returned, so its c_str() holds that long.
InvalidReservationIdentifier::InvalidReservationIdentifier(const std::string& inWhat, const std::string& inValue)
    : qvException(5376, fmt::format("The {}: \"{}\" is not valid.", inWhat, inValue).c_str())
{
}

// The base is constructed before the members, so the message must be built from the parameters;
// itsFirst and itsLast are not yet set at that point.
LeasesNotInPool::LeasesNotInPool(const qvIPv6& inFirst, const qvIPv6& inLast)
    : qvException(8194, fmt::format("Leases not in pool, from=<{}>, to<{}>.", inFirst.dottedFormat(true),
                                    inLast.dottedFormat(true))
                            .c_str()),
      itsFirst(inFirst), itsLast(inLast)
{
}

ScriptTimeoutError::ScriptTimeoutError(const std::string& inText) : qvException(16595, inText.c_str()) {}

// The letter is fixed, so the template has to use $s. Unlike in the two-string RPCError, the first
// argument here is the template.
ScriptTimeoutError::ScriptTimeoutError(const std::string& inTemplate, const std::string& inValue)
    : qvException(16595, inTemplate.c_str(), 's', inValue)
{
}

ScriptNotFoundError::ScriptNotFoundError(const std::string& inText) : qvException(16596, inText.c_str()) {}

ScriptSignatureError::ScriptSignatureError(const std::string& inText) : qvException(16598, inText.c_str()) {}

NotUnique::NotUnique(const std::string& inText) : qvException(16555, inText.c_str()) {}

ClusterMemberCannotBecomeActiveError::ClusterMemberCannotBecomeActiveError(const std::string& inText)
    : qvException(16641, inText.c_str())
{
}

// Shares code 1793 with ParserError but is not derived from it.
JsonParseError::JsonParseError(const std::string& inText)
    : qvException(1793, "Unable to parse JSON data: $e", 'e', inText)
{
}

namespace http
{
// The code comes from the subclass, and the four below use 515, 523, 524 and 525.
HTTPException::HTTPException(un16 inCode, const std::string& inText) : qvException(inCode, inText.c_str()) {}

NoConnect::NoConnect(const std::string& inText) : HTTPException(515, inText) {}

RequestFailed::RequestFailed(const std::string& inText) : HTTPException(523, inText) {}

AuthenticationFailed::AuthenticationFailed(const std::string& inText) : HTTPException(524, inText) {}

// The number is not worked into the message; a handler gets it from getNumber.
RetryableException::RetryableException(const std::string& inText, un32 inNumber)
    : HTTPException(525, inText), itsNumber(inNumber)
{
}
}
}
}
