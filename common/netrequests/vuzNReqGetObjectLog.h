// Reads the change history of an object (or of every object of a type), filtered by user, time
// span and data, at most the entry limit. The payload is written when the request is queued, so
// that the filters set after construction are sent.
#pragma once

#include <list>
#include <string>

#include "datastruct/qvObjReference.h"
#include "netobjects/qvNetRequest.h"
#include "netrequests/xwObjectLogEntry.h"

class vuzNReqGetObjectLog : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x208B;

	vuzNReqGetObjectLog() = default;

	// inObjectID 0xFFFFFFFF: every object of the type.
	void getObjectLog(un32 inObjectID, objectType inObjectType, std::list<xwObjectLogEntry>* outObjectLog);
	void addFilterByUserName(const std::string& inUserName) { itsUserName = inUserName; }
	void addFilterByStartDate(const qvDateTime& inStart) { itsStart = inStart; }
	void addFilterByEndDate(const qvDateTime& inEnd) { itsEnd = inEnd; }
	void addFilterByData(const std::string& inData) { itsData = inData; }

	void prepareForWrite() override;
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_GetObjectLog"; }
	std::string getName() const override { return "GetObjectLog"; }

	// The most entries wanted; set by the caller.
	un32 itsLimit = 0xFFFFFFFF;

private:
	un32 itsObjectID = 0xFFFFFFFF;
	objectType itsObjectType = objectType_unknown;
	std::string itsUserName;
	qvDateTime itsStart;
	qvDateTime itsEnd;
	std::string itsData;
	std::list<xwObjectLogEntry>* itsObjectLog = nullptr;
};
