// The cloud networks a zone instance is placed in: an AWS VPC association or an Azure VNet
// association, held as one variant. On the wire a variant is its u32 kind (0 VPC, 1 VNet) and the
// association; the associations carry the cloud network's ID and read it back as a reference of
// the cloud-network type.
#pragma once

#include <string>

#include <boost/variant.hpp>

#include "datastruct/qvObjReference.h"
#include "qvTypes.h"

class qvNetWriter;
class qvNetReader;

namespace qv
{
namespace Aws
{
// A VPC as the cloud reports it, before the central server knows it as a cloud network.
struct Vpc
{
	std::string text1;
	std::string text2;
};

class VpcAssociation
{
public:
	VpcAssociation() = default;
	explicit VpcAssociation(const qvObjReference& inNetwork) : itsNetwork(inNetwork) {}
	explicit VpcAssociation(const Vpc& inVpc) : itsText1(inVpc.text1), itsText2(inVpc.text2) {}

	const qvObjReference& network() const { return itsNetwork; }
	const std::string& text1() const { return itsText1; }
	const std::string& text2() const { return itsText2; }

	bool operator==(const VpcAssociation& inOther) const
	{
		return itsNetwork == inOther.itsNetwork && itsText1 == inOther.itsText1 && itsText2 == inOther.itsText2;
	}
	bool operator!=(const VpcAssociation& inOther) const { return !(*this == inOther); }

	friend qvNetReader& operator>>(qvNetReader& ioReader, VpcAssociation& outAssociation);

private:
	qvObjReference itsNetwork;
	std::string itsText1;
	std::string itsText2;
};

// u32 network ID, two strings.
qvNetWriter& operator<<(qvNetWriter& ioWriter, const VpcAssociation& inAssociation);
qvNetReader& operator>>(qvNetReader& ioReader, VpcAssociation& outAssociation);
}

namespace Azure
{
enum VNetAssociationType : int32
{
};

class VNetAssociation
{
public:
	VNetAssociation() = default;
	VNetAssociation(VNetAssociationType inType, const qvObjReference& inNetwork)
	    : itsNetwork(inNetwork), itsType(inType)
	{
	}
	VNetAssociation(VNetAssociationType inType, const std::string& inText) : itsType(inType), itsText(inText) {}

	const qvObjReference& network() const { return itsNetwork; }
	VNetAssociationType type() const { return itsType; }
	const std::string& text() const { return itsText; }

	bool operator==(const VNetAssociation& inOther) const
	{
		return itsNetwork.getType() == inOther.itsNetwork.getType() && itsNetwork.getID() == inOther.itsNetwork.getID() &&
		       itsType == inOther.itsType && itsText == inOther.itsText;
	}
	bool operator!=(const VNetAssociation& inOther) const { return !(*this == inOther); }

	friend qvNetReader& operator>>(qvNetReader& ioReader, VNetAssociation& outAssociation);

private:
	qvObjReference itsNetwork;
	VNetAssociationType itsType = VNetAssociationType(0);
	std::string itsText;
};

// u32 network ID, i32 association type, string.
qvNetWriter& operator<<(qvNetWriter& ioWriter, const VNetAssociation& inAssociation);
qvNetReader& operator>>(qvNetReader& ioReader, VNetAssociation& outAssociation);
}

using CloudNetworkAssociation = boost::variant<Aws::VpcAssociation, Azure::VNetAssociation>;

// Error code and text of a variant whose kind names no association.
constexpr un16 kUnknownAssociationKindError = 261;
constexpr const char* kUnknownAssociationKindText = "Error traversing variant during load";

// u32 kind, then the association.
void save_variant(qvNetWriter& ioWriter, const CloudNetworkAssociation& inAssociation);
// Reads the kind and the association it names into the variant, replacing what it held; an
// unknown kind throws qvException 261.
void load_variant(qvNetReader& ioReader, CloudNetworkAssociation& outAssociation);
}
