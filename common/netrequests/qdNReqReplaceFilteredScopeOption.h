// Replaces a filtered scope option; the reply's u32 is kept.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"

// Request whose payload is complete once the constructor returns. doResponse fills the result
// later, so getResult gives 0 until a reply has been read, and a 0 sent by the server looks the
// same.
class qdNReqReplaceFilteredScopeOption : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x605C;

	qdNReqReplaceFilteredScopeOption(un32 inValue1, un32 inValue2, const std::string& inText1,
	                                 const std::string& inText2, un8 inFlag, const std::string& inText3);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "qdNOT_ReplaceFilteredScopeOption"; }
	std::string getName() const override { return "ReplaceFilteredScopeOption"; }

	un32 getResult() const { return itsResult; }

private:
	un32 itsResult = 0;
};
