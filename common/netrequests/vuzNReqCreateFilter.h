// Saves a filter, given in its text form; the new filter's ID is kept here.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

class vuzNReqCreateFilter : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x2096;

	explicit vuzNReqCreateFilter(const std::string& inFilterText);
	un16 doResponse(qvNetReader& inReader) override;
	un32 getNewFilterID() const { return itsNewFilterID; }
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_CreateFilter"; }
	std::string getName() const override { return "CreateFilter"; }

private:
	un32 itsNewFilterID = kNoObjectID;
};
