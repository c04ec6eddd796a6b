// The zone names of the command line: the current zone that "-" stands for, and the lookups every
// zone command makes of its zone argument.
#include "skins/xwApplicationSkin.h"

#include "engine/xwZone.h"
#include "messages/qvMessage.h"
#include "skins/xwManagerWindowSkin.h"
#include "util/qvMessageReporter.h"

namespace
{
// Every zone or server name typed by the user is looked up with its trailing dot.
void addTrailingDotIfNeeded(std::string& ioName)
{
	if (!ioName.empty() && ioName.back() != '.')
		ioName += '.';
}
}

xwZone* xwApplicationSkin::getZone(std::string inName, bool inMastersOnly, bool inReport)
{
	if (inName == "-")
	{
		if (itsCurrentZoneName.empty())
		{
			if (inReport)
				qvMessageReporter::reportMessage(qvMessage("No zone has been selected."));
			return nullptr;
		}
		inName = itsCurrentZoneName;
	}
	if (inName.empty())
	{
		if (inReport)
			qvMessageReporter::reportMessage(qvMessage("Command missing an argument."));
		return nullptr;
	}
	addTrailingDotIfNeeded(inName);
	xwZone* const theZone = itsManagerWinSkin ? itsManagerWinSkin->findZoneByUniqueName(inName, inMastersOnly) : nullptr;
	if (!theZone && inReport)
		qvMessageReporter::reportMessage(inMastersOnly ? qvMessage("Master zone \"$z\" not found.", 'z', inName)
		                                               : qvMessage("The zone \"$z\" does not exist.", 'z', inName));
	return theZone;
}
