/*
 * Puts the message text into the payload as one string.
 */
#include "netrequests/vuzNReqSendMessage.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqSendMessage::vuzNReqSendMessage(const std::string& inText)
{
	itsWriter.putString(inText);
}
