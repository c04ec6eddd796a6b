/*
 * Sends a list of addresses and turns the reply into one delegate call per row.
 */
#include "netrequests/vuzNReqPing.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqPing::vuzNReqPing(const std::vector<qvIPv6>& inAddresses, responseDelegate* inDelegate) : itsDelegate(inDelegate)
{
	vuzWriteList(itsWriter, inAddresses);
}

un16 vuzNReqPing::doResponse(qvNetReader& inReader)
{
	vuzReadToEnd(inReader, [&] {
		const qvIPv6 theAddress = inReader.getIPv6();
		const bool theReached = inReader.getBool();
		// Three numbers of the server's that the client does not use.
		inReader.getUn32();
		// These reads must stay: they move the reader on to the next row's address, even without a
		// delegate.
		inReader.getUn16();
		inReader.getUn16();
		if (itsDelegate)
			itsDelegate->addPingReply(theAddress, theReached);
	});
	vuzAssertEndOfReply(inReader);
	return 0;
}
