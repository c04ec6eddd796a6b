// The value records exchanged with the central server inside request payloads and replies, each
// with its writer into a qvNetWriter and its reader from a qvNetReader. Members without a name of
// their own (value1, text1, flag1 ...) carry data of the central server that the client passes
// through unchanged; their position and width on the wire are what counts. Where a record's wire
// order differs from its member order, the operators follow the wire.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "datastruct/qvResourceRecord.h"
#include "messages/qvErrorMessage.h"
#include "netobjects/qvDynamicNetWriter.h"
#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetWriter.h"
#include "qvTypes.h"
#include "util/qvDateTime.h"
#include "util/qvIPAddress.h"
#include "util/qvIPRange.h"
#include "util/qvIPv6.h"
#include "util/qvProperties.h"

// Carries structured values between C++ members and the byte stream of the central server. A
// record is filled member by member, its operator<< puts it into a qvNetWriter, and operator>>
// rebuilds it from a qvNetReader. Records nest by value, and lists go through the vuzWriteList and
// vuzReadList helpers, which put a count before the elements. Reading a list of records also
// depends on their writer, because vuzMinWireSize writes a default record to learn the smallest
// size an element can have. Defaults therefore matter twice: they mark members not yet filled, and
// they set the lower bound used to check a count.
class qvFieldDef;
class qvNetObjectHandler;

// The largest un32, so 0 remains usable as a real id. Members starting with this value are set
// apart from plain numbers, which start at 0.
constexpr un32 kNoObjectID = 0xFFFFFFFF;

// The bytes the smallest element of the type takes on the wire: a default record written once
// (empty texts and lists, fixed fields at their width).
template <typename T>
un32 vuzMinWireSize()
{
	// Measured on the first call for a type and kept for later calls; the language makes this
	// initialisation thread-safe. T needs a default constructor and an operator<<, otherwise the
	// template does not compile.
	static const un32 sSize = [] {
		qvDynamicNetWriter theWriter(64);
		// The default record has to be the shortest valid one. If a member got a non-empty default
		// text or list, the measured size would grow and vuzReadList could refuse a valid list of
		// shorter elements. A record written as two u32 measures 8 bytes.
		theWriter << T();
		return theWriter.count();
	}();
	// A lower bound, not the size of a real element: texts and nested lists make actual elements
	// longer, so passing the count check does not guarantee that the elements can be read to the
	// end.
	return sSize;
}

// Reads a list count from the peer and makes sure that the rest of the message can hold that many
// elements of at least inMinElementBytes each; a count beyond that fails the read as a short message
// would, before anything is reserved for it.
un32 vuzReadListCount(qvNetReader& ioReader, un32 inMinElementBytes);

// A counted list of records: u32 count, then the elements, appended to the vector.
template <typename T>
void vuzReadList(qvNetReader& ioReader, std::vector<T>& ioList)
{
	// Must come before the reserve below, so that a damaged count cannot cause a huge allocation.
	// With 20 bytes left and elements of at least 8 bytes, a count of 2 fits (16 bytes) while 3
	// (24 bytes) fails the read.
	const un32 theCount = vuzReadListCount(ioReader, vuzMinWireSize<T>());
	// Elements already in the vector stay: 2 present and a count of 3 reserve room for 5. A caller
	// who wants to replace the contents must clear the vector first. Reserving once also spares
	// reallocations inside the loop.
	ioList.reserve(ioList.size() + theCount);
	for (un32 i = 0; i < theCount; ++i)
	{
		// The element is created in place and then filled, which avoids a copy. Should its read
		// throw, the vector keeps the elements read so far and this partly filled one, so the list
		// must not be used after a failed read.
		ioList.emplace_back();
		ioReader >> ioList.back();
	}
}

// Counterpart of the vuzReadList template. An empty list still writes its count of 0, since the
// reader takes a count before anything else.
template <typename T>
void vuzWriteList(qvNetWriter& ioWriter, const std::vector<T>& inList)
{
	// The count occupies 32 bits on the wire, so the list must hold fewer than 2^32 elements; the
	// cast keeps just the low 32 bits of the size.
	ioWriter.putUn32(static_cast<un32>(inList.size()));
	for (const T& theElement : inList)
		ioWriter << theElement;
}

