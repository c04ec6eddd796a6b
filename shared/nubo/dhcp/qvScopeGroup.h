// A group of scopes as the DHCP server reports it.
#pragma once

#include <string>

#include "qvTypes.h"
#include "util/qvIPv6.h"

class qvNetWriter;
class qvNetReader;

class qvScopeGroup
{
public:
	un32 groupID = 0;
	qvIPv6 fromAddress;
	qvIPv6 toAddress;
	un32 serverID = 0;
	std::string name;
	un32 groupType = 0;
	std::string description;
};

// u32, address, address, u32, text, u32, text.
qvNetWriter& operator<<(qvNetWriter& ioWriter, const qvScopeGroup& inGroup);
qvNetReader& operator>>(qvNetReader& ioReader, qvScopeGroup& outGroup);
