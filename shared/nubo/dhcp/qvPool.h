// An address pool of a scope: its first and last address and three texts carried unchanged.
#pragma once

#include <string>

#include "util/qvIPv6.h"

class qvNetWriter;
class qvNetReader;

class qvPool
{
public:
	qvIPv6 fromAddress;
	qvIPv6 toAddress;
	std::string text1;
	std::string text2;
	std::string text3;
};

qvNetWriter& operator<<(qvNetWriter& ioWriter, const qvPool& inPool);
qvNetReader& operator>>(qvNetReader& ioReader, qvPool& outPool);

// The older wire form: the two addresses and only the first two texts; the third is not sent, and
// the reader leaves it empty.
qvNetWriter& writeOlderForm(qvNetWriter& ioWriter, const qvPool& inPool);
qvNetReader& readOlderForm(qvNetReader& ioReader, qvPool& outPool);
