#include "handlers/sxDNSServerHandlers.h"

#include <algorithm>

#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetWriter.h"
#include "sxWire.h"

namespace
{
// The name of a managed DNS server, or empty.
std::string serverName(const sxDataSet& inData, un32 inId)
{
	for (const sxManagedServer& theServer : inData.itsDNSServers)
		if (theServer.itsId == inId)
			return theServer.itsName;
	return std::string();
}

// ServerStat (0x4011). Payload: server ID. Reply: the server's statistics as a property set
// (none for an unknown server).
un16 serverStatistics(sxRequest& ioRequest)
{
	const un32 theId = ioRequest.itsReader.getUn32();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	const sxDNSContent* const theServer = ioRequest.itsData.findDNSContent(theId);
	sxWire::putProperties(ioRequest.itsWriter, theServer ? theServer->itsStatistics : sxTextPairs());
	return 0;
}

// GetServerOptions (0x4012). Payload: server ID. Reply: the options flag, the options as a
// property set (false and none for an unknown server).
un16 getServerOptions(sxRequest& ioRequest)
{
	const un32 theId = ioRequest.itsReader.getUn32();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	const sxDNSContent* const theServer = ioRequest.itsData.findDNSContent(theId);
	sxWire::putFlag(ioRequest.itsWriter, theServer && theServer->itsOptionsFlag);
	sxWire::putProperties(ioRequest.itsWriter, theServer ? theServer->itsOptions : sxTextPairs());
	return 0;
}

// SetServerOptions (0x4013). Payload: server ID, flag (u8), save comment, the options, which
// replace the server's. Reply: whether the server could not be reloaded afterwards (the server's
// "reloadFails"; false for an unknown server, whose options nobody saved).
un16 setServerOptions(sxRequest& ioRequest)
{
	qvNetReader& theReader = ioRequest.itsReader;
	const un32 theId = theReader.getUn32();
	theReader.getUn8();
	const std::string theComment = theReader.getConstStrPtr();
	sxTextPairs theOptions = sxWire::getProperties(theReader);
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	sxDNSContent* const theServer = ioRequest.itsData.findDNSContent(theId);
	if (theServer)
	{
		theServer->itsOptions = std::move(theOptions);
		sxWire::addHistory(ioRequest, serverName(ioRequest.itsData, theId), theId, kObjectTypeDNSServer, theComment,
		                   "server options");
	}
	sxWire::putFlag(ioRequest.itsWriter, theServer && theServer->itsReloadFails);
	return 0;
}

// GetServerLog (0x4014). Payload: server ID, offset (i32), the largest page wanted (u32). Reply:
// the offset after the page (i32), whether the page ends at a line end or is empty (u8), the
// page (blob). A page holds the log's bytes from the offset on, at most as many as asked and as
// the fixture's page size allows; an offset below 0 counts from 0, one beyond the end gives an
// empty page at the end. The offset asked for is journalled.
un16 getServerLog(sxRequest& ioRequest)
{
	qvNetReader& theReader = ioRequest.itsReader;
	const un32 theId = theReader.getUn32();
	const int32 theOffset = theReader.getInt32();
	un32 theSize = theReader.getUn32();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	ioRequest.itsNote = "offset=" + std::to_string(theOffset);
	const sxDNSContent* const theServer = ioRequest.itsData.findDNSContent(theId);
	const std::string theNone;
	const std::string& theLog = theServer ? theServer->itsLog : theNone;
	if (theServer && theServer->itsLogPageSize != 0)
		theSize = std::min(theSize, theServer->itsLogPageSize);
	const size_t theStart = std::min(static_cast<size_t>(std::max<int32>(theOffset, 0)), theLog.size());
	const std::string thePage = theLog.substr(theStart, theSize);
	ioRequest.itsWriter.putInt32(static_cast<int32>(theStart + thePage.size()));
	sxWire::putFlag(ioRequest.itsWriter, thePage.empty() || thePage.back() == '\n');
	ioRequest.itsWriter.putUn32(static_cast<un32>(thePage.size()));
	ioRequest.itsWriter.putData(thePage.data(), static_cast<un32>(thePage.size()));
	return 0;
}

// ClearServerLog (0x4015). Payload: server ID, save comment. Empties the server's log. No reply
// body.
un16 clearServerLog(sxRequest& ioRequest)
{
	const un32 theId = ioRequest.itsReader.getUn32();
	const std::string theComment = ioRequest.itsReader.getConstStrPtr();
	if (const un16 theEnd = ioRequest.end())
		return theEnd;
	if (sxDNSContent* const theServer = ioRequest.itsData.findDNSContent(theId))
	{
		theServer->itsLog.clear();
		sxWire::addHistory(ioRequest, serverName(ioRequest.itsData, theId), theId, kObjectTypeDNSServer, theComment,
		                   "clear log");
	}
	return 0;
}

// ServerReload (0x4016). Payload: server ID, flag (u8). No reply body.
un16 serverReload(sxRequest& ioRequest)
{
	ioRequest.itsReader.getUn32();
	ioRequest.itsReader.getUn8();
	return ioRequest.end();
}
}

namespace sxDNSServerHandlers
{
const std::vector<sxRequestType>& types()
{
	static const std::vector<sxRequestType> sTypes{
	    {0x4011, "zxNOT_ServerStat", "ServerStat", sxAccess::reads, &serverStatistics},
	    {0x4012, "zxNOT_GetServerOptions", "GetServerOptions", sxAccess::reads, &getServerOptions},
	    {0x4013, "zxNOT_SetServerOptions", "SetServerOptions", sxAccess::changes, &setServerOptions},
	    {0x4014, "zxNOT_GetServerLog", "GetServerLog", sxAccess::reads, &getServerLog},
	    {0x4015, "zxNOT_ClearServerLog", "ClearServerLog", sxAccess::changes, &clearServerLog},
	    {0x4016, "zxNOT_ServerReload", "ServerReload", sxAccess::reads, &serverReload},
	};
	return sTypes;
}
}
