/*
 * Sends a range ID and decodes the scope records of the reply, filtering them as they come. The
 * filter looks up each IPv4 scope's server in the global configuration, so the DHCP servers must
 * be loaded there before the reply is handled, or their scopes are left out.
 */
#include "netrequests/vuzNReqGetScopeContainingRange.h"

#include "engine/xwConfiguration.h"
#include "netrequests/vuzNetRequest.h"

namespace
{
// u32, u32, u32, three addresses, two texts, u32, a text, two u32 and nine flags.
constexpr un32 kScopeRecordMinBytes = 4 * 3 + 16 * 3 + 1 + 1 + 4 + 1 + 4 * 2 + 9;
} // namespace

vuzNReqGetScopeContainingRange::vuzNReqGetScopeContainingRange(un32 inRangeID, std::vector<xwScope>& outScopes)
    : itsScopes(outScopes)
{
	itsWriter.putUn32(inRangeID);
}

un16 vuzNReqGetScopeContainingRange::doResponse(qvNetReader& inReader)
{
	// The smallest record takes 84 bytes: 12 + 48 + 2 + 4 + 1 + 8 + 9.
	const un32 theCount = vuzReadListCount(inReader, kScopeRecordMinBytes);
	for (un32 i = 0; i < theCount; ++i)
	{
		xwScope theScope;
		theScope.scopeInstanceID = inReader.getUn32();
		theScope.ipRangeID = inReader.getUn32();
		theScope.dhcpServerID = inReader.getUn32();
		theScope.dhcpServerAddress = inReader.getIPv6();
		// Both bounds wait in locals, because they may be converted to IPv4 form only after the
		// check below.
		const qvIPv6 theFirst = inReader.getIPv6();
		const qvIPv6 theLast = inReader.getIPv6();
		theScope.name = inReader.getConstStrPtr();
		theScope.description = inReader.getConstStrPtr();
		theScope.enabled = inReader.getUn32();
		theScope.superscope = inReader.getConstStrPtr();
		theScope.poolSize = inReader.getUn32();
		theScope.freePoolAddresses = inReader.getUn32();
		theScope.accessFlag1 = inReader.getBool();
		theScope.canReadOptions = inReader.getBool();
		theScope.canWriteOptions = inReader.getBool();
		theScope.accessFlag4 = inReader.getBool();
		theScope.accessFlag5 = inReader.getBool();
		theScope.accessFlag6 = inReader.getBool();
		theScope.accessFlag7 = inReader.getBool();
		theScope.accessFlag8 = inReader.getBool();
		theScope.accessFlag9 = inReader.getBool();
		xwDHCPServer theServer;
		// The test stands after the last read of the record, so that a dropped scope leaves the
		// reader at the start of the next one. theServer is not used further; only whether the
		// lookup succeeds counts.
		if (!theFirst.isIPv4() || !theLast.isIPv4() || !gConfig.getDHCPServerByID(theScope.dhcpServerID, theServer))
			continue;
		theScope.fromAddress = theFirst.asIPAddress();
		theScope.toAddress = theLast.asIPAddress();
		itsScopes.push_back(std::move(theScope));
	}
	vuzAssertEndOfReply(inReader);
	return 0;
}
