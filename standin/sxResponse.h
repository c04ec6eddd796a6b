// The response objects of the stand-in. Each answers one registered request type through
// sxServer::serve; a type with a delay among its faults is answered on a thread of its own, so
// that the delay holds up only that request.
#pragma once

#include "netobjects/qvNetResConnect.h"
#include "netobjects/qvNetResponse.h"
#include "netobjects/qvThreadedNetResponse.h"
#include "sxRequest.h"

class sxPlainResponse : public qvNetResponse
{
public:
	explicit sxPlainResponse(const sxRequestType& inType) : itsType(inType) {}

	un16 getType() const override { return itsType.itsType; }
	std::string getTypeAsString() const override { return itsType.itsTypeName; }
	std::string getName() const override { return itsType.itsName; }
	bool needsAuthenticatedConnection() const override { return itsType.needsLogOn(); }
	void setNetObjectHandler(qvNetObjectHandler* inHandler) override;
	un16 doResponse(qvNetReader& inReader) override;

private:
	const sxRequestType& itsType;
};

class sxThreadedResponse : public qvThreadedNetResponse
{
public:
	explicit sxThreadedResponse(const sxRequestType& inType) : itsType(inType) {}

	un16 getType() const override { return itsType.itsType; }
	std::string getTypeAsString() const override { return itsType.itsTypeName; }
	std::string getName() const override { return itsType.itsName; }
	bool needsAuthenticatedConnection() const override { return itsType.needsLogOn(); }
	void setNetObjectHandler(qvNetObjectHandler* inHandler) override;
	un16 doThreadedResponse(qvNetReader& inReader) override;

private:
	const sxRequestType& itsType;
};

// Connect (2): the library's connect reply with the fixture's protocol version, build text and
// initial state.
class sxConnectResponse : public qvNetResConnect
{
public:
	sxConnectResponse(const sxRequestType& inType, const sxServerSettings& inSettings);

	un16 getType() const override { return itsType.itsType; }
	std::string getTypeAsString() const override { return itsType.itsTypeName; }
	std::string getName() const override { return itsType.itsName; }
	void setNetObjectHandler(qvNetObjectHandler* inHandler) override;
	un16 doResponse(qvNetReader& inReader) override;

	// The request's one byte read and the description written.
	static un16 answer(sxRequest& ioRequest);

private:
	const sxRequestType& itsType;
};
