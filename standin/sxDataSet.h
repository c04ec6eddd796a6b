// The stand-in's data set: what a fixture file holds, kept in memory while the stand-in runs.
// Every member is plain data; the server's mutex guards the one data set it serves from.
#pragma once

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "qvTypes.h"
#include "sxDHCPData.h"
#include "sxDNSData.h"
#include "sxIPAMData.h"
#include "util/qvIPv6.h"

// Text pairs in the order the fixture gives them.
typedef std::vector<std::pair<std::string, std::string>> sxTextPairs;

// What the connect reply and the log-on reply say about the server.
struct sxServerSettings
{
	un16 itsProtocolVersion = 4128;
	std::string itsBuild;
	// The server is still in its initial state: the connect reply says it has no fingerprint.
	bool itsInitialState = false;
	// The log-on reply: its text and its flag.
	std::string itsLoginText;
	bool itsLoginFlag = false;
	// The two numbers behind the session record of the session-information reply.
	std::array<un32, 2> itsSessionNumbers{0, 0};
	// The log-on time of every session that logs on, in seconds since 1970; 0: the clock's.
	un32 itsLoginTime = 0;
	// The log lines that adding a DHCP server answers, and those that changing one answers (the
	// former when the fixture gives none of their own).
	std::vector<std::string> itsDHCPServerLines;
	std::vector<std::string> itsDHCPServerChangeLines;
	// The state and the enabled flag of the record of a DHCP server that a request adds.
	un8 itsNewDHCPServerState = 0;
	bool itsNewDHCPServerEnabled = false;
};

// A session of another console that the fixture gives: listed before the live sessions.
struct sxConsoleSession
{
	un32 itsUserId = 0;
	qvIPv6 itsAddress;
	// Seconds since 1970.
	un32 itsLoginTime = 0;
	un32 itsClientType = 1;
};

struct sxUser
{
	static constexpr size_t kPrivilegeCount = 18;

	un32 itsId = 0;
	un32 itsSerial = 0;
	std::string itsName;
	std::string itsPassword;
	un8 itsKind = 0;
	std::string itsFullName;
	std::string itsDescription;
	// The three texts of the user record that carry no name (after the name, the full name and
	// the description), in record order.
	std::array<std::string, 3> itsTexts;
	// Seconds since 1970; 0: never logged in.
	un32 itsLastLogin = 0;
	// In reply order.
	std::array<bool, kPrivilegeCount> itsPrivileges{};
	sxTextPairs itsConfiguration;
	// The properties of the user's session records.
	sxTextPairs itsSessionProperties;
	// The second flag of the user's session records.
	bool itsSessionFlag = false;
	// Every request type and XML command that changes data is refused to the user (1028), as a
	// central server refuses a user without the rights.
	bool itsReadOnly = false;
};

struct sxGroup
{
	un32 itsId = 0;
	un32 itsSerial = 0;
	std::string itsName;
	std::string itsDescription;
	std::array<bool, 2> itsFlags{false, false};
	std::vector<un32> itsMembers;
};

// A DNS or DHCP server the central server manages.
struct sxManagedServer
{
	un32 itsId = 0;
	std::string itsName;
	std::string itsAddress;
};

// A fault for one request type: on every call, or on the n-th call only (counted from 1 since
// the fixture was read).
struct sxFault
{
	enum Kind
	{
		fault_error,
		fault_delay,
		fault_close
	};
	static constexpr un32 kMaxDelay = 60000;

	un16 itsType = 0;
	// An XML command's name: the fault holds for that command only (itsType is then 10), and
	// itsCall counts that command's calls.
	std::string itsCommand;
	un32 itsCall = 0;
	// A user's name: the fault holds for the requests of that user's sessions only.
	std::string itsUser;
	Kind itsKind = fault_error;
	un16 itsCode = 0;
	std::string itsMessage;
	std::map<char, std::string> itsParameters;
	un32 itsDelay = 0;
};

// Field values that a request's payload must carry: on every call of its type, or on the n-th
// call only (counted as the faults count). A payload that differs is refused (sxRequest).
struct sxExpectedPayload
{
	un16 itsType = 0;
	un32 itsCall = 0;
	// Field name to the value's text (numbers in decimal, lists joined by ",").
	std::map<std::string, std::string> itsFields;
};

