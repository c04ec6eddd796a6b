/*
 * Builds the move command and hands it to the base class, which does the running.
 */
#include "threads/xwMoveToAddressSpaceThread.h"

#include "controllers/xwObjectXMLCommands.h"
#include "netobjects/qvNetRequestXMLCommand.h"

// The address space ID is also the tag number, from which getAddressSpaceID() reads it.
xwMoveToAddressSpaceThread::xwMoveToAddressSpaceThread(objectType inType, const std::vector<un32>& inIDs,
                                                       un32 inAddressSpaceID, bool inForce)
    : xwCommandThread(xwObjectXMLCommands::moveToAddressSpace(inType, inIDs, inAddressSpaceID, inForce), true, true,
                      kTag, inAddressSpaceID),
      itsObjectType(inType),
      itsObjectIDs(inIDs),
      itsForced(inForce)
{
}
