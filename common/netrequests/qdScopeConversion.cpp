/*
 * Copies scopes between the wire type and the client's record, and reads whole scope entries from
 * a reply. qdReadScopeEntry uses toXwScope for the shared members and then adds what that leaves
 * out, the pool counts and the access flags.
 */
#include "netrequests/qdScopeConversion.h"

#include "voskdns/vuzNetTypes.h"

namespace
{
// In bytes, one per flag read in qdReadScopeEntry; a flag added or removed there must be counted
// here too.
constexpr un32 kScopeAccessFlags = 9;
}

void toXwScope(const qvScope& inScope, xwScope& outScope)
{
	outScope.fromAddress = inScope.fromAddress.asIPAddress();
	outScope.toAddress = inScope.toAddress.asIPAddress();
	outScope.scopeInstanceID = inScope.scopeInstanceID;
	outScope.ipRangeID = inScope.ipRangeID;
	outScope.dhcpServerID = inScope.dhcpServerID;
	outScope.dhcpServerAddress = inScope.dhcpServerAddress;
	outScope.name = inScope.name;
	outScope.description = inScope.description;
	outScope.enabled = inScope.enabled;
	outScope.superscope = inScope.superscope;
}

// A member added to both scope types has to be added here and in toXwScope, or it is lost in one
// direction.
void toqvScope(const xwScope& inScope, qvScope& outScope)
{
	outScope.fromAddress = qvIPv6(inScope.fromAddress);
	outScope.toAddress = qvIPv6(inScope.toAddress);
	outScope.scopeInstanceID = inScope.scopeInstanceID;
	outScope.ipRangeID = inScope.ipRangeID;
	outScope.dhcpServerID = inScope.dhcpServerID;
	outScope.dhcpServerAddress = inScope.dhcpServerAddress;
	outScope.name = inScope.name;
	outScope.description = inScope.description;
	outScope.enabled = inScope.enabled;
	outScope.superscope = inScope.superscope;
}

un32 qdMinScopeEntryBytes()
{
	return vuzMinWireSize<qvScope>() + kScopeAccessFlags;
}

void qdReadScopeEntry(qvNetReader& ioReader, xwScope& outScope)
{
	qvScope theScope;
	ioReader >> theScope;
	toXwScope(theScope, outScope);
	// Copied here because toXwScope leaves the record's pool counts alone.
	outScope.poolSize = theScope.poolSize;
	outScope.freePoolAddresses = theScope.freePoolAddresses;
	// Nonzero counts as true, so 1 and 255 both set a flag. Each read moves the reader on by one
	// byte, so the order of these nine lines is the wire order.
	outScope.accessFlag1 = ioReader.getUn8() != 0;
	outScope.canReadOptions = ioReader.getUn8() != 0;
	outScope.canWriteOptions = ioReader.getUn8() != 0;
	outScope.accessFlag4 = ioReader.getUn8() != 0;
	outScope.accessFlag5 = ioReader.getUn8() != 0;
	outScope.accessFlag6 = ioReader.getUn8() != 0;
	outScope.accessFlag7 = ioReader.getUn8() != 0;
	outScope.accessFlag8 = ioReader.getUn8() != 0;
	outScope.accessFlag9 = ioReader.getUn8() != 0;
}
