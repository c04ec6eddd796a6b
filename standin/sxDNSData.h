// The DNS side of the stand-in's data set: address ranges, the zones of the DNS servers with
// their records, each server's statistics, options and log, the change history of objects and
// the rows of the system log. Plain data, guarded with the rest of the data set.
#pragma once

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "qvTypes.h"
#include "sxLoadingData.h"
#include "util/qvIPv6.h"

typedef std::vector<std::pair<std::string, std::string>> sxTextPairs;

// Object kinds the history names.
constexpr un32 kObjectTypeDNSServer = 2;
constexpr un32 kObjectTypeDNSZone = 4;
// Record types with a meaning to the stand-in.
constexpr un16 kRecordTypeA = 1;
constexpr un16 kRecordTypeSOA = 6;
constexpr un16 kRecordTypeAny = 255;
constexpr un16 kRecordTypeDefaultTTL = 300;
// An ID that names nothing.
constexpr un32 kNoID = 0xFFFFFFFFu;

// One record of a zone. Owner names and data are kept as they arrived: absolute from a zone
// file, as the client sent them from a save.
struct sxRecord
{
	un32 itsId = kNoID;
	std::string itsName;
	std::string itsTTL;
	un16 itsType = 0;
	std::string itsData;
	std::string itsComment;
	un32 itsAging = 0;
	bool itsEnabled = true;
};

// An address range new A records take their addresses from.
struct sxIPRange
{
	un32 itsId = 0;
	qvIPv6 itsFirst;
	qvIPv6 itsLast;

	// ---- the range record of the range request, in record order around the ID and the two
	// addresses above
	struct discovery
	{
		std::string itsText1;
		qvIPv6 itsAddress;
		std::string itsText2;
		std::string itsText3;
		un32 itsNumber1 = 0;
		un32 itsNumber2 = 0;
		std::string itsText4;
	};
	// The u32 before the ID and the two after it.
	std::array<un32, 3> itsNumbers{0, 0, 0};
	std::vector<std::pair<qvIPv6, qvIPv6>> itsBlocks;
	un32 itsRangeType = 0;
	// autoAssign, subnet, locked and the fourth flag.
	std::array<bool, 4> itsRangeFlags{false, false, false, false};
	un64 itsNumber64 = 0;
	bool itsFlag5 = false;
	std::array<un32, 2> itsUtilization{0, 0};
	std::vector<discovery> itsDiscovery;
	// Seconds since 1970.
	un32 itsTime = 0;
	// The eight flags after the record.
	std::array<bool, 8> itsFlags{true, true, true, true, true, true, false, false};
	std::vector<sxCustomFieldValue> itsCustomFieldValues;

	// ---- what the range's own requests answer
	// The logged-on user's five access flags on the range.
	std::array<bool, 5> itsAccessBits{true, true, true, true, true};
	// The flags of users that have others than itsAccessBits, by user name.
	std::map<std::string, std::array<bool, 5>> itsAccessBitsByUser;
	// The flag before the address blocks of the range-blocks reply.
	bool itsShowLastSeen = false;
};

struct sxZone
{
	static constexpr size_t kFlagCount = 7;

	un32 itsId = 0;
	un32 itsServerId = 0;
	std::string itsView;
	std::string itsName;
	un8 itsType = 0;
	un32 itsCategory = 1;
	bool itsEnabled = true;
	// The open-zone reply's flags, in reply order.
	std::array<bool, kFlagCount> itsFlags{};
	std::vector<un32> itsLockedIds;
	sxTextPairs itsOptions;
	// The flag before the options of the options reply.
	bool itsOptionsFlag = true;
	// The reload-failed flag of the options-save reply.
	bool itsReloadFails = false;
	// Not 0: the category the zone has after an options save.
	un32 itsSavedCategory = 0;
	// Texts every save of the zone returns.
	std::vector<std::string> itsSaveErrors;
	std::vector<sxRecord> itsRecords;

	// ---- the zone record of the DNS-data reply beyond the ID, name, type, category and enabled
	std::string itsZoneScope;
	std::string itsReplicationGroup;
	bool itsADIntegrated = false;
	bool itsSigned = false;
	std::string itsKSK;
	std::string itsZSK;
	std::array<bool, 6> itsAccess{true, true, true, true, true, true};
	std::vector<sxCustomFieldValue> itsCustomFieldValues;
};

// What a DNS server holds beyond its name and address.
struct sxDNSContent
{
	// The statistics reply goes out as one packet.
	static constexpr size_t kMaxStatisticsSize = 16384;

	std::vector<std::string> itsViews;
	sxTextPairs itsStatistics;
	sxTextPairs itsOptions;
	// The flag before the options of the options reply.
	bool itsOptionsFlag = true;
	// The notify-failed flag of a slave zone created on the server.
	bool itsNotifyFails = false;
	// A save of the server's options reports that the server could not be reloaded.
	bool itsReloadFails = false;
	// The reconnect reply says the server did not answer.
	bool itsReconnectFails = false;
	// The open-zone flags of the zones that requests create on the server.
	std::array<bool, sxZone::kFlagCount> itsNewZoneFlags{};
	// The time of the server's last configuration change, sent as the zone option "modTime" by a
	// server of subtype 80 and advanced by each zone-option save there.
	un32 itsModTime = 1000;
	std::string itsLog;
	// The largest log page given out; 0: as large as asked.
	un32 itsLogPageSize = 0;

	// ---- the server record of the DNS-data reply beyond the ID, name and address
	std::string itsProxyName;
	qvIPv6 itsSecondAddress;
	un8 itsPlatform = 0;
	un8 itsState = 1;
	std::string itsStatusText;
	un16 itsPort = 53;
	bool itsUsable = true;
	bool itsEnabled = true;
	un8 itsType = 0;
	un8 itsSubType = 0;
	std::array<std::string, 3> itsTexts;
	std::array<bool, 9> itsFlags{true, true, true, true, true, true, true, true, true};
	std::vector<sxCustomFieldValue> itsCustomFieldValues;
	// The IDs of the named views, by position; the unnamed view's ID.
	std::vector<un32> itsViewIds;
	un32 itsDefaultViewId = 0;
};

// One entry of an object's change history.
struct sxHistoryEntry
{
	std::string itsObjectName;
	un32 itsObjectId = 0;
	un32 itsObjectType = 0;
	// Seconds since 1970.
	un32 itsTime = 0;
	std::string itsUserName;
	std::string itsComment;
	std::string itsData;
};

// One field of a system-log row, as the row's reader expects it.
struct sxField
{
	enum Kind
	{
		field_u8,
		field_u16,
		field_u32,
		field_i32,
		field_bool,
		field_text,
		field_time,
		field_address
	};
	Kind itsKind = field_text;
	un32 itsNumber = 0;
	std::string itsText;
	qvIPv6 itsAddress;
};

struct sxSystemLog
{
	// The query's level, text, time span and row limit choose the rows answered, unless the
	// fixture says "filtered": false; then every row.
	bool itsFiltered = true;
	std::vector<std::string> itsColumns;
	std::vector<std::vector<sxField>> itsRows;
};
