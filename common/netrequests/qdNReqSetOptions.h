// Stores DHCP option values of servers, scopes or reservations (by object type), with the map of
// u32 pairs and the definitions that came with them and a second value map for the central server.
#pragma once

#include <string>

#include "datastruct/qvObjReference.h"
#include "netobjects/qvNetRequest.h"
#include "netrequests/qdNetRequest.h"

class qdNReqSetOptions : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x605A;

	qdNReqSetOptions(objectType inObjectType, const qdNumberMap& inNumbers, const qvFieldDefList& inDefs,
	                 const qdFieldValueMap& inValues, const qdFieldValueMap& inSecondValues,
	                 const std::string& inSaveComment, const std::string& inText);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "qdNOT_SetOptions"; }
	std::string getName() const override { return "SetOptions"; }
};
