/*
 * Compares leases and carries them over the wire as bare values in a fixed order, without tags, so
 * a writer and its reader must always change together. The extended lease is the plain record
 * followed by one more address.
 */
#include "dhcp/qvLease.h"

#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetWriter.h"

bool qvLease::operator==(const qvLease& inOther) const
{
	// Texts compare exactly, so an expiry of "INACTIVE" and one of "inactive" make two leases
	// differ.
	return address == inOther.address && name == inOther.name && text2 == inOther.text2 &&
	       expiry == inOther.expiry && text4 == inOther.text4 && text5 == inOther.text5 &&
	       clientIdentifier == inOther.clientIdentifier;
}

qvNetWriter& operator<<(qvNetWriter& ioWriter, const qvLease& inLease)
{
	ioWriter.putIPv6(inLease.address);
	ioWriter.putString(inLease.name);
	ioWriter.putString(inLease.text2);
	ioWriter.putString(inLease.expiry);
	ioWriter.putString(inLease.text4);
	ioWriter.putString(inLease.text5);
	ioWriter << inLease.clientIdentifier;
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, qvLease& outLease)
{
	outLease.address = ioReader.getIPv6();
	outLease.name = ioReader.getConstStrPtr();
	outLease.text2 = ioReader.getConstStrPtr();
	outLease.expiry = ioReader.getConstStrPtr();
	outLease.text4 = ioReader.getConstStrPtr();
	outLease.text5 = ioReader.getConstStrPtr();
	ioReader >> outLease.clientIdentifier;
	return ioReader;
}

qvNetWriter& operator<<(qvNetWriter& ioWriter, const qvLeaseEx& inLease)
{
	// The cast picks the base overload; without it this operator would call itself without end.
	ioWriter << static_cast<const qvLease&>(inLease);
	ioWriter.putIPv6(inLease.extraAddress);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, qvLeaseEx& outLease)
{
	ioReader >> static_cast<qvLease&>(outLease);
	outLease.extraAddress = ioReader.getIPv6();
	return ioReader;
}
