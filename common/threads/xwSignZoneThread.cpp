/*
 * Brings a zone's signing keys in line with the caller's list or with another zone, signs the zone
 * and reads the result back. Each step is its own XML command that names the zone by reference,
 * and a failed command throws. What run does with that depends on the step: errors before its try
 * block end the thread, while errors inside it lead to a key cleanup and a final read of the key
 * list. itsKeys is both input and output, so the comparison with the wanted keys has to come
 * before the list is appended to.
 */
#include "threads/xwSignZoneThread.h"

#include <tinyxml.h>

#include <exception>

#include "datastruct/qvObjReference.h"
#include "engine/xwConfiguration.h"
#include "engine/xwReloadXML.h"
#include "engine/xwZone.h"
#include "netobjects/qvNetRequestXMLCommand.h"
#include "util/qvStringUtils.h"

namespace
{
std::string zoneReference(un32 inZoneID)
{
	return qvObjReference(objectType_dnsZone, inZoneID).asString();
}

void writeNumber(qvNetRequestXMLCommand& ioRequest, const char* inName, un32 inValue)
{
	// The temporary string lives until the call has returned, so the pointer from c_str is valid
	// for its whole use.
	ioRequest.writeElementString(inName, std::to_string(inValue).c_str());
}

void writeFlag(qvNetRequestXMLCommand& ioRequest, const char* inName, bool inValue)
{
	ioRequest.writeElementString(inName, inValue ? "1" : "0");
}

// GUID texts equal with ASCII letters compared without regard to case.
bool sameGUID(const std::string& inA, const std::string& inB)
{
	return qvStringUtils::stringCompare(inA.c_str(), inB.c_str(), false) == 0;
}
}

xwSignZoneThread::xwSignZoneThread(xwZone* inZone, const std::string& inSaveComment, const xwDNSSECOptions& inOptions,
                                   std::vector<zxSigningKeyDescriptor>* ioKeys, un32 inCopyFromZoneID)
    : itsZone(inZone), itsCopyFromZoneID(inCopyFromZoneID), itsKeys(ioKeys), itsSaveComment(inSaveComment),
      itsOptions(inOptions)
{
}

xwSignZoneThread::~xwSignZoneThread()
{
	stopAndWait(stopReason_none);
}

void xwSignZoneThread::postRun()
{
	// Success is not tested here, as a failed signing can still have changed the zone's keys.
	gConfig.configurationHasChanged(xwConfiguration::change_zones);
}

void xwSignZoneThread::createSigningKeys(un32 inZoneID, const std::vector<zxSigningKeyDescriptor>& inKeys,
                                         bool inAlwaysAdd)
{
	// Sends one request for each key, and the first failure throws, so the keys before it are
	// already stored on the server.
	for (const zxSigningKeyDescriptor& theKey : inKeys)
	{
		// A key with a GUID is taken as one the zone already holds and is modified; one without is
		// added. inAlwaysAdd overrides this for keys read from another zone, whose GUIDs do not
		// belong to this one.
		const char* const theCommand =
		    inAlwaysAdd || theKey.guid.isEmpty() ? "qv_AddDNSSigningKey" : "qv_ModifyDNSSigningKey";
		TiXmlDocument theAnswer;
		qvNetRequestXMLCommand theRequest(theAnswer);
		xwReloadXML::begin(theRequest, theCommand, false);
		theRequest.writeElementString("dnsZoneRef", zoneReference(inZoneID).c_str());
		theRequest.doWriteStartElement("signingKeyDescriptor");
		theRequest.writeElementString("guid", theKey.guid.isEmpty() ? "" : theKey.guid.asString().c_str());
		theRequest.writeElementString("keyStorageProvider", theKey.keyStorageProvider.c_str());
		writeFlag(theRequest, "storeKeysInDirectory", theKey.storeKeysInDirectory);
		writeFlag(theRequest, "isKSK", theKey.isKSK);
		writeNumber(theRequest, "signingAlgorithm", theKey.signingAlgorithm);
		writeNumber(theRequest, "keyLength", theKey.keyLength);
		writeNumber(theRequest, "initialRolloverOffset", theKey.initialRolloverOffset);
		writeNumber(theRequest, "dnsKeySignatureValidityPeriod", theKey.dnsKeySignatureValidityPeriod);
		writeNumber(theRequest, "dsSignatureValidityPeriod", theKey.dsSignatureValidityPeriod);
		writeNumber(theRequest, "standardSignatureValidityPeriod", theKey.standardSignatureValidityPeriod);
		writeNumber(theRequest, "rolloverType", theKey.rolloverType);
		writeNumber(theRequest, "rolloverPeriod", theKey.rolloverPeriod);
		writeNumber(theRequest, "nextRolloverAction", theKey.nextRolloverAction);
		theRequest.doWriteEndElement();
		// The first end closes signingKeyDescriptor, this one the command element opened by begin.
		theRequest.doWriteEndElement();
		doRequest(theRequest, true, nullptr, true);
	}
}

