/*
 * Fills the request's payload once, at construction: the text first, then the connection
 * information obtained from qvNetResConnect.
 */
#include "netobjects/yixNReqAddReverseConnection.h"

#include "netobjects/qvConnectionInfo.h"
#include "netobjects/qvNetResConnect.h"

yixNReqAddReverseConnection::yixNReqAddReverseConnection(const std::string& inText)
{
	itsWriter.clear();
	itsWriter.putString(inText);
	qvConnectionInfo theInfo;
	qvNetResConnect::getConnectionInfo(theInfo);
	theInfo.write(itsWriter);
}
