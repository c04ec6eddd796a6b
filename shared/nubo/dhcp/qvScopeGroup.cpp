/*
 * Carries a scope group over the wire as seven untagged values, so the order in the writer and the
 * reader must stay the same. Reading overwrites every member, and nothing of the target's earlier
 * contents remains.
 */
#include "dhcp/qvScopeGroup.h"

#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetWriter.h"

qvNetWriter& operator<<(qvNetWriter& ioWriter, const qvScopeGroup& inGroup)
{
	ioWriter.putUn32(inGroup.groupID);
	ioWriter.putIPv6(inGroup.fromAddress);
	ioWriter.putIPv6(inGroup.toAddress);
	ioWriter.putUn32(inGroup.serverID);
	ioWriter.putString(inGroup.name);
	ioWriter.putUn32(inGroup.groupType);
	ioWriter.putString(inGroup.description);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, qvScopeGroup& outGroup)
{
	outGroup.groupID = ioReader.getUn32();
	outGroup.fromAddress = ioReader.getIPv6();
	outGroup.toAddress = ioReader.getIPv6();
	outGroup.serverID = ioReader.getUn32();
	outGroup.name = ioReader.getConstStrPtr();
	outGroup.groupType = ioReader.getUn32();
	outGroup.description = ioReader.getConstStrPtr();
	return ioReader;
}