// What an XML command is answered with: an answer document (XML text whose top element is the
// command's name followed by "Response"), or an error.
struct sxXMLAnswer
{
	std::string itsDocument;
	un16 itsCode = 0;
	std::string itsMessage;
	std::map<char, std::string> itsParameters;
};

// The answers of one XML command: the one chosen by the text of the argument element itsArgument
// when the command's cases hold that text, else the command's own (none when it has none).
struct sxXMLCommand
{
	bool itsHasAnswer = false;
	sxXMLAnswer itsAnswer;
	std::string itsArgument;
	std::map<std::string, sxXMLAnswer> itsCases;
	// The body every call must have, as an XML document: elements in that order with those names,
	// and the texts the expected elements hold (an element without text takes any). Empty: any body.
	std::string itsExpect;

	const sxXMLAnswer* find(const std::string* inArgumentText) const;
};

struct sxXMLCommands
{
	static constexpr const char* kDefaultSession = "copper owls juggle twelve pears!";

	// The token that the commands which carry a session element must hold.
	std::string itsSession = kDefaultSession;
	std::map<std::string, sxXMLCommand> itsCommands;
};

struct sxDataSet
{
	sxServerSettings itsServer;
	std::vector<sxUser> itsUsers;
	std::vector<sxGroup> itsGroups;
	std::vector<sxConsoleSession> itsConsoleSessions;
	std::vector<sxManagedServer> itsDNSServers;
	std::vector<sxManagedServer> itsDHCPServers;
	std::vector<sxFault> itsFaults;
	std::vector<sxExpectedPayload> itsExpectedPayloads;
	// Per DNS server ID.
	std::map<un32, sxDNSContent> itsDNSContent;
	std::vector<sxIPRange> itsIPRanges;
	std::vector<sxZone> itsZones;
	std::vector<sxHistoryEntry> itsHistory;
	sxSystemLog itsSystemLog;
	sxXMLCommands itsXMLCommands;
	// Custom fields, settings, folders, filters, AD, zone names, repository (sxLoadingData.h).
	sxLoadingData itsLoading;
	// The address space each moved object was moved into: object reference text to address-space
	// reference text.
	std::map<std::string, std::string> itsAddressSpaceOf;

	const sxUser* findUser(const std::string& inName) const;
	const sxUser* findUser(un32 inId) const;
	// The fault for the type's call of that number by the user (empty: before a log-on), or null;
	// faults of one XML command are not among them.
	const sxFault* findFault(un16 inType, un32 inCall, const std::string& inUser = std::string()) const;
	// The fault for the XML command's call of that number by the user, or null.
	const sxFault* findCommandFault(const std::string& inCommand, un32 inCall,
	                                const std::string& inUser = std::string()) const;
	bool hasDelay(un16 inType) const;
	// The expected payload for the type's call of that number, or null; one for this call wins
	// over one for every call.
	const sxExpectedPayload* findExpectedPayload(un16 inType, un32 inCall) const;

	// ---- the DNS side (sxDNSData.cpp)
	sxZone* findZone(un32 inId);
	const sxZone* findZone(un32 inId) const;
	const sxIPRange* findRange(un32 inId) const;
	sxIPRange* findRange(un32 inId);
	sxDNSContent* findDNSContent(un32 inServerId);
	// IDs for new zones and records: above the highest the fixture gave, never used twice.
	un32 newZoneId() { return ++itsLastZoneId; }
	un32 newRecordId() { return ++itsLastRecordId; }
	un32 itsLastZoneId = 0;
	un32 itsLastRecordId = 0;

	// ---- the DHCP side (sxDHCPData.h)
	sxDHCPData itsDHCP;

	// ---- devices, ping answers, the export and scope monitors (sxIPAMData.h)
	sxIPAMData itsIPAM;
	// IDs for new DNS and DHCP servers: above the highest of either kind, never used twice.
	un32 newServerId() { return ++itsLastServerId; }
	un32 itsLastServerId = 0;
};
