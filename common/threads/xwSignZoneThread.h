// Signs a zone with DNSSEC through XML commands: removes the keys the caller no longer wants,
// adds or modifies the others (or copies the keys of another zone), sets the NSEC/NSEC3 options,
// signs the zone and reads back its key identifiers and key list.
#pragma once

#include <string>
#include <vector>

#include "threads/xwDNSSECOptions.h"
#include "threads/xwRequestThread.h"
#include "voskdns/zxNetTypes.h"

class xwZone;

class xwSignZoneThread : public xwRequestThread
{
public:
	// ioKeys: the wanted keys; the zone's keys as the server holds them afterwards are appended.
	// inCopyFromZoneID: the zone whose keys are copied, kNoObjectID to take ioKeys.
	xwSignZoneThread(xwZone* inZone, const std::string& inSaveComment, const xwDNSSECOptions& inOptions,
	                 std::vector<zxSigningKeyDescriptor>* ioKeys, un32 inCopyFromZoneID);
	~xwSignZoneThread() override;

	void run() override;
	// Announces the zone change in place of the pipe's end message.
	void postRun() override;

	void createSigningKeys(un32 inZoneID, const std::vector<zxSigningKeyDescriptor>& inKeys, bool inAlwaysAdd);
	void assignKeymasterRole();
	void removeSigningKey(const std::string& inGUID);
	void setOptions();
	void signZone();
	void getSigningKeysForZone(un32 inZoneID, std::vector<zxSigningKeyDescriptor>& outKeys);
	void removeUnusedSigningKeys();

	xwZone* itsZone;
	un32 itsCopyFromZoneID;
	std::vector<zxSigningKeyDescriptor>* itsKeys;
	std::string itsSaveComment;
	xwDNSSECOptions itsOptions;
};