// For an exact match the language prefers a plain function to a template, so vectors of un32,
// std::string and qvIPv6 use these overloads and not the record template. They have to be declared
// before a call for that choice to be made.
void vuzReadList(qvNetReader& ioReader, std::vector<un32>& ioList);
void vuzReadList(qvNetReader& ioReader, std::vector<std::string>& ioList);
void vuzReadList(qvNetReader& ioReader, std::vector<qvIPv6>& ioList);
// The writing side of the three overloads above, chosen over the vuzWriteList template by the same
// rule. Adding an element type to one side calls for the matching overload on the other.
void vuzWriteList(qvNetWriter& ioWriter, const std::vector<un32>& inList);
void vuzWriteList(qvNetWriter& ioWriter, const std::vector<std::string>& inList);
void vuzWriteList(qvNetWriter& ioWriter, const std::vector<qvIPv6>& inList);

// 1
struct vuzSessionInfo
{
	un32 sessionId = kNoObjectID;
	un32 userId = kNoObjectID;
	std::string userName;
	// Set to kEmptyDateTime explicitly, while the other date members of these records rely on the
	// default constructor of qvDateTime.
	qvDateTime loginTime = kEmptyDateTime;
	un64 value64 = 0;
	qvIPv6 clientAddress;
	un32 value1 = 0;
	std::vector<un32> values;
	std::vector<std::string> texts;
	bool isAdmin = false;
	bool flag2 = false;
	qvProperties properties;
};
// Writer and reader form a pair. The stream is told apart by position and width, so adding,
// removing or reordering a member in one of them shifts what follows, and the server has to expect
// the same layout. The returned reference allows chained calls.
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzSessionInfo& inInfo);
qvNetReader& operator>>(qvNetReader& ioReader, vuzSessionInfo& outInfo);

// 2
struct vuzUserInfo
{
	un32 value1 = 0;
	un32 userId = kNoObjectID;
	std::string name;
	un32 value2 = 0;
	std::string text1;
	std::string fullName;
	std::string text2;
	std::string description;
	std::string text3;
	qvDateTime lastLogin;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzUserInfo& inInfo);
qvNetReader& operator>>(qvNetReader& ioReader, vuzUserInfo& outInfo);

// 3
struct vuzGroupInfo
{
	un32 value1 = 0;
	un32 groupId = kNoObjectID;
	std::string name;
	std::string description;
	bool flag1 = false;
	bool flag2 = false;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzGroupInfo& inInfo);
qvNetReader& operator>>(qvNetReader& ioReader, vuzGroupInfo& outInfo);

// 4
struct vuzExternalDataSource
{
	un32 value1 = 0;
	un32 value2 = 0;
	un32 value3 = 0;
	un32 value4 = 0;
	std::string text1;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzExternalDataSource& inSource);
qvNetReader& operator>>(qvNetReader& ioReader, vuzExternalDataSource& outSource);

// 5
struct vuzDNSServerInfo
{
	// Starts as kNoObjectID although it has no descriptive name, whereas value1 and value2 start
	// at 0. Keep that difference, because an unfilled record would otherwise send 0, which can be
	// taken for an id.
	un32 value0 = kNoObjectID;
	un32 serverId = kNoObjectID;
	std::string name;
	qvIPv6 address;
	// Sixteen bits wide, enough for ports 0 to 65535. Widening the member must not widen the field
	// on the wire.
	un16 port = 0;
	un32 value1 = 0;
	un32 value2 = 0;
	bool flag1 = false;
	std::string text1;
	bool flag2 = false;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzDNSServerInfo& inInfo);
qvNetReader& operator>>(qvNetReader& ioReader, vuzDNSServerInfo& outInfo);

// 6
struct vuzDHCPServerInfo
{
	un32 value0 = kNoObjectID;
	un32 serverId = kNoObjectID;
	std::string name;
	qvIPv6 address1;
	qvIPv6 address2;
	std::string text1;
	un16 port = 0;
	un32 serverType = 0;
	un32 serverSubType = 0;
	un32 value1 = 0;
	un32 value2 = 0;
	std::string text2;
	un32 serverState = 0;
	std::string text3;
	std::string text4;
	bool flag1 = false;
};
// A reader alone is declared for this record. Using vuzReadList on a vector of it would also need
// an operator<<, because vuzMinWireSize writes a default element to measure it.
qvNetReader& operator>>(qvNetReader& ioReader, vuzDHCPServerInfo& outInfo);

