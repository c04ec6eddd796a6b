// One scope instance as the client keeps it: one scope on one DHCP server, with the pool counts and
// the user's rights on it. A plain value; the cache hands out copies.
#pragma once

#include <string>

#include "qvTypes.h"
#include "util/qvIPAddress.h"
#include "util/qvIPv6.h"

struct xwScope
{
	un32 scopeInstanceID = 0xFFFFFFFF;
	un32 ipRangeID = 0xFFFFFFFF;
	un32 dhcpServerID = 0xFFFFFFFF;
	qvIPv6 dhcpServerAddress;
	// The scope's network address and its second address (the mask or the last address, as the
	// server gives it).
	qvIPAddress fromAddress;
	qvIPAddress toAddress;
	std::string name;
	std::string description;
	// Nonzero: the scope is active.
	un32 enabled = 0;
	std::string superscope;
	// Addresses in the scope's pools, and how many of them are free.
	un32 poolSize = 0;
	un32 freePoolAddresses = 0;
	// The user's rights on the scope, in the order the central server sends them.
	bool accessFlag1 = false;
	bool canReadOptions = false;
	bool canWriteOptions = false;
	bool accessFlag4 = false;
	bool accessFlag5 = false;
	bool accessFlag6 = false;
	bool accessFlag7 = false;
	bool accessFlag8 = false;
	bool accessFlag9 = false;
};
