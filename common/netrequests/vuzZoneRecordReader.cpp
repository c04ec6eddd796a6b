/*
 * Decodes one zone record and applies it to the configuration cache. All fields go into locals
 * first; then the zone is looked up and either updated or added, and last the access flags and
 * custom fields are set on whichever zone resulted.
 */
#include "netrequests/vuzZoneRecordReader.h"

#include <string>
#include <vector>

#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwView.h"
#include "engine/xwZone.h"
#include "voskdns/vuzNetTypes.h"

xwZone* vuzReadZoneRecord(qvNetReader& ioReader, xwServer* inServer, xwView* inView, un32* outZoneID)
{
	const un32 theID = ioReader.getUn32();
	// Set before any return, so the caller has the ID even when the result is null.
	if (outZoneID)
		*outZoneID = theID;
	const std::string theName = ioReader.getConstStrPtr();
	const std::string theZoneScope = ioReader.getConstStrPtr();
	const qvZoneType theType = static_cast<qvZoneType>(ioReader.getUn8());
	const voskZoneCategory theCategory = static_cast<voskZoneCategory>(ioReader.getUn32());
	const std::string theGroupName = ioReader.getConstStrPtr();
	const bool theADIntegrated = ioReader.getBool();
	const bool theEnabled = ioReader.getBool();
	const bool theSigned = ioReader.getBool();
	const std::string theKSK = ioReader.getConstStrPtr();
	const std::string theZSK = ioReader.getConstStrPtr();
	bool theAccess[6];
	for (bool& theFlag : theAccess)
		theFlag = ioReader.getBool();
	std::vector<vuzCustomFieldValue> theValues;
	vuzReadList(ioReader, theValues);

	// Tested only after the last field is read: the reader then already stands at the next record,
	// even if this one is dropped.
	if (!inServer || !inView)
		return nullptr;
	// A zone and each of its zone scopes are instances of their own: the scope is matched too,
	// letter case counting.
	xwZone* theZone = gConfig.findZone(theName, inServer, inView->getName(false), theZoneScope.c_str());
	// The update is given neither the record's ID nor its type; only addZone() receives them.
	if (theZone)
		theZone->update(true, theEnabled, theCategory, theADIntegrated, theSigned, theKSK, theZSK, theZoneScope,
		                theGroupName);
	else
		theZone = gConfig.addZone(inView, theName, theID, theType, theEnabled, theCategory, theADIntegrated,
		                          zxZoneReplication_none, std::string(), theSigned, theKSK, theZSK, theZoneScope,
		                          theGroupName, true);
	if (!theZone)
		return nullptr;
	theZone->setAccessFlags(theAccess[0], theAccess[1], theAccess[2], theAccess[3], theAccess[4], theAccess[5]);
	theZone->setCustomFields(theValues);
	return theZone;
}
