#include "yqTestPeer.h"

#include "messages/qvException.h"
#include "net/qvServerKeyStore.h"
#include "netobjects/qvDynamicNetWriter.h"
#include "netobjects/qvNetObjectHandler.h"
#include "netobjects/qvNetReader.h"
#include "util/qvIPv6.h"

yqTestRequest::yqTestRequest(un16 inType, const std::vector<un8>& inBody) : itsType(inType)
{
	itsWriter.putData(inBody.data(), static_cast<un32>(inBody.size()));
}

un16 yqTestRequest::doResponse(qvNetReader& inReader)
{
	const un8* const theBytes = static_cast<const un8*>(inReader.getCurrentPosition());
	itsReply.assign(theBytes, theBytes + inReader.remaining());
	inReader.getData(nullptr, inReader.remaining());
	return 0;
}

yqTestPeer::yqTestPeer(un16 inPort, bool inCompress)
{
	// Every daemon started by a test has a key of its own.
	qvServerKeyStore::defaultStore().forget(qvServerKeyStore::serverName("127.0.0.1", inPort));
	itsHandler = qvNetObjectHandler::connectToServer(std::string(), qvIPv6("127.0.0.1"), inPort, "updater", nullptr, 0,
	                                                 nullptr, itsInfo, inCompress);
	// The daemon answers an upload only once it has received, unpacked, verified and stored the whole
	// package, and says nothing meanwhile: like the central server, the peer waits longer than the
	// connection's default receive time-out of 15 s for that answer (on a loaded machine, or in a
	// sanitized build, a package near the size limit takes longer than that).
	if (itsHandler)
		itsHandler->setTimeoutValue(kReceiveTimeout);
}

yqTestPeer::~yqTestPeer()
{
	if (itsHandler)
	{
		qvNetObjectHandler::stopHandler(itsHandler);
		delete itsHandler;
	}
}

un16 yqTestPeer::send(qvNetRequest& ioRequest, std::string* outMessage, un32 inTimeoutMs)
{
	try
	{
		ioRequest.execute(itsHandler);
	}
	catch (const qvException& theException)
	{
		// The connection ended before the request could go (the daemon went away): its code, as
		// for a request that the end of the connection fails (peers also run on threads of their own).
		if (outMessage)
			*outMessage = theException.what();
		return theException.code();
	}
	if (!ioRequest.waitFor(inTimeoutMs))
	{
		ioRequest.cancel();
		ioRequest.waitFor(10000);
		if (outMessage)
			*outMessage = "no answer in time";
		return 0xFFFF;
	}
	if (outMessage)
		*outMessage = ioRequest.getErrorMessage().buildMessage();
	return ioRequest.getErrorCode();
}

un16 yqTestPeer::request(un16 inType, const std::vector<un8>& inBody, std::vector<un8>* outReply,
                         std::string* outMessage, un32 inTimeoutMs)
{
	yqTestRequest theRequest(inType, inBody);
	const un16 theCode = send(theRequest, outMessage, inTimeoutMs);
	if (outReply)
		*outReply = theRequest.itsReply;
	return theCode;
}

un16 yqTestPeer::login(const std::string& inFingerPrint, std::string* outMessage, const std::string& inUserName,
                       un32 inHello, un32 inTimeout)
{
	qvDynamicNetWriter theBody(256);
	theBody.putString(inUserName);
	theBody.putString("password");
	theBody.putString(inFingerPrint);
	theBody.putUn32(inHello);
	theBody.putUn32(inTimeout);
	return request(1, std::vector<un8>(theBody.getBuffer(), theBody.getBuffer() + theBody.count()), nullptr,
	               outMessage);
}

int yqTestPeer::packageState(const std::string& inSignature)
{
	std::vector<un8> theBody(inSignature.begin(), inSignature.end());
	theBody.push_back(0);
	std::vector<un8> theReply;
	if (request(0x8013, theBody, &theReply) != 0 || theReply.size() != 1)
		return -1;
	return theReply[0];
}
