/*
 * Keeps the credentials as members until the request is about to be written, and writes them only
 * if the connection is encrypting. The handler must be attached by then, because the encryption
 * state and two connection values come from it. The destructor wipes the stored password and the
 * writer, and doResponse stores the result through references that must outlive the request.
 */
#include "netrequests/vuzNReqLogin.h"

#include <cstring>

#include "messages/qvException.h"
#include "net/qvSecureTCPEndpoint.h"
#include "netobjects/qvNetObjectHandler.h"
#include "netrequests/vuzNetRequest.h"

namespace
{
constexpr const char* kNotEncryptedText =
    "The server did not agree to encrypt the connection. The password is sent only over an encrypted "
    "connection.";

void wipe(std::string& ioText)
{
	// The characters are overwritten first, because clear() alone resets the length and can leave
	// them in the buffer.
	if (!ioText.empty())
		std::memset(ioText.data(), 0, ioText.size());
	ioText.clear();
}
}

vuzNReqLogin::vuzNReqLogin(const std::string& inUserName, const std::string& inPassword, vuzClientType inClientType,
                           bool inSingleSignOn, std::string& outReplyText, bool& outReplyFlag)
    : itsUserName(inUserName), itsPassword(inPassword), itsClientType(inClientType), itsSingleSignOn(inSingleSignOn),
      itsReplyText(outReplyText), itsReplyFlag(outReplyFlag)
{
}

vuzNReqLogin::~vuzNReqLogin()
{
	wipe(itsPassword);
	vuzWipeWriter(itsWriter);
}

bool vuzNReqLogin::isEncrypted(const qvNetObjectHandler* inHandler)
{
	if (!inHandler)
		return false;
	// The cast gives null for a null endpoint and for one of another type, so both count as not
	// encrypted.
	const auto* const theEndpoint = dynamic_cast<const qvSecureTCPEndpoint*>(inHandler->getNetEndpoint());
	return theEndpoint && theEndpoint->isCrypting();
}

void vuzNReqLogin::prepareForWrite()
{
	vuzWipeWriter(itsWriter);
	qvNetObjectHandler* const theHandler = getNetObjectHandler();
	if (!isEncrypted(theHandler))
	{
		setErrorMessage(kNotEncryptedError, kNotEncryptedText);
		// The message is copied before the state changes, so the throw does not depend on what
		// ending the request does to it.
		const qvErrorMessage theError = getErrorMessage();
		// The request ends here, so that nobody waits for it; it was never queued.
		setCurrentState(state_error);
		throw qvException(theError);
	}
	itsWriter.putString(itsUserName);
	itsWriter.putString(itsPassword);
	itsWriter.putUn32(itsClientType);
	itsWriter.putUn32(theHandler->getHelloValue());
	itsWriter.putUn32(theHandler->getTimeoutValue());
	itsWriter.putUn8(itsSingleSignOn ? 1 : 0);
	// The base class step comes last, when the payload is complete.
	qvNetObject::prepareForWrite();
}

un16 vuzNReqLogin::doResponse(qvNetReader& inReader)
{
	itsReplyText = inReader.getConstStrPtr();
	itsReplyFlag = inReader.getBool();
	vuzAssertEndOfReply(inReader);
	return 0;
}