void xwSignZoneThread::assignKeymasterRole()
{
	TiXmlDocument theAnswer;
	qvNetRequestXMLCommand theRequest(theAnswer);
	xwReloadXML::begin(theRequest, "AssignKeymasterRole", false);
	theRequest.writeElementString("dnsZoneRef", zoneReference(itsZone->getZoneID()).c_str());
	theRequest.doWriteEndElement();
	doRequest(theRequest, true, nullptr, true);
}

void xwSignZoneThread::removeSigningKey(const std::string& inGUID)
{
	TiXmlDocument theAnswer;
	qvNetRequestXMLCommand theRequest(theAnswer);
	xwReloadXML::begin(theRequest, "qv_RemoveDNSSigningKey", false);
	theRequest.writeElementString("dnsZoneRef", zoneReference(itsZone->getZoneID()).c_str());
	theRequest.writeElementString("guid", inGUID.c_str());
	theRequest.doWriteEndElement();
	doRequest(theRequest, true, nullptr, true);
}

void xwSignZoneThread::setOptions()
{
	TiXmlDocument theAnswer;
	qvNetRequestXMLCommand theRequest(theAnswer);
	xwReloadXML::begin(theRequest, "qv_SetDNSSECOptions", false);
	theRequest.writeElementString("dnsZoneRef", zoneReference(itsZone->getZoneID()).c_str());
	writeFlag(theRequest, "useNSEC3", itsOptions.useNSEC3);
	// The detail settings are sent only where they apply. Without NSEC3 the command holds just the
	// zone reference and a "0" flag, and the salt length goes out only together with a random
	// salt.
	if (itsOptions.useNSEC3)
	{
		writeFlag(theRequest, "NSEC3OptOut", itsOptions.NSEC3OptOut);
		writeFlag(theRequest, "useNSEC3RandomSalt", itsOptions.useNSEC3RandomSalt);
		if (itsOptions.useNSEC3RandomSalt)
			writeNumber(theRequest, "NSEC3RandomSaltLength", itsOptions.NSEC3RandomSaltLength);
		writeNumber(theRequest, "NSEC3Iterations", itsOptions.NSEC3Iterations);
	}
	theRequest.doWriteEndElement();
	doRequest(theRequest, true, nullptr, true);
}

void xwSignZoneThread::signZone()
{
	const std::string theReference = zoneReference(itsZone->getZoneID());
	{
		TiXmlDocument theAnswer;
		qvNetRequestXMLCommand theRequest(theAnswer);
		xwReloadXML::begin(theRequest, "qv_SignDNSZone", false);
		theRequest.writeElementString("dnsZoneRef", theReference.c_str());
		theRequest.writeElementString("saveComment", itsSaveComment.c_str());
		theRequest.doWriteEndElement();
		doRequest(theRequest, true, nullptr, true);
	}
	// Marks the zone as signed at once with the key IDs it already had, so that this is recorded
	// even if the read below throws. The second setSigned then puts in the IDs from the server.
	itsZone->setSigned(true, itsZone->getKSK(), itsZone->getZSK());
	TiXmlDocument theAnswer;
	qvNetRequestXMLCommand theRequest(theAnswer);
	xwReloadXML::begin(theRequest, "GetDNSZone", false);
	theRequest.writeElementString("dnsZoneRef", theReference.c_str());
	theRequest.doWriteEndElement();
	// The returned element belongs to theAnswer, which must therefore stay alive while its
	// children are read.
	const TiXmlElement* const theResponse = xwReloadXML::run(this, theRequest, theAnswer, "GetDNSZone");
	const TiXmlElement* const theZone = theResponse ? theResponse->FirstChildElement("dnsZone") : nullptr;
	itsZone->setSigned(true, xwReloadXML::text(theZone, "kskIDs"), xwReloadXML::text(theZone, "zskIDs"));
}

