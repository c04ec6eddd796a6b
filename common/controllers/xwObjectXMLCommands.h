// The XML commands that the manager window, its lists and the command line send about objects:
// removing cloud services and networks, moving objects into an address space, telling the current
// address space, adding an address space, counting a subnet's free addresses, placing ranges in a
// cloud network, asking for the range that holds an address and for a range's statistics. Each is
// written element by element with the request's own XML writer, its answer going into the
// request's own document; the caller owns the new request.
#pragma once

#include <string>
#include <vector>

#include "datastruct/qvObjReference.h"
#include "qvTypes.h"

class qvIPv6;
class qvNetRequestXMLCommand;

class xwObjectXMLCommands
{
public:
	// RemoveObjects: objRefs with one ref per ID in the given order, then saveComment. No session.
	static qvNetRequestXMLCommand* removeObjects(objectType inType, const std::vector<un32>& inIDs,
	                                             const std::string& inSaveComment);
	// MoveToAddressSpace: objRefs, addressSpaceRef (25, ID), force "1" or "0". No session.
	static qvNetRequestXMLCommand* moveToAddressSpace(objectType inType, const std::vector<un32>& inIDs,
	                                                  un32 inAddressSpaceID, bool inForce);
	// MoveToAddressSpace: objRefs and addressSpaceRef only (the form the IP range window sends).
	static qvNetRequestXMLCommand* moveToAddressSpace(objectType inType, const std::vector<un32>& inIDs,
	                                                  un32 inAddressSpaceID);
	// SetCurrentAddressSpace: session, addressSpaceRef (the space's stored reference text).
	static qvNetRequestXMLCommand* setCurrentAddressSpace(const std::string& inAddressSpaceReference);
	// PlaceInCloudNetwork: cloudNetworkRef (30, ID), cloudSubnets with one cloudSubnet (rangeRef)
	// per range in the given order, saveComment. No session.
	static qvNetRequestXMLCommand* placeInCloudNetwork(const std::vector<un32>& inRangeIDs, un32 inCloudNetworkID,
	                                                   const std::string& inSaveComment);
	// AddAddressSpace: session, addressSpace (name, description).
	static qvNetRequestXMLCommand* addAddressSpace(const std::string& inName, const std::string& inDescription);
	// CountFreeAddresses: session, subnet, then mask only when inWithMask; the answer's first
	// element holds the number in its child count.
	static qvNetRequestXMLCommand* countFreeAddresses(const std::string& inSubnet, const std::string& inMask,
	                                                  bool inWithMask);
	// GetRangeStatistics: rangeRef (6, ID). No session.
	static qvNetRequestXMLCommand* getRangeStatistics(un32 inRangeID);
	// GetRangeByIPAddress: addrRef with the address in dotted form. No session.
	static qvNetRequestXMLCommand* getRangeByIPAddress(const qvIPv6& inAddress);

private:
	// The force element only when a value is given.
	static qvNetRequestXMLCommand* writeMoveToAddressSpace(objectType inType, const std::vector<un32>& inIDs,
	                                                       un32 inAddressSpaceID, const bool* inForce);
};
