// The value records of the DHCP side of the central server's protocol (scope errors, failover
// relationships and peers, server descriptions, pool permits, log entries, option classes, option
// reports, reconcile entries, policies), each with its writer into a qvNetWriter and its reader
// from a qvNetReader, and two helpers that turn DHCP option values into settings (dynamic DNS
// updates, a policy's lease duration). Members held wider than they travel are noted; the readers
// read exactly what the writers write.
#pragma once

#include <string>
#include <vector>

#include "datastruct/qvFieldValue.h"
#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetWriter.h"
#include "qvTypes.h"
#include "util/qvDateTime.h"
#include "util/qvIPRange.h"
#include "util/qvIPv6.h"

// One error the DHCP side reports for a scope. Equal when address and code are: the text is not
// compared.
struct qdScopeError
{
	qdScopeError() = default;
	qdScopeError(const qvIPv6& inAddress, un16 inCode, const std::string& inText)
	    : address(inAddress), code(inCode), text(inText)
	{
	}
	bool operator==(const qdScopeError& inOther) const
	{
		return address == inOther.address && code == inOther.code;
	}

	qvIPv6 address;
	un16 code = 0;
	std::string text;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const qdScopeError& inError);
qvNetReader& operator>>(qvNetReader& ioReader, qdScopeError& outError);

// Which side of a failover relationship this server is.
enum dhcpFailoverServerType : un32
{
	dhcpFailoverServerType_primaryServer = 0,
	dhcpFailoverServerType_secondaryServer = 1
};

// A DHCP failover relationship between two servers.
struct qdFailoverRelationship
{
	// The other server's name: the secondary for a primary, else the primary.
	const std::string& getPeerName() const;
	bool operator==(const qdFailoverRelationship& inOther) const;

	std::string name;
	std::string primaryServer;
	std::string secondaryServer;
	std::string sharedSecret;
	qvIPv6 address1;
	qvIPv6 address2;
	un32 mclt = 0;
	// Travels as one byte.
	un32 percentage = 0;
	un32 safePeriod = 0;
	// dhcpFailoverServerType; travels as u16.
	un32 failoverServerType = dhcpFailoverServerType_primaryServer;
	// 1 hot standby, 0 otherwise; travels as u16.
	un32 failoverMode = 0;
	// Travel as u16 each.
	un32 value1 = 0;
	un32 value2 = 0;
	// The addresses of the scopes the relationship covers.
	std::vector<qvIPv6> scopeAddresses;
	// Not on the wire: the cache fills it from the relationship list it loads.
	un32 secondaryServerID = 0xFFFFFFFF;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const qdFailoverRelationship& inRelationship);
qvNetReader& operator>>(qvNetReader& ioReader, qdFailoverRelationship& outRelationship);

// A DHCP server as its controller describes it. The four byte members are held as 32 bits.
struct qdServerInfo
{
	un32 value1 = 0;
	std::string text1;
	qvIPv6 address;
	bool flag1 = false;
	std::string text2;
	un32 byte1 = 0;
	un32 byte2 = 0;
	bool flag2 = false;
	un32 byte3 = 0;
	un32 byte4 = 0;
	std::string text3;
	std::string text4;
	std::string text5;
	bool flag3 = false;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const qdServerInfo& inInfo);
qvNetReader& operator>>(qvNetReader& ioReader, qdServerInfo& outInfo);

struct qdPoolPermit
{
	un16 value1 = 0;
	un16 value2 = 0;
	std::string text;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const qdPoolPermit& inPermit);
qvNetReader& operator>>(qvNetReader& ioReader, qdPoolPermit& outPermit);

struct qdDHCPLogEntry
{
	un8 value = 0;
	qvDateTime time;
	std::string text1;
	std::string text2;
	std::string text3;
	std::string text4;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const qdDHCPLogEntry& inEntry);
qvNetReader& operator>>(qvNetReader& ioReader, qdDHCPLogEntry& outEntry);

struct qdOptionClass
{
	std::string text1;
	std::string text2;
	std::string text3;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const qdOptionClass& inClass);
qvNetReader& operator>>(qvNetReader& ioReader, qdOptionClass& outClass);

// One line of a scope option report. The first text travels before the address.
struct qdScopeOptionsReportEntry
{
	qvIPv6 address;
	std::string text1;
	std::string text2;
	bool flag = false;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const qdScopeOptionsReportEntry& inEntry);
qvNetReader& operator>>(qvNetReader& ioReader, qdScopeOptionsReportEntry& outEntry);

// A failover peer of a DHCP server.
struct qdFailoverPeer
{
	// The DHCP failover port.
	static constexpr un16 kFailoverPort = 647;

