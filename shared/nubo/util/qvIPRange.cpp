/*
 * Tests a range for order and family, and writes it as a CIDR block where makeSubnetNumber finds
 * one.
 */
#include "util/qvIPRange.h"

#include "debug/qvInfoLog.h"

bool qvIPRange::isValid() const
{
	return to.isLegal() && from.isIPv4() == to.isIPv4() && from <= to;
}

std::string qvIPRange::toString() const
{
	qvAssert(isValid());
	std::string theText;
	if (qvIPv6::makeSubnetNumber(from, to, theText))
		return theText;
	return from.dottedFormat(true) + " - " + to.dottedFormat(true);
}