void xwSignZoneThread::getSigningKeysForZone(un32 inZoneID, std::vector<zxSigningKeyDescriptor>& outKeys)
{
	TiXmlDocument theAnswer;
	qvNetRequestXMLCommand theRequest(theAnswer);
	xwReloadXML::begin(theRequest, "qv_GetDNSSigningKeys", false);
	theRequest.writeElementString("dnsZoneRef", zoneReference(inZoneID).c_str());
	theRequest.doWriteEndElement();
	const TiXmlElement* const theResponse = xwReloadXML::run(this, theRequest, theAnswer, "qv_GetDNSSigningKeys");
	const TiXmlElement* const theList = theResponse ? theResponse->FirstChildElement("dnsSigningKeyDescriptors") : nullptr;
	// An answer without a list adds nothing and is not treated as an error.
	if (!theList)
		return;
	for (const TiXmlElement* theElement = theList->FirstChildElement("dnsSigningKeyDescriptor"); theElement;
	     theElement = theElement->NextSiblingElement("dnsSigningKeyDescriptor"))
	{
		zxSigningKeyDescriptor theKey;
		theKey.keyStorageProvider = xwReloadXML::text(theElement, "keyStorageProvider");
		theKey.signingAlgorithm = static_cast<un8>(xwReloadXML::number(theElement, "signingAlgorithm", 0));
		theKey.keyLength = xwReloadXML::number(theElement, "keyLength", 0);
		theKey.initialRolloverOffset = xwReloadXML::number(theElement, "initialRolloverOffset", 0);
		theKey.dnsKeySignatureValidityPeriod = xwReloadXML::number(theElement, "dnsKeySignatureValidityPeriod", 0);
		theKey.guid = qvGUID(xwReloadXML::text(theElement, "guid"));
		theKey.isKSK = xwReloadXML::flag(theElement, "isKSK", false);
		theKey.storeKeysInDirectory = xwReloadXML::flag(theElement, "storeKeysInDirectory", false);
		theKey.standardSignatureValidityPeriod = xwReloadXML::number(theElement, "standardSignatureValidityPeriod", 0);
		theKey.rolloverType = xwReloadXML::number(theElement, "rolloverType", 0);
		theKey.rolloverPeriod = xwReloadXML::number(theElement, "rolloverPeriod", 0);
		theKey.nextRolloverAction = xwReloadXML::number(theElement, "nextRolloverAction", 0);
		// Appends without clearing, so a caller that wants only this zone's keys must pass an
		// empty vector.
		outKeys.push_back(theKey);
	}
}

void xwSignZoneThread::removeUnusedSigningKeys()
{
	std::vector<zxSigningKeyDescriptor> theHeld;
	// Asks the server for its current keys and does not rely on an earlier list, since this runs a
	// second time after a failure.
	getSigningKeysForZone(itsZone->getZoneID(), theHeld);
	for (const zxSigningKeyDescriptor& theKey : theHeld)
	{
		const std::string theGUID = theKey.guid.asString();
		bool theWanted = false;
		// A key is kept if its GUID matches one in itsKeys. With keys A and B on the server and
		// only B wanted, A is removed; an empty itsKeys removes them all.
		for (const zxSigningKeyDescriptor& theWantedKey : *itsKeys)
			theWanted = theWanted || sameGUID(theWantedKey.guid.asString(), theGUID);
		if (!theWanted)
			removeSigningKey(theGUID);
	}
}

void xwSignZoneThread::run()
{
	throwIfWexholdConnectionBroken();
	setProgressValues(0, 3, 0);
	// This and the key removal stand outside the try block, so if either fails the thread ends
	// with the exception and no key is added or changed.
	if (itsZone->isADIntegrated())
		assignKeymasterRole();
	// Must run before keys are created: a key just added or copied has no matching GUID in itsKeys
	// and would be removed again.
	removeUnusedSigningKeys();
	bool theSigned = false;
	try
	{
		if (itsCopyFromZoneID == kNoObjectID)
		{
			// Options are set only on this path; when keys are copied, itsOptions is not sent.
			setOptions();
			createSigningKeys(itsZone->getZoneID(), *itsKeys, false);
			moveProgress(1);
		}
		else
		{
			std::vector<zxSigningKeyDescriptor> theCopied;
			getSigningKeysForZone(itsCopyFromZoneID, theCopied);
			moveProgress(1);
			// Passes true because the copied keys carry GUIDs from the source zone and would
			// otherwise be sent as modifications.
			createSigningKeys(itsZone->getZoneID(), theCopied, true);
			moveProgress(1);
		}
		signZone();
		// Reached only if signZone did not throw, so every earlier failure in the block leaves the
		// result at false.
		theSigned = true;
	}
	catch (const std::exception& theException)
	{
		// The failed command's error stays on the thread for the owner; the keys the caller did not
		// want are removed again and the key list is still read back.
		itsErrorMessage = qvThread::exceptionToErrorMessage(theException);
		// Takes back keys that were added before the failure, as their GUIDs are not in itsKeys.
		// An exception thrown here is not caught and ends the run.
		removeUnusedSigningKeys();
	}
	// Comes last because it appends to itsKeys, which until now held the wanted keys for the
	// comparison. It runs after a failure too, so the owner sees what the server really holds.
	getSigningKeysForZone(itsZone->getZoneID(), *itsKeys);
	completeProgress();
	setSuccess(theSigned);
}
