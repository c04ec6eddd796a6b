// The IP range a command names by its addresses, looked up among the cached ranges.
#include "skins/xwApplicationSkin.h"

#include "engine/xwConfiguration.h"
#include "engine/xwIPAMRange.h"
#include "messages/qvException.h"
#include "util/qvStringParser.h"
#include "xwCmdlineParser.h"

xwIPAMRange xwApplicationSkin::getIPAMRange(const std::string& inText)
{
	qvIPv6 theFirst;
	qvIPv6 theLast;
	if (!qvStringParser::parseIPRange(inText, theFirst, theLast))
		throw qvException(xwCmdlineParser::kArgumentError, xwCmdlineParser::kIllegalAddressText, 'i', inText);
	xwIPAMRange theRange(0);
	if (!gConfig.getRangeByTitle(inText, theRange))
		throw qvException(16403, "The range could not be found.");
	return theRange;
}
