/*
 * Sends a request with a payload given as raw bytes, keeps the whole reply as bytes, and turns a
 * thrown qvException into a returned code.
 */
#include "support/qvRawRequest.h"

#include "messages/qvException.h"

namespace qvtest
{
RawRequest::RawRequest(un16 inType, const std::string& inPayload) : itsType(inType)
{
	itsWriter.putData(inPayload.data(), static_cast<un32>(inPayload.size()));
}

un16 RawRequest::doResponse(qvNetReader& inReader)
{
	// Sized to all unread bytes, so the reply replaces an earlier one whole.
	itsReply.assign(inReader.remaining(), '\0');
	if (!itsReply.empty())
		inReader.getData(itsReply.data(), static_cast<un32>(itsReply.size()));
	return 0;
}

// outText is written only on failure; after a success it keeps its old text.
un16 runRequest(qvNetObjectHandler& inHandler, qvNetRequest& ioRequest, std::string* outText)
{
	try
	{
		inHandler.runAndWait(&ioRequest);
		return 0;
	}
	catch (const qvException& theException)
	{
		if (outText)
			*outText = theException.what();
		return theException.code();
	}
}

void HandlerDeleter::operator()(qvNetObjectHandler* inHandler) const
{
	qvNetObjectHandler::stopHandler(inHandler);
	delete inHandler;
}
}
