// A request of any type built from the library's classes alone: it sends the given payload
// bytes and keeps the reply's bytes, so that a test compares both with bytes it wrote by hand.
#pragma once

#include <memory>
#include <string>

#include "netobjects/qvNetObjectHandler.h"
#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetRequest.h"

namespace qvtest
{
class RawRequest : public qvNetRequest
{
public:
	RawRequest(un16 inType, const std::string& inPayload);
	un16 getType() const override { return itsType; }
	std::string getName() const override { return "Raw"; }
	un16 doResponse(qvNetReader& inReader) override;

	std::string itsReply;

private:
	un16 itsType;
};

// Runs the request; 0 or the failure's code, with its text in outText.
un16 runRequest(qvNetObjectHandler& inHandler, qvNetRequest& ioRequest, std::string* outText = nullptr);

// Stops and deletes a client handler.
struct HandlerDeleter
{
	void operator()(qvNetObjectHandler* inHandler) const;
};
typedef std::unique_ptr<qvNetObjectHandler, HandlerDeleter> HandlerPtr;
}