	qdFailoverPeer() : qdFailoverPeer(std::string()) {}
	// A peer with this name and the usual settings: primary role, both ports 647, a response delay
	// of 30, 10 unacknowledged updates, an MCLT of 225, split 128 and a load-balance limit of 3.
	explicit qdFailoverPeer(const std::string& inName) : name(inName) {}

	bool operator==(const qdFailoverPeer& inOther) const = default;

	std::string name;
	bool role = true;
	std::string address;
	un16 port = kFailoverPort;
	std::string peerAddress;
	un16 peerPort = kFailoverPort;
	un32 maxResponseDelay = 30;
	un32 maxUnackedUpdates = 10;
	un32 mclt = 225;
	un16 split = 128;
	un32 loadBalanceMaxSeconds = 3;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const qdFailoverPeer& inPeer);
qvNetReader& operator>>(qvNetReader& ioReader, qdFailoverPeer& outPeer);

struct qdReconcileEntry
{
	qvIPv6 address1;
	qvIPv6 address2;
	un16 value = 0;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const qdReconcileEntry& inEntry);
qvNetReader& operator>>(qvNetReader& ioReader, qdReconcileEntry& outEntry);

// The dynamic DNS update settings of a DHCP server, scope or policy, and their option 81 value. Each
// member is one bit of the value; the members are named after their bit.
class qdDHCPDDNSSettings
{
public:
	static constexpr const char* kOptionID = "::81";

	// The option 81 value: the bits of the set members, all other bits clear.
	un32 getAsOption81() const;
	// The same value as decimal text.
	std::string getOptionValueAsString() const;
	// Sets every member from its bit of the decimal value; an empty text changes nothing. A text
	// that is not a number throws the conversion's error.
	void setFromStringValue(const std::string& inValue);
	// Sets the members from the first option 81 value (identifier compared without letter case)
	// when it has a value; otherwise nothing changes.
	void setFromOptions(const std::vector<qvFieldValue>& inOptions);

	bool itsBit01 = false;
	bool itsBit10 = false;
	bool itsBit04 = false;
	bool itsBit02 = false;
	bool itsBit40 = false;
};

// A DHCP policy.
struct qdPolicy
{
	struct policyCondition
	{
		un16 value1 = 0;
		un16 value2 = 0;
		un32 value3 = 0;
		un32 value4 = 0;
		un32 value5 = 0;
		std::string text1;
		std::string text2;
	};
	struct policyExpression
	{
		un32 value1 = 0;
		un16 value2 = 0;
	};
	// The lease duration a policy gives, from option 51.
	struct leaseDurationSettings
	{
		// 0 the default, 1 unlimited, 2 a number of seconds.
		static constexpr un32 kDefault = 0;
		static constexpr un32 kUnlimited = 1;
		static constexpr un32 kLimited = 2;
		// Eight days.
		static constexpr un32 kDefaultSeconds = 691200;
		static constexpr const char* kOptionID = "::51";

		// The default, then the first option 51 value (identifier compared without letter case)
		// when there is one: 0xFFFFFFFF is unlimited, any other number that many seconds. A value
		// that is not a number throws the conversion's error.
		void setFromOptions(const std::vector<qvFieldValue>& inOptions);

		// Travels as u16.
		un32 kind = kDefault;
		un32 seconds = kDefaultSeconds;
	};

	std::string name;
	std::string description;
	un32 value1 = 0;
	bool flag = false;
	std::vector<policyCondition> conditions;
	std::vector<policyExpression> expressions;
	std::vector<qvIPRange> addressRanges;
	// Members 1 to 6; on the wire in the order 1, 2, 5, 4, 3, 6.
	bool flag1 = false;
	bool flag2 = false;
	bool flag3 = false;
	bool flag4 = false;
	bool flag5 = false;
	bool flag6 = false;
	std::string text;
	leaseDurationSettings leaseDuration;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const qdPolicy::policyCondition& inCondition);
qvNetReader& operator>>(qvNetReader& ioReader, qdPolicy::policyCondition& outCondition);
qvNetWriter& operator<<(qvNetWriter& ioWriter, const qdPolicy::policyExpression& inExpression);
qvNetReader& operator>>(qvNetReader& ioReader, qdPolicy::policyExpression& outExpression);
// The condition and expression lists are resized to the counts received and overwritten in order;
// the address ranges are appended.
qvNetWriter& operator<<(qvNetWriter& ioWriter, const qdPolicy& inPolicy);
qvNetReader& operator>>(qvNetReader& ioReader, qdPolicy& outPolicy);
