// Asks whether a newer version exists. The answer stays in the request: a flag, three texts and,
// when the reply carries it, a number (0 otherwise).
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"

class vuzNReqUpdateQuery : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x85;

	// The flag travels before the number.
	vuzNReqUpdateQuery(const std::string& inText, int inNumber, bool inFlag);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_UpdateQuery"; }
	std::string getName() const override { return "UpdateQuery"; }

	bool getFlag() const { return itsFlag; }
	const std::string& getText(unsigned inIndex) const { return itsTexts[inIndex < 3 ? inIndex : 0]; }
	int32 getNumber() const { return itsNumber; }

private:
	bool itsFlag = false;
	std::string itsTexts[3];
	int32 itsNumber = 0;
};
