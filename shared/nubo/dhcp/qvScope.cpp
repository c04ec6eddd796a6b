/*
 * Compares scope records and carries them over the wire in a current and an older form. Both forms
 * share one pair of helpers for the leading members and differ only in how they treat the last
 * value. Since that value takes four bytes either way, the two forms can be mixed between sender
 * and receiver. The helpers must keep the same order as each other.
 */
#include "dhcp/qvScope.h"

#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetWriter.h"

namespace
{
// A wildcard text: a record holding it in a field matches whatever the other record has there.
const char* const kMagicName = "[[qvMagic]]";

bool sameOrMagic(const std::string& inA, const std::string& inB)
{
	return inA == inB || inA == kMagicName || inB == kMagicName;
}
}

bool qvScope::areIdentical(const qvScope& inA, const qvScope& inB)
{
	if (inA.enabled != inB.enabled)
		return false;
	if (inA.fromAddress != inB.fromAddress || inA.toAddress != inB.toAddress)
		return false;
	if (inA.poolSize != inB.poolSize || inA.freePoolAddresses != inB.freePoolAddresses)
		return false;
	// Each field is relaxed on its own, so a magic name still leaves the descriptions to be
	// compared.
	if (!sameOrMagic(inA.name, inB.name) || !sameOrMagic(inA.description, inB.description))
		return false;
	if (inA.superscope != inB.superscope)
		return false;
	return inA.lastValue == inB.lastValue;
}

namespace
{
// The twelve members that both wire forms carry alike.
void putCommonMembers(qvNetWriter& ioWriter, const qvScope& inScope)
{
	ioWriter.putIPv6(inScope.fromAddress);
	ioWriter.putIPv6(inScope.toAddress);
	ioWriter.putUn32(inScope.scopeInstanceID);
	ioWriter.putUn32(inScope.ipRangeID);
	ioWriter.putUn32(inScope.dhcpServerID);
	ioWriter.putIPv6(inScope.dhcpServerAddress);
	ioWriter.putString(inScope.name);
	ioWriter.putString(inScope.description);
	ioWriter.putUn32(inScope.enabled);
	ioWriter.putString(inScope.superscope);
	ioWriter.putUn32(inScope.poolSize);
	ioWriter.putUn32(inScope.freePoolAddresses);
}

void getCommonMembers(qvNetReader& ioReader, qvScope& outScope)
{
	outScope.fromAddress = ioReader.getIPv6();
	outScope.toAddress = ioReader.getIPv6();
	outScope.scopeInstanceID = ioReader.getUn32();
	outScope.ipRangeID = ioReader.getUn32();
	outScope.dhcpServerID = ioReader.getUn32();
	outScope.dhcpServerAddress = ioReader.getIPv6();
	outScope.name = ioReader.getConstStrPtr();
	outScope.description = ioReader.getConstStrPtr();
	outScope.enabled = ioReader.getUn32();
	outScope.superscope = ioReader.getConstStrPtr();
	outScope.poolSize = ioReader.getUn32();
	outScope.freePoolAddresses = ioReader.getUn32();
}
}

qvNetWriter& operator<<(qvNetWriter& ioWriter, const qvScope& inScope)
{
	putCommonMembers(ioWriter, inScope);
	ioWriter.putUn32(inScope.lastValue);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, qvScope& outScope)
{
	getCommonMembers(ioReader, outScope);
	outScope.lastValue = ioReader.getUn32();
	return ioReader;
}

qvNetWriter& writeOlderForm(qvNetWriter& ioWriter, const qvScope& inScope)
{
	putCommonMembers(ioWriter, inScope);
	// The zero fills the place of the last value, which the current reader expects to find.
	ioWriter.putUn32(0);
	return ioWriter;
}

qvNetReader& readOlderForm(qvNetReader& ioReader, qvScope& outScope)
{
	getCommonMembers(ioReader, outScope);
	// Read and dropped, so that the reader stands at the start of whatever follows the scope.
	ioReader.getUn32();
	return ioReader;
}