// 7
struct vuzADForestInfo
{
	un32 forestId = kNoObjectID;
	std::string text1;
	std::string text2;
	std::string text3;
	std::string text4;
	bool flag1 = false;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzADForestInfo& inInfo);
qvNetReader& operator>>(qvNetReader& ioReader, vuzADForestInfo& outInfo);

// 8
struct vuzADSiteInfo
{
	un32 value1 = 0;
	un32 value2 = 0;
	std::string text1;
	std::string text2;
	std::string text3;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzADSiteInfo& inInfo);
qvNetReader& operator>>(qvNetReader& ioReader, vuzADSiteInfo& outInfo);

// 9
struct vuzADSubnetInfo
{
	un32 value1 = 0;
	un32 value2 = 0;
	un32 value3 = 0;
	std::string text1;
	std::string text2;
	std::string text3;
	std::string text4;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzADSubnetInfo& inInfo);
qvNetReader& operator>>(qvNetReader& ioReader, vuzADSubnetInfo& outInfo);

// 10
struct vuzZoneInfo
{
	un32 value1 = 0;
	un32 value2 = 0;
	std::string text1;
	std::string text2;
	un32 value3 = 0;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzZoneInfo& inInfo);
qvNetReader& operator>>(qvNetReader& ioReader, vuzZoneInfo& outInfo);

// 11
struct vuzAddressSpace
{
	un32 value1 = 0;
	std::string name;
	std::string description;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzAddressSpace& inSpace);
qvNetReader& operator>>(qvNetReader& ioReader, vuzAddressSpace& outSpace);

// 13
struct vuzCustomFieldCloudTag
{
	un32 value1 = 0;
	std::string text1;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzCustomFieldCloudTag& inTag);
qvNetReader& operator>>(qvNetReader& ioReader, vuzCustomFieldCloudTag& outTag);

// Has the same members as vuzCustomFieldCloudTag but is a separate type, so the compiler refuses
// to mix the two lists. Both are defined ahead of vuzCustomField, which holds vectors of them.
struct vuzCustomFieldListItem
{
	un32 value1 = 0;
	std::string text1;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzCustomFieldListItem& inItem);
qvNetReader& operator>>(qvNetReader& ioReader, vuzCustomFieldListItem& outItem);

// 12
struct vuzCustomField
{
	// The shared custom-field definition, its identifier the prefix and the field's decimal id.
	// Throws the internal-error qvException of qvFieldDef::expect for a field type outside 0 to 3.
	qvFieldDef toFieldDef(const std::string& inPrefix) const;

	// Becomes the tail of the identifier in toFieldDef: prefix "cf" and id 12 give "cf12". An
	// unfilled field would yield "cf4294967295", so set the id before converting.
	un32 fieldId = kNoObjectID;
	un32 objectType = 0;
	std::string name;
	// The member can hold numbers above 3, and toFieldDef turns those into an exception: 3
	// converts, 4 throws. Code that converts fields received from the server has to be ready for
	// it.
	un32 fieldType = 0; // 0 text, 1 yes/no, 2 IP address, 3 number
	bool flag1 = false;
	bool mandatory = false;
	// A full un32 and not a bool like mandatory beside it, so it can hold values other than 0 and
	// 1. Changing it to bool would lose them.
	un32 readOnly = 0;
	std::string defaultValue;
	bool multiLine = false;
	bool strictList = false;
	un32 value1 = 0;
	std::string text1;
	std::vector<vuzCustomFieldCloudTag> cloudTags;
	std::vector<vuzCustomFieldListItem> listItems;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzCustomField& inField);
qvNetReader& operator>>(qvNetReader& ioReader, vuzCustomField& outField);

// 14
struct vuzCustomFieldOrder
{
	un32 fieldId = kNoObjectID;
	un32 position = 0;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzCustomFieldOrder& inOrder);
qvNetReader& operator>>(qvNetReader& ioReader, vuzCustomFieldOrder& outOrder);

// 15: a TAB in the value is sent as a blank.
struct vuzCustomFieldValue
{
	un32 fieldId = kNoObjectID;
	// The writer takes the record as const, so the replacement affects what is sent and not this
	// member. "a<TAB>b" stays as it is in memory and goes out as "a b"; a value sent and read back
	// may thus compare unequal.
	std::string value;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzCustomFieldValue& inValue);
