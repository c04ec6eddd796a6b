/*
 * Throws exceptions of the qv::ex family through one table and compares the code and the finished
 * text of each. A row holds a callable that throws; the loop runs it, catches the result as the
 * common base qvException and reports mismatches under the row's name. The later tests cover what
 * the table cannot show: values kept in the exception object, catching by an intermediate type,
 * copying to the base, and the address constants used elsewhere as range limits.
 */
#include <gtest/gtest.h>

#include <functional>

#include "qvExceptions.h"

namespace
{
struct Case
{
	const char* itsName;
	// Deferred throw: building the table must not throw, so each row stores a callable that the
	// loop runs inside its try block.
	std::function<void()> itsThrow;
	un16 itsCode;
	const char* itsText;
};

// Args are taken by value, so string literals arrive as pointers to static storage and stay valid
// after raise returns. The deduced types also choose the constructor: a bare 1028 would be passed
// on as int, which is why rows that need a number cast it to un16 or un32.
template <class T, class... Args>
std::function<void()> raise(Args... inArgs)
{
	return [=] { throw T(inArgs...); };
}
}

TEST(qvExceptions, CodesAndTexts)
{
	using namespace qv::ex;
	// The length is passed explicitly because the constructor without it would stop at the NUL and
	// hold only "ab". With 5 the string really contains the NUL, and the expected text "ab." shows
	// that the exception cuts it there.
	const std::string theNul("ab\0cd", 5);
	// The expected texts show the finishing rules. "Broken" gains a period, while "Really?  "
	// loses its trailing spaces and keeps its own mark. A character and a value fill a
	// placeholder: 's' with "dns1" turns "Call to $s failed" into "Call to dns1 failed." A value
	// put in this way is not expanded again, so "zz:$s" stays as written. Two plain texts given to
	// RPCError are a source and an error, not a template and its value.
	const Case kCases[] = {
	    {"InternalError", raise<InternalError>("Broken"), 261, "Broken."},
	    {"RPCError text", raise<RPCError>("Call failed"), 265, "Call failed."},
	    {"RPCError one pair", raise<RPCError>("Call to $s failed", 's', "dns1"), 265, "Call to dns1 failed."},
	    {"RPCError two pairs", raise<RPCError>("$a then $b", 'a', "x", 'b', "y"), 265, "x then y."},
	    {"RPCError source", raise<RPCError>("dns1.example", "timed out"), 265,
	     "RPC Error from: dns1.example - Error Message: timed out."},
	    {"FailedPreconditionError", raise<FailedPreconditionError>("Not yet"), 276, "Not yet."},
	    {"NotFound", raise<NotFound>("No such zone"), 288, "No such zone."},
	    {"NotFound with code", raise<NotFound>(un16(1028), "Hidden"), 1028, "Hidden."},
	    {"NotFoundInDB", raise<NotFoundInDB>("Row missing"), 16544, "Row missing."},
	    {"ScopeNotFound IPv4", raise<ScopeNotFound>(qvIPv6("10.1.2.0")), 5380,
	     "Scope with address \"10.1.2.0\" not found on server."},
	    {"ScopeNotFound IPv6", raise<ScopeNotFound>(qvIPv6("2001:0db8:0000:0000:0000:0000:0000:0100")), 5380,
	     "Scope with address \"2001:db8::100\" not found on server."},
	    {"ObjectAlreadyExists", raise<ObjectAlreadyExists>("Exists"), 289, "Exists."},
	    {"NoCloudAccountSubscriptionsToAddError", raise<NoCloudAccountSubscriptionsToAddError>(), 292,
	     "This cloud service does not have any account subscriptions that can be added."},
	    {"DuplicateCloudAccountSubscriptionError", raise<DuplicateCloudAccountSubscriptionError>(), 292,
	     "This cloud account subscription already exists."},
	    {"InvalidArgument", raise<InvalidArgument>("'name' must not exceed 5 characters"), 293,
	     "'name' must not exceed 5 characters."},
	    {"UnexpectedDataError", raise<UnexpectedDataError>("Odd reply"), 772, "Odd reply."},
	    {"AccessNotAllowed", raise<AccessNotAllowed>(), 1028, "You do not have access to perform that action."},
	    {"AccessNotAllowed text", raise<AccessNotAllowed>("Read only"), 1028, "Read only."},
	    {"UnableToRemoveFileError", raise<UnableToRemoveFileError>("/tmp/a b"), 1542,
	     "Error deleting file \"/tmp/a b\"."},
	    {"UnableToRemoveDirError", raise<UnableToRemoveDirError>("/tmp/d"), 1550,
	     "Error removing directory \"/tmp/d\"."},
	    {"ParserError", raise<ParserError>("Bad token"), 1793, "Bad token."},
	    {"InvalidEntry", raise<InvalidEntry>("Bad entry"), 2049, "Bad entry."},
	    {"NotImplemented", raise<NotImplemented>("Later"), 2310, "Later."},
	    {"zoneRecordSyntaxError", raise<zoneRecordSyntaxError>("Bad NAPTR"), 4635, "Bad NAPTR."},
	    {"DHCPError", raise<DHCPError>("Scope full"), 5376, "Scope full."},
	    {"InvalidReservationIdentifier text", raise<InvalidReservationIdentifier>("Bad id"), 5376, "Bad id."},
	    {"InvalidReservationIdentifier pair", raise<InvalidReservationIdentifier>("client identifier", "zz:$s"),
	     5376, "The client identifier: \"zz:$s\" is not valid."},
	    {"LeasesNotInPool", raise<LeasesNotInPool>(qvIPv6("10.0.0.5"), qvIPv6("10.0.0.9")), 8194,
	     "Leases not in pool, from=<10.0.0.5>, to<10.0.0.9>."},
	    {"LeasesNotInPool IPv6", raise<LeasesNotInPool>(qvIPv6("fe80::1"), qvIPv6("fe80::2:0")), 8194,
	     "Leases not in pool, from=<fe80::1>, to<fe80::2:0>."},
	    {"ScriptTimeoutError", raise<ScriptTimeoutError>("Too slow"), 16595, "Too slow."},
	    {"ScriptTimeoutError value", raise<ScriptTimeoutError>("Script $s timed out", "backup.sh"), 16595,
	     "Script backup.sh timed out."},
	    {"ScriptNotFoundError", raise<ScriptNotFoundError>("No script"), 16596, "No script."},
	    {"ScriptSignatureError", raise<ScriptSignatureError>("Unsigned"), 16598, "Unsigned."},
	    {"NotUnique", raise<NotUnique>("Twice"), 16555, "Twice."},
	    {"ClusterMemberCannotBecomeActiveError", raise<ClusterMemberCannotBecomeActiveError>("Passive"), 16641,
	     "Passive."},
	    {"JsonParseError", raise<JsonParseError>("unexpected '}'"), 1793,
	     "Unable to parse JSON data: unexpected '}'."},
	    {"HTTPException", raise<http::HTTPException>(un16(600), "Gateway"), 600, "Gateway."},
	    {"NoConnect", raise<http::NoConnect>("No route"), 515, "No route."},
	    {"RequestFailed", raise<http::RequestFailed>("HTTP 500"), 523, "HTTP 500."},
	    {"AuthenticationFailed", raise<http::AuthenticationFailed>("HTTP 401"), 524, "HTTP 401."},
	    {"RetryableException", raise<http::RetryableException>("HTTP 503", un32(30)), 525, "HTTP 503."},
	    // A text is the template itself: placeholders in it stay as written; it ends at a NUL.
	    {"template kept", raise<InvalidArgument>("Value $s is odd"), 293, "Value $s is odd."},
	    {"text up to NUL", raise<ParserError>(theNul), 1793, "ab."},
	    {"sentence kept", raise<InvalidEntry>("Really?  "), 2049, "Really?"},
	};
	for (const auto& theCase : kCases)
	{
		try
		{
			theCase.itsThrow();
			// A non-fatal failure, so the remaining rows still run when one of them throws
			// nothing.
			ADD_FAILURE() << theCase.itsName << ": nothing thrown";
		}
		catch (const qvException& inError)
		{
			EXPECT_EQ(inError.code(), theCase.itsCode) << theCase.itsName;
			// Both sides are C strings; EXPECT_EQ would compare the pointers instead of the
			// characters.
			EXPECT_STREQ(inError.what(), theCase.itsText) << theCase.itsName;
		}
	}
}

