/*
 * Supplies the end-of-reply checks and container readers that requests share. The checks come in
 * two strengths: the vuzCheck family only reports, and only while checks are enabled, whereas
 * vuzStrictEndOfReply() returns an error code a request can fail with. The set, map and address
 * block readers first get their count from vuzReadListCount(), telling it the fewest bytes one
 * element can take, and then read that many elements.
 */
#include "netrequests/vuzNetRequest.h"

#include <cstring>

#include "controllers/xwApplication.h"
#include "debug/qvInfoLog.h"
#include "netrequests/xwNResMessage.h"

namespace
{
constexpr const char* kSourceName = "common/netrequests/vuzNetRequest";

// A good reader is not enough: with 3 bytes unread it is still good, but count() is 3 short of
// size().
bool readToItsEnd(const qvNetReader& inReader)
{
	return inReader.good() && inReader.count() == inReader.size();
}
}

void vuzCheckEndOfReply(const qvNetReader& inReader, int inLine)
{
	if (qvInfoLog::checksEnabled() && !readToItsEnd(inReader))
		qvInfoLog::assertionFailed(kSourceName, inLine, "inReader.good() && (inReader.count() == inReader.size())");
}

// Does not depend on checksEnabled(), so a request using it gives the same result at every debug
// level.
un16 vuzStrictEndOfReply(const qvNetReader& inReader)
{
	return readToItsEnd(inReader) ? 0 : kUnexpectedDataError;
}

void vuzCheckEndOfReply(const qvNetReader& inReader, const char* inSource, int inLine)
{
	if (qvInfoLog::checksEnabled() && !readToItsEnd(inReader))
		qvInfoLog::assertionFailed(inSource, inLine, "inReader.good() && (inReader.count() == inReader.size())");
}

void vuzCheck(bool inHolds, const char* inCondition, const char* inSource, int inLine)
{
	if (qvInfoLog::checksEnabled() && !inHolds)
		qvInfoLog::assertionFailed(inSource, inLine, inCondition);
}

void vuzCheck(bool inHolds, const char* inCondition, int inLine)
{
	if (qvInfoLog::checksEnabled() && !inHolds)
		qvInfoLog::assertionFailed(kSourceName, inLine, inCondition);
}

// The bytes are zeroed before clear(), because the length to overwrite comes from count(), which
// must still cover the payload.
void vuzWipeWriter(qvNetWriter& ioWriter)
{
	if (ioWriter.count() > 0)
		std::memset(const_cast<un8*>(ioWriter.getBuffer()), 0, ioWriter.count());
	ioWriter.clear();
}

void vuzCheckTarget(const void* inTarget, const char* inName, int inLine)
{
	if (qvInfoLog::checksEnabled() && !inTarget)
		qvInfoLog::assertionFailed(kSourceName, inLine, inName);
}

void vuzReadSet(qvNetReader& ioReader, std::set<std::string>& ioSet)
{
	// An empty text still takes 1 byte, so that is the minimum per element.
	const un32 theCount = vuzReadListCount(ioReader, 1);
	for (un32 i = 0; i < theCount; ++i)
		ioSet.insert(ioReader.getConstStrPtr());
}

void vuzReadSet(qvNetReader& ioReader, std::set<vuzNamedIdentity>& ioSet)
{
	const un32 theCount = vuzReadListCount(ioReader, vuzMinWireSize<vuzNamedIdentity>());
	for (un32 i = 0; i < theCount; ++i)
	{
		vuzNamedIdentity theIdentity;
		ioReader >> theIdentity;
		ioSet.insert(std::move(theIdentity));
	}
}

void vuzReadMap(qvNetReader& ioReader, std::map<un32, vuzScopeMonitor>& ioMap)
{
	// The smallest pair is a 4-byte key plus the smallest monitor.
	const un32 theCount = vuzReadListCount(ioReader, 4 + vuzMinWireSize<vuzScopeMonitor>());
	for (un32 i = 0; i < theCount; ++i)
	{
		const un32 theKey = ioReader.getUn32();
		vuzScopeMonitor theMonitor;
		// The monitor is read even when its key is already present, so that the next pair starts
		// at the right byte.
		ioReader >> theMonitor;
		ioMap.emplace(theKey, std::move(theMonitor));
	}
}

void vuzReadAddressBlocks(qvNetReader& ioReader, std::vector<xwAddrBlock>& ioBlocks)
{
	// A block is two IPv6 addresses of 16 bytes each, so 64 bytes left allow at most 2 blocks.
	const un32 theCount = vuzReadListCount(ioReader, 32);
	ioBlocks.resize(theCount);
	for (xwAddrBlock& theBlock : ioBlocks)
	{
		theBlock.from = ioReader.getIPv6();
		theBlock.to = ioReader.getIPv6();
	}
}

// The fields carry no tags: each read starts where the last one ended, so a changed order or a
// skipped field shifts all that follow. The two lists are appended to, which is why the entry must
// be fresh.
void vuzReadDeviceRow(qvNetReader& ioReader, xwIPAMRangeListInterface::entry& outEntry)
{
	outEntry.id = ioReader.getUn32();
	outEntry.addr = ioReader.getIPv6();
	outEntry.claimed = ioReader.getBool();
	vuzReadList(ioReader, outEntry.dnsNames);
	outEntry.discoveryType = ioReader.getUn8();
	outEntry.lastSeen = ioReader.getDateTime();
	outEntry.lastChecked = ioReader.getDateTime();
	outEntry.macAddress = ioReader.getConstStrPtr();
	outEntry.ptrStatus = ioReader.getUn8();
	outEntry.deviceName = ioReader.getConstStrPtr();
	outEntry.interfaceName = ioReader.getConstStrPtr();
	outEntry.deviceID = ioReader.getUn32();
	outEntry.interfaceID = ioReader.getUn32();
	outEntry.typeCode = ioReader.getUn32();
	outEntry.inUse = ioReader.getBool();
	outEntry.typeText = ioReader.getConstStrPtr();
	outEntry.aging = ioReader.getUn32();
	outEntry.state = ioReader.getConstStrPtr();
	outEntry.platform = ioReader.getConstStrPtr();
	outEntry.cloudDNSName = ioReader.getConstStrPtr();
	outEntry.publicAddress = ioReader.getIPv6();
	vuzReadList(ioReader, outEntry.customValues);
}

void vuzLogServerLinesToConsole(const std::vector<std::string>& inLines)
{
	if (!gApp)
		return;
	// The escaped copies are collected first, so the console gets all lines in one call.
	std::vector<std::string> theLines;
	theLines.reserve(inLines.size());
	for (const std::string& theLine : inLines)
		theLines.push_back(xwNResMessage::terminalText(theLine));
	gApp->logToConsole(theLines);
}
