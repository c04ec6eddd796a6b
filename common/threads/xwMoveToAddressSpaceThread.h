// The command thread of a move into an address space: it sends the MoveToAddressSpace command for
// the objects and reloads the configuration afterwards, tagged "MoveToAddressSpace" with the
// address space's ID. It keeps the objects it sent, so that a move the central server wants
// confirmed is repeated, forced, for exactly these objects.
#pragma once

#include <vector>

#include "datastruct/qvObjReference.h"
#include "threads/xwCommandThread.h"

class xwMoveToAddressSpaceThread : public xwCommandThread
{
public:
	static constexpr const char* kTag = "MoveToAddressSpace";

	xwMoveToAddressSpaceThread(objectType inType, const std::vector<un32>& inIDs, un32 inAddressSpaceID,
	                           bool inForce);

	objectType getObjectType() const { return itsObjectType; }
	const std::vector<un32>& getObjectIDs() const { return itsObjectIDs; }
	un32 getAddressSpaceID() const { return getTagNumber(); }
	bool isForced() const { return itsForced; }

private:
	objectType itsObjectType;
	std::vector<un32> itsObjectIDs;
	bool itsForced;
};