qvNetReader& operator>>(qvNetReader& ioReader, vuzCustomFieldValue& outValue);

// 16
struct vuzCustomFieldValuesObjectID
{
	un32 objectId = kNoObjectID;
	// A plain vector, so nothing here stops two entries from having the same fieldId; code that
	// fills it has to keep them distinct where that matters.
	std::vector<vuzCustomFieldValue> values;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzCustomFieldValuesObjectID& inValues);
qvNetReader& operator>>(qvNetReader& ioReader, vuzCustomFieldValuesObjectID& outValues);

// 17
struct vuzIpamDeviceWithCustomFieldValues
{
	qvIPv6 address;
	std::vector<vuzCustomFieldValue> values;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzIpamDeviceWithCustomFieldValues& inDevice);
qvNetReader& operator>>(qvNetReader& ioReader, vuzIpamDeviceWithCustomFieldValues& outDevice);

// 18
struct vuzImportDataCreateFailure
{
	// Keep the sent list in its original order until the failures have been matched to it. The
	// default 0 is an ordinary number, not a marker for "none" as kNoObjectID is for ids.
	un32 index = 0; // position of the failed element in the list sent
	qvErrorMessage error;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzImportDataCreateFailure& inFailure);
qvNetReader& operator>>(qvNetReader& ioReader, vuzImportDataCreateFailure& outFailure);

// 19
struct vuzFilterInfo
{
	un32 filterId = kNoObjectID;
	bool flag1 = false;
	std::string filter;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzFilterInfo& inInfo);
qvNetReader& operator>>(qvNetReader& ioReader, vuzFilterInfo& outInfo);

// 20
struct vuzFolderInfo
{
	un32 value0 = kNoObjectID;
	un32 folderId = kNoObjectID;
	// Names the parent by id, not by pointer. Left at kNoObjectID, the record names no parent.
	un32 parentId = kNoObjectID;
	un32 objectType = 0;
	std::string name;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzFolderInfo& inInfo);
qvNetReader& operator>>(qvNetReader& ioReader, vuzFolderInfo& outInfo);

// 21
struct vuzFolderEntryInfo
{
	un32 value1 = 0;
	un32 value2 = 0;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzFolderEntryInfo& inInfo);
qvNetReader& operator>>(qvNetReader& ioReader, vuzFolderEntryInfo& outInfo);

// 22
struct vuzIdentity
{
	un8 identityKind = 0;
	un32 identityId = kNoObjectID;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzIdentity& inIdentity);
qvNetReader& operator>>(qvNetReader& ioReader, vuzIdentity& outIdentity);

// 23
struct vuzIdentityAccess
{
	un8 identityKind = 0;
	un32 identityId = kNoObjectID;
	un32 value1 = 0;
	un32 value2 = 0;
	un32 value3 = 0;
	bool flag1 = false;
	bool flag2 = false;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzIdentityAccess& inAccess);
qvNetReader& operator>>(qvNetReader& ioReader, vuzIdentityAccess& outAccess);

// 24: ordered by identityId alone.
struct vuzNamedIdentity
{
	// Two entries with equal ids count as equivalent even if kind, name or flag differ. A std::set
	// holding kind 1, id 7 would drop a later kind 2, id 7. Since ids are unsigned, an entry with
	// kNoObjectID sorts last.
	bool operator<(const vuzNamedIdentity& inOther) const { return identityId < inOther.identityId; }

	un8 identityKind = 0;
	un32 identityId = kNoObjectID;
	std::string name;
	bool flag1 = false;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzNamedIdentity& inIdentity);
qvNetReader& operator>>(qvNetReader& ioReader, vuzNamedIdentity& outIdentity);

// 25
struct yixSchedule
{
	un32 value1 = 0;
	un32 value2 = 0;
	un32 value3 = 0;
	bool flag1 = false;
	un32 value4 = 0;
	un32 value5 = 0;
	qvDateTime time;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const yixSchedule& inSchedule);
qvNetReader& operator>>(qvNetReader& ioReader, yixSchedule& outSchedule);

// 26: the record in its own order (id first).
struct vuzRecInfo
{
	un32 value1 = 0;
	qvResourceRecord record;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzRecInfo& inInfo);
