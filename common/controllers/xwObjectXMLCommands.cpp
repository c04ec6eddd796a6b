/*
 * Builds one request per call, in the same steps: a new command, a root element named after the
 * request, its child elements in a fixed order, the closing of what was opened, and the release to
 * the caller. Two local helpers write the object references, so that a typed ID takes the same
 * text form in each request that uses them. No state is kept between calls and nothing is sent
 * from here. Each doWriteStartElement needs its own doWriteEndElement before the release.
 */
#include "controllers/xwObjectXMLCommands.h"

#include <memory>

#include "netobjects/qvNetRequestXMLCommand.h"
#include "netrequests/xwXMLSession.h"
#include "util/qvIPv6.h"

namespace
{
// The types for references whose kind the request itself fixes. Where the caller chooses the kind
// of object, the type comes in as a parameter instead.
constexpr objectType kAddressSpaceType = objectType_addressSpace;
constexpr objectType kCloudNetworkType = objectType_cloudNetwork;
constexpr objectType kRangeType = objectType_range;

// Type and ID are joined into one text by qvObjReference. The temporary string lives until the end
// of the call, which is what keeps the c_str() pointer valid.
void writeReference(qvNetRequestXMLCommand& ioCommand, const char* inName, objectType inType, un32 inID)
{
	ioCommand.writeElementString(inName, qvObjReference(inType, inID).asString().c_str());
}

// One type holds for the whole list, so objects of different types cannot share a call. An empty
// list still writes the objRefs element, and a repeated ID is written again.
void writeObjectReferences(qvNetRequestXMLCommand& ioCommand, objectType inType, const std::vector<un32>& inIDs)
{
	ioCommand.doWriteStartElement("objRefs");
	for (const un32 theID : inIDs)
		writeReference(ioCommand, "ref", inType, theID);
	ioCommand.doWriteEndElement();
}
}

qvNetRequestXMLCommand* xwObjectXMLCommands::removeObjects(objectType inType, const std::vector<un32>& inIDs,
                                                           const std::string& inSaveComment)
{
	// The unique_ptr owns the command while it is being written, so an exception from a writer
	// call frees it; release() then passes ownership to the caller.
	auto theCommand = std::make_unique<qvNetRequestXMLCommand>();
	theCommand->doWriteStartElement("RemoveObjects");
	writeObjectReferences(*theCommand, inType, inIDs);
	// Written even when the comment is empty, so the element is present in each RemoveObjects
	// request.
	theCommand->writeElementString("saveComment", inSaveComment.c_str());
	theCommand->doWriteEndElement();
	return theCommand.release();
}

qvNetRequestXMLCommand* xwObjectXMLCommands::moveToAddressSpace(objectType inType, const std::vector<un32>& inIDs,
                                                                un32 inAddressSpaceID, bool inForce)
{
	// The pointer to the local parameter is enough, because writeMoveToAddressSpace reads it
	// before returning and does not keep it.
	return writeMoveToAddressSpace(inType, inIDs, inAddressSpaceID, &inForce);
}

qvNetRequestXMLCommand* xwObjectXMLCommands::moveToAddressSpace(objectType inType, const std::vector<un32>& inIDs,
                                                                un32 inAddressSpaceID)
{
	// Null leaves the force element out altogether, which is a different request from one that
	// says "0".
	return writeMoveToAddressSpace(inType, inIDs, inAddressSpaceID, nullptr);
}

qvNetRequestXMLCommand* xwObjectXMLCommands::writeMoveToAddressSpace(objectType inType, const std::vector<un32>& inIDs,
                                                                     un32 inAddressSpaceID, const bool* inForce)
{
	auto theCommand = std::make_unique<qvNetRequestXMLCommand>();
	theCommand->doWriteStartElement("MoveToAddressSpace");
	writeObjectReferences(*theCommand, inType, inIDs);
	writeReference(*theCommand, "addressSpaceRef", kAddressSpaceType, inAddressSpaceID);
	// Three cases: null writes nothing, a pointer to true writes "1", a pointer to false writes
	// "0". The test is on the pointer, not on the flag.
	if (inForce)
		theCommand->writeElementString("force", *inForce ? "1" : "0");
	theCommand->doWriteEndElement();
	return theCommand.release();
}

