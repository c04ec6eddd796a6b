/*
 * Writes cloud network associations to the wire and reads them back. The variant functions handle
 * the kind number and leave the body to the stream operators of the chosen association. Each
 * reader must take its fields in exactly the order and width the writer put them.
 */
#include "datastruct/qvCloudNetworkAssociation.h"

#include "messages/qvException.h"
#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetWriter.h"

namespace qv
{
namespace Aws
{
qvNetWriter& operator<<(qvNetWriter& ioWriter, const VpcAssociation& inAssociation)
{
	ioWriter.putUn32(inAssociation.network().getID());
	ioWriter.putString(inAssociation.text1());
	ioWriter.putString(inAssociation.text2());
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, VpcAssociation& outAssociation)
{
	// The type is not on the wire, so it is set here for every ID, including 0.
	outAssociation.itsNetwork.setType(objectType_cloudNetwork);
	outAssociation.itsNetwork.setID(ioReader.getUn32());
	outAssociation.itsText1 = ioReader.getConstStrPtr();
	outAssociation.itsText2 = ioReader.getConstStrPtr();
	return ioReader;
}
}

namespace Azure
{
qvNetWriter& operator<<(qvNetWriter& ioWriter, const VNetAssociation& inAssociation)
{
	ioWriter.putUn32(inAssociation.network().getID());
	ioWriter.putInt32(inAssociation.type());
	ioWriter.putString(inAssociation.text());
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, VNetAssociation& outAssociation)
{
	outAssociation.itsNetwork.setType(objectType_cloudNetwork);
	outAssociation.itsNetwork.setID(ioReader.getUn32());
	outAssociation.itsType = static_cast<VNetAssociationType>(ioReader.getInt32());
	outAssociation.itsText = ioReader.getConstStrPtr();
	return ioReader;
}
}

namespace
{
// Needs one overload for each alternative of the variant; a new alternative without one does not
// compile.
class saveVisitor : public boost::static_visitor<void>
{
public:
	explicit saveVisitor(qvNetWriter& ioWriter) : itsWriter(ioWriter) {}
	void operator()(const Aws::VpcAssociation& inAssociation) const { itsWriter << inAssociation; }
	void operator()(const Azure::VNetAssociation& inAssociation) const { itsWriter << inAssociation; }

private:
	qvNetWriter& itsWriter;
};
}

void save_variant(qvNetWriter& ioWriter, const CloudNetworkAssociation& inAssociation)
{
	// which() is the position in the variant's type list, so reordering that list changes the wire
	// format and must be matched by the cases in load_variant.
	ioWriter.putUn32(static_cast<un32>(inAssociation.which()));
	boost::apply_visitor(saveVisitor(ioWriter), inAssociation);
}

void load_variant(qvNetReader& ioReader, CloudNetworkAssociation& outAssociation)
{
	switch (ioReader.getUn32())
	{
	case 0:
	{
		Aws::VpcAssociation theAssociation;
		// Read into a local first: if reading throws, outAssociation keeps its old value.
		ioReader >> theAssociation;
		outAssociation = theAssociation;
		break;
	}
	case 1:
	{
		Azure::VNetAssociation theAssociation;
		ioReader >> theAssociation;
		outAssociation = theAssociation;
		break;
	}
	default:
		throw qvException(kUnknownAssociationKindError, kUnknownAssociationKindText);
	}
}
}