qvNetReader& operator>>(qvNetReader& ioReader, vuzRecInfo& outInfo);

// 27
struct vuzHostInfo
{
	un32 value1 = 0;
	qvResourceRecord record;
	// Nested records, each with a value1 and a resource record of its own, in addition to the
	// single record above. Empty by default, so the list adds no elements to the smallest size of
	// a host.
	std::vector<vuzRecInfo> records;
	std::string text1;
	un32 value2 = 0;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzHostInfo& inInfo);
qvNetReader& operator>>(qvNetReader& ioReader, vuzHostInfo& outInfo);

// 28
struct vuzScopeMonitor
{
	// Neighbouring members of one type are easy to swap unnoticed: the code compiles and the
	// message keeps its length, but the values change places. The same goes for value1 and value2,
	// and for the two texts.
	bool flag1 = false;
	bool flag2 = false;
	bool flag3 = false;
	un32 value1 = 0;
	un32 value2 = 0;
	std::string text1;
	std::string text2;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzScopeMonitor& inMonitor);
qvNetReader& operator>>(qvNetReader& ioReader, vuzScopeMonitor& outMonitor);

// 29
struct vuzInterfaceInfo
{
	un32 value1 = 0;
	un32 value2 = 0;
	std::string text1;
	std::string text2;
	std::vector<qvIPv6> addresses;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzInterfaceInfo& inInfo);
qvNetReader& operator>>(qvNetReader& ioReader, vuzInterfaceInfo& outInfo);

// 30
struct vuzDeviceInfo
{
	un32 value1 = 0;
	un32 value2 = 0;
	std::string text1;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzDeviceInfo& inInfo);
qvNetReader& operator>>(qvNetReader& ioReader, vuzDeviceInfo& outInfo);

// 31
struct vuzNetworkDiscoveryInfo
{
	std::string text1;
	qvIPv6 address;
	un32 value1 = 0;
	std::string text2;
	std::string text3;
	un32 value2 = 0;
	std::string text4;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzNetworkDiscoveryInfo& inInfo);
qvNetReader& operator>>(qvNetReader& ioReader, vuzNetworkDiscoveryInfo& outInfo);

// 32
struct ipamRange
{
	un32 value1 = 0;
	un32 rangeId = kNoObjectID;
	un32 value2 = 0;
	un32 value3 = 0;
	// There is no plain overload for qvIPRange here, so calling vuzReadList on this vector selects
	// the template, which needs a default constructor and both stream operators for qvIPRange.
	std::vector<qvIPRange> addressBlocks;
	un32 rangeType = 0; // 0 range, 1 scope
	// Nothing in the record ties from and to together or checks their order; code that fills it
	// must supply the lower end first.
	qvIPv6 from;
	qvIPv6 to;
	bool autoAssign = false;
	bool subnet = false;
	bool locked = false;
	bool flag4 = false;
	un64 value64 = 0;
	bool flag5 = false;
	un32 utilization1 = 0;
	un32 utilization2 = 0;
	qvDateTime time;
	// Whole records held by value, which is why vuzNetworkDiscoveryInfo is defined before this
	// type.
	std::vector<vuzNetworkDiscoveryInfo> discovery;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const ipamRange& inRange);
qvNetReader& operator>>(qvNetReader& ioReader, ipamRange& outRange);

// 33
struct vuzIpamRangeWithCustomFieldValues
{
	ipamRange range;
	std::vector<vuzCustomFieldValue> values;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzIpamRangeWithCustomFieldValues& inRange);
qvNetReader& operator>>(qvNetReader& ioReader, vuzIpamRangeWithCustomFieldValues& outRange);

// 34
struct vuzAddressPoolInfo
{
	// Declaring the constructor below removes the implicit default one, so it is requested back
	// here. vuzMinWireSize creates a T() and vuzReadList calls emplace_back() without arguments;
	// both need it.
	vuzAddressPoolInfo() = default;
	// Copies the arguments unchecked. inStart and inEnd share a type, as do the two ids and the
	// three texts, so arguments in the wrong order still compile.
	vuzAddressPoolInfo(un32 inPoolId, un32 inScopeId, const qvIPAddress& inStart, const qvIPAddress& inEnd,
	                   const std::string& inText1, const std::string& inText2, const std::string& inText3)
	    : poolId(inPoolId), scopeId(inScopeId), start(inStart), end(inEnd), text1(inText1), text2(inText2),
	      text3(inText3)
	{
	}

