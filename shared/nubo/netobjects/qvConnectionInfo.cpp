/*
 * Both classes are sent as a plain sequence of values without tags or lengths, so write and read
 * must name the fields in the same order. New fields can only go at the end, where a reader of a
 * shorter answer stops early.
 */
#include "netobjects/qvConnectionInfo.h"

#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetWriter.h"
#include "netobjects/server/qvServer.h"

qvClientInfo::qvClientInfo() : itsTracing(qvServer::getCurrentServer() != nullptr && qvServer::isTracingEnabled())
{
}

void qvClientInfo::write(qvNetWriter& ioWriter) const
{
	ioWriter.putBool(itsTracing);
}

void qvClientInfo::read(qvNetReader& ioReader)
{
	itsTracing = ioReader.getBool();
}

void qvConnectionInfo::write(qvNetWriter& ioWriter) const
{
	ioWriter.putUn16(itsProtocolVersion);
	ioWriter.putBool(itsHasFingerPrint);
	// Platform and peer kind travel as one byte each, so only values up to 255 survive the trip.
	ioWriter.putUn8(static_cast<un8>(itsPlatform));
	ioWriter.putString(itsPlatformDescription);
	ioWriter.putUn8(static_cast<un8>(itsPeerKind));
	ioWriter.putString(itsBuildVersion);
	ioWriter.putBool(itsUpdatable);
	ioWriter.putUn32(itsBuildId);
	ioWriter.putBool(itsAuxFlag);
	ioWriter.putString(itsInstanceGUID);
	ioWriter.putBool(itsTracing);
}

void qvConnectionInfo::read(qvNetReader& ioReader)
{
	itsProtocolVersion = ioReader.getUn16();
	itsHasFingerPrint = ioReader.getBool();
	itsPlatform = ioReader.getUn8();
	itsPlatformDescription = ioReader.getConstStrPtr();
	itsPeerKind = ioReader.getUn8();

	// The optional fields are preset before the first early return, so a reused object keeps no
	// old values in them. An answer that ends after the build version yields itsUpdatable true and
	// itsBuildId 0.
	itsBuildVersion.clear();
	itsUpdatable = true;
	itsBuildId = 0;
	itsAuxFlag = false;
	itsInstanceGUID.clear();
	if (ioReader.remaining() == 0)
		return;
	itsBuildVersion = ioReader.getConstStrPtr();
	if (ioReader.remaining() == 0)
		return;
	itsUpdatable = ioReader.getBool();
	if (ioReader.remaining() == 0)
		return;
	itsBuildId = ioReader.getUn32();
	if (ioReader.remaining() == 0)
		return;
	itsAuxFlag = ioReader.getBool();
	if (ioReader.remaining() == 0)
		return;
	itsInstanceGUID = ioReader.getConstStrPtr();
	if (ioReader.remaining() == 0)
		return;
	itsTracing = ioReader.getBool();
}
