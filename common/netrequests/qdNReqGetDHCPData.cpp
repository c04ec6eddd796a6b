/*
 * Rebuilds the caller's server and scope vectors from a single reply. doResponse hands on the
 * custom-field definitions first, then calls readServer once per server entry. An entry holds the
 * server record, eight flags, the custom-field values and the scopes of that server. The scopes of
 * all servers end up in one flat vector, in reply order.
 */
#include "netrequests/qdNReqGetDHCPData.h"

#include "datastruct/qvObjReference.h"
#include "engine/xwConfiguration.h"
#include "netrequests/qdNetRequest.h"
#include "netrequests/qdScopeConversion.h"
#include "voskdns/vuzNetTypes.h"

namespace
{
// A server entry at its smallest: the server record with empty texts (61 bytes), its eight access
// flags and two empty counts.
constexpr un32 kMinServerInfoBytes = 61;
// 61 + 8 + 4 + 4 = 77 bytes, handed to vuzReadListCount as the least size of one entry.
constexpr un32 kMinServerEntryBytes = kMinServerInfoBytes + 8 + 4 + 4;

bool getFlag(qvNetReader& ioReader)
{
	return ioReader.getUn8() != 0;
}
}

qdNReqGetDHCPData::qdNReqGetDHCPData(std::vector<xwDHCPServer>& outServers, std::vector<xwScope>& outScopes)
    : itsServers(outServers), itsScopes(outScopes)
{
}

un16 qdNReqGetDHCPData::doResponse(qvNetReader& inReader)
{
	itsServers.clear();
	itsScopes.clear();
	std::vector<vuzCustomField> theDefinitions;
	vuzReadList(inReader, theDefinitions);
	gConfig.setCustomFieldDefinition(objectType_dhcpServer, theDefinitions);
	const un32 theServers = vuzReadListCount(inReader, kMinServerEntryBytes);
	itsServers.reserve(theServers);
	for (un32 i = 0; i < theServers; ++i)
		readServer(inReader);
	qdAssertEndOfReply(inReader);
	return 0;
}

void qdNReqGetDHCPData::readServer(qvNetReader& inReader)
{
	vuzDHCPServerInfo theInfo;
	inReader >> theInfo;
	// Each flag is read in a statement of its own. C++ does not fix the order in which function
	// arguments are evaluated, so reading them inside the emplace_back call could mix them up.
	const bool theFlag1 = getFlag(inReader);
	const bool theFlag2 = getFlag(inReader);
	const bool theFlag3 = getFlag(inReader);
	const bool canReadOptions = getFlag(inReader);
	const bool canWriteOptions = getFlag(inReader);
	const bool canReadClassData = getFlag(inReader);
	const bool canWriteClassData = getFlag(inReader);
	const bool theFlag8 = getFlag(inReader);
	itsServers.emplace_back(theInfo, theFlag1, theFlag2, theFlag3, canReadOptions, canWriteOptions, canReadClassData,
	                        canWriteClassData, theFlag8);
	// Write access implies read access: of the four combinations, only write without read makes
	// the condition false.
	qdCheck(!canWriteOptions || canReadOptions, "!canWriteOptions || canReadOptions");
	qdCheck(!canWriteClassData || canReadClassData, "!canWriteClassData || canReadClassData");
	std::vector<vuzCustomFieldValue> theValues;
	vuzReadList(inReader, theValues);
	itsServers.back().setCustomFields(theValues);

	const un32 theCount = vuzReadListCount(inReader, qdMinScopeEntryBytes());
	// Scopes go behind those of earlier servers: with 5 already there and a count of 3, the new
	// ones fill indexes 5 to 7.
	const size_t n = itsScopes.size();
	itsScopes.resize(n + theCount);
	for (un32 i = 0; i < theCount; ++i)
	{
		qdReadScopeEntry(inReader, itsScopes[n + i]);
		qdCheck(!itsScopes[n + i].canWriteOptions || itsScopes[n + i].canReadOptions,
		        "!rep_scopes[n+i].canWriteOptions || rep_scopes[n+i].canReadOptions");
	}
}