	un32 poolId = kNoObjectID;
	un32 scopeId = kNoObjectID;
	// A qvIPAddress, unlike the qvIPv6 ends of ipamRange. Exchanging one type for the other
	// selects a different stream operator and may change the bytes sent.
	qvIPAddress start;
	qvIPAddress end;
	std::string text1;
	std::string text2;
	std::string text3;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzAddressPoolInfo& inPool);
qvNetReader& operator>>(qvNetReader& ioReader, vuzAddressPoolInfo& outPool);

// 35
struct vuzExclusionInfo
{
	// Needed for the same reason as in vuzAddressPoolInfo: list reading creates an empty element
	// before filling it.
	vuzExclusionInfo() = default;
	// The bounds are stored as given, with no test that inStart lies before inEnd.
	vuzExclusionInfo(un32 inExclusionId, un32 inScopeId, const qvIPAddress& inStart, const qvIPAddress& inEnd)
	    : exclusionId(inExclusionId), scopeId(inScopeId), start(inStart), end(inEnd)
	{
	}

	un32 exclusionId = kNoObjectID;
	un32 scopeId = kNoObjectID;
	qvIPAddress start;
	qvIPAddress end;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzExclusionInfo& inExclusion);
qvNetReader& operator>>(qvNetReader& ioReader, vuzExclusionInfo& outExclusion);

// 36
struct vuzReservationInfo
{
	// One line: the name, then the client identifier, the addresses and either the description and
	// protocol or the boot fields.
	std::string asString() const;

	un32 reservationId = kNoObjectID;
	un32 scopeValue1 = 0;
	un32 scopeValue2 = 0;
	un32 value3 = 0;
	// Begins as kNoObjectID while the other numbered values of this record begin at 0, so do not
	// merge their initialisation.
	un32 value4 = kNoObjectID;
	un32 value5 = 0;
	std::string text1;
	std::string name;
	std::string clientIdentifier;
	std::vector<qvIPAddress> addresses;
	std::string protocol;
	std::string ddnsHostName;
	std::string filename;
	std::string serverName;
	std::string nextServer;
	// asString prints the description and protocol or the boot fields, not both, so its line does
	// not show the whole record and cannot serve to compare two reservations.
	std::string description;
	un32 value6 = 0;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzReservationInfo& inReservation);
qvNetReader& operator>>(qvNetReader& ioReader, vuzReservationInfo& outReservation);

// 37
struct yixEventItem
{
	un32 value1 = 0;
	un32 value2 = 0;
	// Wider in memory than on the wire: 0 to 65535 survive the trip, while 70000 does not fit in
	// 16 bits. Check the range before assigning.
	un32 value3 = 0; // travels as u16
	std::string text1;
	un32 value4 = 0;
	// Has the same limit as value3, although value4 just before it has no such note. The reader
	// must take two bytes here, or text2 would start at the wrong place.
	un32 value5 = 0; // travels as u16
	std::string text2;
	std::string text3;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const yixEventItem& inItem);
qvNetReader& operator>>(qvNetReader& ioReader, yixEventItem& outItem);

struct yixEvent
{
	// Lets the reader and the list templates create an event to be filled from the stream, without
	// a connection and without taking the current time.
	yixEvent() = default;
	// The user name and peer address of the connection (when given), the texts and the current time.
	yixEvent(const qvNetObjectHandler* inHandler, const std::string& inText, const std::string& inDetail);

	un32 eventId = kNoObjectID;
	// Comes from the connection, as does address. With a null handler there is no connection to
	// take them from.
	std::string userName;
	qvIPv6 address;
	// Declared before text, whereas the constructor takes inText ahead of inDetail. Both are
	// strings, so a swapped pair of arguments compiles without complaint.
	std::string detail;
	qvDateTime eventTime;
	std::string text;
	// The constructor has no parameter for items; add them afterwards and before the event is
	// written, since the writer puts the count ahead of them.
	std::vector<yixEventItem> items;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const yixEvent& inEvent);
qvNetReader& operator>>(qvNetReader& ioReader, yixEvent& outEvent);
