// Property sets as request or reply bodies: whatever the object's writer holds, the pair count
// (u32), then the pairs as key and value texts; each packet ends at a pair boundary. The property
// sets are not owned.
#pragma once

#include "netobjects/qvNetRequest.h"
#include "netobjects/qvNetResponse.h"

class qvProperties;

namespace qvNetPropertiesBody
{
// The refusal of a pair that does not fit into a packet of its own.
constexpr un16 kPairTooLargeCode = 261;
constexpr const char* kPairTooLargeText = "The property \"$k\" is too large to be sent.";
}

// A request whose body is a property set.
class qvNetReqPropertiesToNet : public qvNetRequest
{
public:
	un32 copyToNet(un8* outDestination, un32 inRoom, un16& outError, bool& outLast) override;
	void setProperties(qvProperties* inProperties) { itsProperties = inProperties; }

protected:
	qvProperties* itsProperties = nullptr;
	un32 itsIndex = 0;
	un32 itsCount = 0;
};

// A request whose reply body is read into a property set.
class qvNetReqNetToProperties : public qvNetRequest
{
public:
	un16 copyFromNet(const un8* inData, un32 inLength, bool inLast) override;
	void setProperties(qvProperties* inProperties) { itsProperties = inProperties; }
	un32 getAnnouncedCount() const { return itsCount; }
	un32 getReceivedCount() const { return itsIndex; }

protected:
	qvProperties* itsProperties = nullptr;
	un32 itsIndex = 0;
	un32 itsCount = 0;
};

// A response whose reply body is a property set.
class qvNetResPropertiesToNet : public qvNetResponse
{
public:
	un32 copyToNet(un8* outDestination, un32 inRoom, un16& outError, bool& outLast) override;
	void setProperties(qvProperties* inProperties) { itsProperties = inProperties; }

protected:
	qvProperties* itsProperties = nullptr;
	un32 itsIndex = 0;
	un32 itsCount = 0;
	bool itsStarted = false;
};

// A response whose request body is read into a property set; the reply is empty.
class qvNetResNetToProperties : public qvNetResponse
{
public:
	un16 copyFromNet(const un8* inData, un32 inLength, bool inLast) override;
	void setProperties(qvProperties* inProperties) { itsProperties = inProperties; }
	un32 getAnnouncedCount() const { return itsCount; }
	un32 getReceivedCount() const { return itsIndex; }

protected:
	qvProperties* itsProperties = nullptr;
	un32 itsIndex = 0;
	un32 itsCount = 0;
};
