/*
 * Serves two requests by decoding them, handing the work to the current package manager and
 * encoding the outcome. A backup turns one flag into one voskAdvancedValue; a restore takes a
 * counted list and answers with an empty body. Both read their whole request before logRequest,
 * which asserts that nothing is left over.
 */
#include "common/netobjects/yqNetResConfigBackup.h"

#include <vector>

#include "common/voskAdvancedValue.h"
#include "common/yqPackageManager.h"
#include "debug/qvInfoLog.h"
#include "messages/qvException.h"
#include "messages/qvMessage.h"

namespace
{
yqPackageManager& packageManager()
{
	yqPackageManager* const theManager = yqPackageManager::getCurrent();
	if (!theManager)
		throw qvException(261, "The updater's server object is not running.");
	return *theManager;
}

void logRequest(const qvNetObject& inObject, qvNetReader& inReader)
{
	if (qvInfoLog::wants(4))
		qvInfoLog::slog(4, "%s: %s", inObject.getName().c_str(),
		                qvMessage("Request from [$d].", 'd', inObject.getConnectionDescription()).buildMessage().c_str());
	qvAssert(inReader.good() && (inReader.count() == inReader.size()));
}
}

un16 yqNResConfigBackup::doThreadedResponse(qvNetReader& inReader)
{
	const bool theFull = inReader.getBool();
	logRequest(*this, inReader);
	voskAdvancedValue theValue;
	// Gives date and time a defined start, whatever getServerBackup fills in.
	theValue.itsDate = qvDate(0u);
	theValue.itsTime = qvTime(0u);
	packageManager().getServerBackup(theFull, theValue);
	itsWriter.clear();
	itsWriter << theValue;
	return 0;
}

un16 yqNResConfigRestore::doThreadedResponse(qvNetReader& inReader)
{
	const un32 theCount = inReader.getUn32();
	std::vector<voskAdvancedValue> theValues;
	for (un32 i = 0; i < theCount; ++i)
	{
		voskAdvancedValue theValue;
		inReader >> theValue;
		theValues.push_back(std::move(theValue));
	}
	logRequest(*this, inReader);
	// Reached only once the whole list is decoded; a throw here skips the success line below.
	packageManager().restoreServerBackup(theValues);
	if (qvInfoLog::wants(3))
		qvInfoLog::log(3, "Server has been restored successfully.");
	itsWriter.clear();
	return 0;
}
