// Creates a scope instance. The request keeps its own copy of the scope; after the reply the copy
// holds the created scope's IDs, server and texts, while its pool counts and access flags stay
// those of the given scope. The central server's list of u32 values comes with it.
#pragma once

#include <string>
#include <vector>

#include "engine/xwScope.h"
#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

class qdNReqCreateScope : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x604D;

	qdNReqCreateScope(const xwScope& inScope, un32 inServerID, const std::vector<vuzCustomFieldValue>& inValues,
	                  const std::string& inSaveComment);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "qdNOT_CreateScope"; }
	std::string getName() const override { return "CreateScope"; }

	const xwScope& getScope() const { return itsScope; }
	const std::vector<un32>& getValues() const { return itsValues; }

private:
	xwScope itsScope;
	std::vector<un32> itsValues;
};
