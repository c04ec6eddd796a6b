/*
 * Encodes the parameters of a new zone and decodes the answer. createZone() only builds the
 * payload; doResponse() later fills the members behind the getters, which hold their defaults
 * until then.
 */
#include "netrequests/xwNReqCreateSlaveZone.h"

#include "netrequests/vuzNetRequest.h"

void xwNReqCreateSlaveZone::createZone(un32 inServerID, const std::string& inViewName, const std::string& inZoneName,
                                       qvZoneType inZoneType, bool inDirectoryIntegrated,
                                       zxZoneReplication inReplication, const std::string& inPartition, bool inFlagC,
                                       bool inFlagD, const std::vector<qvIPv6>& inMasters,
                                       const std::string& inSaveComment, un32 inMasterZoneID)
{
	itsWriter.clear();
	itsWriter.putUn32(inServerID);
	itsWriter.putString(inViewName);
	itsWriter.putString(inZoneName);
	itsWriter.putUn8(inZoneType);
	itsWriter.putBool(inDirectoryIntegrated);
	itsWriter.putUn8(inReplication);
	itsWriter.putString(inPartition);
	itsWriter.putBool(inFlagC);
	itsWriter.putBool(inFlagD);
	vuzWriteList(itsWriter, inMasters);
	// On the wire the master zone ID precedes the save comment, though the parameters come the
	// other way round.
	itsWriter.putUn32(inMasterZoneID);
	itsWriter.putString(inSaveComment);
}

un16 xwNReqCreateSlaveZone::doResponse(qvNetReader& inReader)
{
	itsZoneID = inReader.getUn32();
	itsNotifyFailed = inReader.getBool();
	itsZoneCategory = static_cast<voskZoneCategory>(inReader.getUn32());
	// The members are already set when missing or surplus bytes give an error here, so the getters
	// count only after a result of 0.
	return vuzStrictEndOfReply(inReader);
}