qvNetRequestXMLCommand* xwObjectXMLCommands::setCurrentAddressSpace(const std::string& inAddressSpaceReference)
{
	auto theCommand = std::make_unique<qvNetRequestXMLCommand>();
	theCommand->doWriteStartElement("SetCurrentAddressSpace");
	xwXMLSession::write(*theCommand);
	// The reference is already text and goes out unchanged, so the caller must supply the complete
	// reference and not a bare ID.
	theCommand->writeElementString("addressSpaceRef", inAddressSpaceReference.c_str());
	theCommand->doWriteEndElement();
	return theCommand.release();
}

qvNetRequestXMLCommand* xwObjectXMLCommands::addAddressSpace(const std::string& inName,
                                                             const std::string& inDescription)
{
	auto theCommand = std::make_unique<qvNetRequestXMLCommand>();
	theCommand->doWriteStartElement("AddAddressSpace");
	xwXMLSession::write(*theCommand);
	// Name and description are nested one level deeper than the session. Of the two closing calls
	// below, the first ends addressSpace and the second the root.
	theCommand->doWriteStartElement("addressSpace");
	theCommand->writeElementString("name", inName.c_str());
	theCommand->writeElementString("description", inDescription.c_str());
	theCommand->doWriteEndElement();
	theCommand->doWriteEndElement();
	return theCommand.release();
}

qvNetRequestXMLCommand* xwObjectXMLCommands::countFreeAddresses(const std::string& inSubnet, const std::string& inMask,
                                                                bool inWithMask)
{
	auto theCommand = std::make_unique<qvNetRequestXMLCommand>();
	theCommand->doWriteStartElement("CountFreeAddresses");
	xwXMLSession::write(*theCommand);
	theCommand->writeElementString("subnet", inSubnet.c_str());
	// The flag alone decides: with false the mask text is ignored, with true even an empty mask is
	// written.
	if (inWithMask)
		theCommand->writeElementString("mask", inMask.c_str());
	theCommand->doWriteEndElement();
	return theCommand.release();
}

qvNetRequestXMLCommand* xwObjectXMLCommands::placeInCloudNetwork(const std::vector<un32>& inRangeIDs,
                                                                 un32 inCloudNetworkID,
                                                                 const std::string& inSaveComment)
{
	auto theCommand = std::make_unique<qvNetRequestXMLCommand>();
	theCommand->doWriteStartElement("PlaceInCloudNetwork");
	writeReference(*theCommand, "cloudNetworkRef", kCloudNetworkType, inCloudNetworkID);
	// Each range gets a cloudSubnet element of its own: IDs 7 and 9 give two of them, each holding
	// one rangeRef. Without IDs, cloudSubnets is written empty.
	theCommand->doWriteStartElement("cloudSubnets");
	for (const un32 theID : inRangeIDs)
	{
		theCommand->doWriteStartElement("cloudSubnet");
		writeReference(*theCommand, "rangeRef", kRangeType, theID);
		theCommand->doWriteEndElement();
	}
	theCommand->doWriteEndElement();
	theCommand->writeElementString("saveComment", inSaveComment.c_str());
	theCommand->doWriteEndElement();
	return theCommand.release();
}

qvNetRequestXMLCommand* xwObjectXMLCommands::getRangeByIPAddress(const qvIPv6& inAddress)
{
	auto theCommand = std::make_unique<qvNetRequestXMLCommand>();
	theCommand->doWriteStartElement("GetRangeByIPAddress");
	// Despite the element's name, this is the address as text and not a type and ID reference, so
	// writeReference is not used.
	theCommand->writeElementString("addrRef", inAddress.dottedFormat(true).c_str());
	theCommand->doWriteEndElement();
	return theCommand.release();
}

qvNetRequestXMLCommand* xwObjectXMLCommands::getRangeStatistics(un32 inRangeID)
{
	auto theCommand = std::make_unique<qvNetRequestXMLCommand>();
	theCommand->doWriteStartElement("GetRangeStatistics");
	writeReference(*theCommand, "rangeRef", kRangeType, inRangeID);
	theCommand->doWriteEndElement();
	return theCommand.release();
}
