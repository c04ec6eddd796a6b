// Backup and restore of the appliance's configuration through its backup scripts. Not in the
// daemon's response table: their requests are refused as not supported.
#pragma once

#include "netobjects/qvThreadedNetResponse.h"

// ConfigBackup (0x801a). Request: u8, full (1) or delta (0) backup. Reply: one voskAdvancedValue.
class yqNResConfigBackup : public qvThreadedNetResponse
{
public:
	static constexpr un16 yqNResConfigBackup_type = 0x801a;
	static qvNetResponse* Make_yqNResConfigBackup(un16 inType) { return new yqNResConfigBackup; }

	un16 getType() const override { return yqNResConfigBackup_type; }
	std::string getTypeAsString() const override { return "yqNOT_ConfigBackup"; }
	std::string getName() const override { return "ConfigBackup"; }
	un16 doThreadedResponse(qvNetReader& inReader) override;
};

// ConfigRestore (0x801b). Request: u32 count, then that many voskAdvancedValue. Reply: empty.
class yqNResConfigRestore : public qvThreadedNetResponse
{
public:
	static constexpr un16 yqNResConfigRestore_type = 0x801b;
	static qvNetResponse* Make_yqNResConfigRestore(un16 inType) { return new yqNResConfigRestore; }

	un16 getType() const override { return yqNResConfigRestore_type; }
	std::string getTypeAsString() const override { return "yqNOT_ConfigRestore"; }
	std::string getName() const override { return "ConfigRestore"; }
	un16 doThreadedResponse(qvNetReader& inReader) override;
};
