/*
 * Writes and reads an address pool in two wire forms that differ only in the third text. The bytes
 * do not tell which form was used, so both ends must have settled on one beforehand.
 */
#include "dhcp/qvPool.h"

#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetWriter.h"

qvNetWriter& operator<<(qvNetWriter& ioWriter, const qvPool& inPool)
{
	ioWriter.putIPv6(inPool.fromAddress);
	ioWriter.putIPv6(inPool.toAddress);
	ioWriter.putString(inPool.text1);
	ioWriter.putString(inPool.text2);
	ioWriter.putString(inPool.text3);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, qvPool& outPool)
{
	outPool.fromAddress = ioReader.getIPv6();
	outPool.toAddress = ioReader.getIPv6();
	outPool.text1 = ioReader.getConstStrPtr();
	outPool.text2 = ioReader.getConstStrPtr();
	outPool.text3 = ioReader.getConstStrPtr();
	return ioReader;
}

qvNetWriter& writeOlderForm(qvNetWriter& ioWriter, const qvPool& inPool)
{
	ioWriter.putIPv6(inPool.fromAddress);
	ioWriter.putIPv6(inPool.toAddress);
	ioWriter.putString(inPool.text1);
	ioWriter.putString(inPool.text2);
	return ioWriter;
}

qvNetReader& readOlderForm(qvNetReader& ioReader, qvPool& outPool)
{
	outPool.fromAddress = ioReader.getIPv6();
	outPool.toAddress = ioReader.getIPv6();
	outPool.text1 = ioReader.getConstStrPtr();
	outPool.text2 = ioReader.getConstStrPtr();
	// The target may be a reused object, so its third text is emptied here rather than left over
	// from an earlier pool.
	outPool.text3.clear();
	return ioReader;
}
