// CrashDump (type 14): asks the peer for its last crash dump. This system never has one to give:
// every crash-dump request it serves is answered with error 771.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"
#include "netobjects/qvNetResponse.h"
#include "util/qvDateTime.h"

class qvNetReqCrashDump : public qvNetRequest
{
public:
	// The reply's text and date-time go into the creator's variables.
	qvNetReqCrashDump(std::string& outText, qvDateTime& outDateTime) : itsText(outText), itsDateTime(outDateTime) {}

	un16 getType() const override { return qvNetObjectType::kCrashDump; }
	std::string getTypeAsString() const override { return "qvNOT_CrashDump"; }
	std::string getName() const override { return "CrashDump"; }
	un16 doResponse(qvNetReader& inReader) override;

private:
	std::string& itsText;
	qvDateTime& itsDateTime;
};

class qvNetResCrashDump : public qvNetResponse
{
public:
	static constexpr un16 qvNetResCrashDump_type = qvNetObjectType::kCrashDump;
	// The factory entry of the type.
	static qvNetResponse* Make_qvNetResCrashDump(un16 inType) { return new qvNetResCrashDump; }

	un16 getType() const override { return qvNetObjectType::kCrashDump; }
	std::string getTypeAsString() const override { return "qvNOT_CrashDump"; }
	std::string getName() const override { return "CrashDump"; }
	un16 doResponse(qvNetReader& inReader) override;
};
