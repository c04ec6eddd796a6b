// Pings addresses through the central server. Each row of the reply goes to the delegate as soon as
// it is read, on the thread that reads the reply.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"
#include "util/qvIPv6.h"

class vuzNReqPing : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x2071;

	// The receiver of ping rows; it hands them over to its own thread.
	class responseDelegate
	{
	public:
		virtual ~responseDelegate() = default;
		virtual void addPingReply(const qvIPv6& inAddress, bool inReached) = 0;
	};

	vuzNReqPing(const std::vector<qvIPv6>& inAddresses, responseDelegate* inDelegate);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_Ping"; }
	std::string getName() const override { return "Ping"; }

private:
	responseDelegate* itsDelegate;
};