TEST(qvExceptions, KindsKeepTheirValues)
{
	const qv::ex::http::RetryableException theRetry("HTTP 503", 30);
	// The number does not appear in the text, so the table row for this type cannot prove that it
	// is kept.
	EXPECT_EQ(theRetry.getNumber(), 30u);
	// The family is caught as the one exception type, and the code survives a copy.
	try
	{
		throw qv::ex::NotFoundInDB("Row missing");
	}
	catch (const qv::ex::NotFound& inError)
	{
		// Copying into the base drops the derived part. The code stays 16544, not the 288 of a
		// plain NotFound, so it has to live in the base object and not depend on the dynamic type.
		const qvException theCopy = inError;
		EXPECT_EQ(theCopy.code(), 16544);
		// The stored message is the text as given; the closing period appears only in what().
		EXPECT_EQ(theCopy.message().getMessage(), "Row missing");
	}
	const qv::ex::LeasesNotInPool theLeases(qvIPv6("10.0.0.5"), qvIPv6("10.0.0.9"));
	EXPECT_EQ(theLeases.getFirst(), qvIPv6("10.0.0.5"));
	EXPECT_EQ(theLeases.getLast(), qvIPv6("10.0.0.9"));
	const qv::ex::RPCError theRPC("dns1", "down");
	// The constructor with two texts files the source under 's' and the error under 'e', so a
	// handler can read them apart instead of parsing the sentence.
	EXPECT_EQ(theRPC.message().getParam('s'), "dns1");
	EXPECT_EQ(theRPC.message().getParam('e'), "down");
}

TEST(qvExceptions, SharedConstants)
{
	EXPECT_TRUE(kEmptyString.empty());
	EXPECT_TRUE(kEmptyDateTime.empty());
	// With both flags false the address is written out as eight full groups, so each limit can be
	// compared digit by digit.
	EXPECT_EQ(kRootIPv6FromAddress.dottedIPv6Format(false, false), "0000:0000:0000:0000:0000:0000:0000:0000");
	EXPECT_EQ(kRootIPv6ToAddress.dottedIPv6Format(false, false), "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff");
	// The IPv4 limits are IPv4-mapped addresses: they start at ::ffff:0:0, not at zero. Code that
	// compares them with the IPv6 root range must expect IPv4 to lie inside it.
	EXPECT_EQ(kRootIPv4FromAddress.dottedIPv6Format(false, false), "0000:0000:0000:0000:0000:ffff:0000:0000");
	EXPECT_EQ(kRootIPv4ToAddress.dottedIPv6Format(false, false), "0000:0000:0000:0000:0000:ffff:ffff:ffff");
	EXPECT_EQ(kRootIPv4FromAddress, qvIPv6("0.0.0.0"));
	EXPECT_EQ(kRootIPv4ToAddress, qvIPv6("255.255.255.255"));
}
