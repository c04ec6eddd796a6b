/*
 * Converts network objects to and from a byte stream, and derives a field definition, a display
 * text and an event from a few of them. A writer puts the members in a fixed order and its reader
 * takes them back in that order; nothing on the wire names a member, so a change to one side has
 * to be matched on the other and at the peer. Lists travel as a 32-bit count followed by their
 * elements, and vuzReadListCount tests that count against the bytes left before memory is
 * reserved. The list readers defined here append, so a reused target needs its lists emptied
 * first.
 */
#include "voskdns/vuzNetTypes.h"

#include <algorithm>
#include <list>
#include <strings.h>

#include "datastruct/qvFieldDef.h"
#include "debug/qvInfoLog.h"
#include "netobjects/qvNetObjectHandler.h"

namespace
{
// Names the source in the assertion reports of vuzReservationInfo::asString.
constexpr const char* kSourceName = "shared/voskdns/vuzNetTypes";

// Members held as u32 that travel as their low byte, or as u16.
void putByte(qvNetWriter& ioWriter, un32 inValue)
{
	// The mask drops the upper 24 bits without a report: 300 goes out as 44, and 44 is what the
	// reader gets back.
	ioWriter.putUn8(static_cast<un8>(inValue & 0xFF));
}

void putShort(qvNetWriter& ioWriter, un32 inValue)
{
	// Values up to 65535 survive the trip; 70000 would arrive as 4464.
	ioWriter.putUn16(static_cast<un16>(inValue & 0xFFFF));
}

std::string getText(qvNetReader& ioReader)
{
	// The result is a std::string by value, so the caller holds text of its own, independent of
	// the reader's buffer.
	return ioReader.getConstStrPtr();
}

// Widens the address to the 16-byte IPv6 form, so that an address has a fixed size on the wire and
// a list of them can be checked by count alone.
void putAddress(qvNetWriter& ioWriter, const qvIPAddress& inAddress)
{
	ioWriter.putIPv6(qvIPv6(inAddress));
}

// The counterpart of putAddress; asIPAddress turns the IPv6 form back into the type that the
// members hold.
qvIPAddress getAddress(qvNetReader& ioReader)
{
	return ioReader.getIPv6().asIPAddress();
}
}

// Reads a list's count and refuses one that the rest of the message cannot hold. inMinElementBytes
// is the smallest encoding of one element: 5 addresses of 16 bytes need 80 bytes, so with 60 left
// the count is refused. A minimum set too low only weakens the check, but one above the true size
// would reject valid lists.
un32 vuzReadListCount(qvNetReader& ioReader, un32 inMinElementBytes)
{
	const un32 theCount = ioReader.getUn32();
	// The product is taken in 64 bits, because 0x40000000 elements of 4 bytes would wrap to 0 in
	// 32 bits and pass. A minimum of 0 is raised to 1, so an accepted count never exceeds the
	// number of bytes left.
	const un64 theNeeded = static_cast<un64>(theCount) * std::max<un32>(inMinElementBytes, 1);
	if (theNeeded > ioReader.remaining())
	{
		// Reading past the end marks the reader as failed and throws its short-message error.
		ioReader.getData(nullptr, ioReader.remaining() + 1);
	}
	return theCount;
}

// Appends to ioList instead of replacing its content: a list of 2 values that reads a count of 3
// ends with 5. The count is checked before reserve, so a damaged count ends in the reader's error
// and not in a huge allocation.
void vuzReadList(qvNetReader& ioReader, std::vector<un32>& ioList)
{
	const un32 theCount = vuzReadListCount(ioReader, 4);
	ioList.reserve(ioList.size() + theCount);
	for (un32 i = 0; i < theCount; ++i)
		ioList.push_back(ioReader.getUn32());
}

void vuzReadList(qvNetReader& ioReader, std::vector<std::string>& ioList)
{
	// A string is taken to need at least one byte, so this bound is loose: it limits the
	// reservation but does not prove that the strings themselves fit.
	const un32 theCount = vuzReadListCount(ioReader, 1);
	ioList.reserve(ioList.size() + theCount);
	for (un32 i = 0; i < theCount; ++i)
		ioList.push_back(getText(ioReader));
}

void vuzReadList(qvNetReader& ioReader, std::vector<qvIPv6>& ioList)
{
	// Addresses have a fixed size, so this check is exact: once it passes, the bytes for the whole
	// loop are there.
	const un32 theCount = vuzReadListCount(ioReader, 16);
	ioList.reserve(ioList.size() + theCount);
	for (un32 i = 0; i < theCount; ++i)
		ioList.push_back(ioReader.getIPv6());
}

// The count goes first because the reader has no other sign of where the list ends. An empty list
// is a zero count with nothing after it.
void vuzWriteList(qvNetWriter& ioWriter, const std::vector<un32>& inList)
{
	ioWriter.putUn32(static_cast<un32>(inList.size()));
	for (const un32 theValue : inList)
		ioWriter.putUn32(theValue);
}

void vuzWriteList(qvNetWriter& ioWriter, const std::vector<std::string>& inList)
{
	// This count is a number of strings, not of bytes, so the reader cannot skip the list without
	// going through its elements.
	ioWriter.putUn32(static_cast<un32>(inList.size()));
	for (const std::string& theText : inList)
		ioWriter.putString(theText);
}

void vuzWriteList(qvNetWriter& ioWriter, const std::vector<qvIPv6>& inList)
{
	ioWriter.putUn32(static_cast<un32>(inList.size()));
	for (const qvIPv6& theAddress : inList)
		ioWriter.putIPv6(theAddress);
}

// ---- 1 session

qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzSessionInfo& inInfo)
{
	ioWriter.putUn32(inInfo.userId);
	ioWriter.putString(inInfo.userName);
	ioWriter.putDateTime(inInfo.loginTime);
	ioWriter.putIPv6(inInfo.clientAddress);
	vuzWriteList(ioWriter, inInfo.values);
	vuzWriteList(ioWriter, inInfo.texts);
	ioWriter.putUn32(inInfo.value1);
	ioWriter.putBool(inInfo.isAdmin);
	ioWriter.putBool(inInfo.flag2);
	ioWriter.putProperties(inInfo.properties);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, vuzSessionInfo& outInfo)
{
	// Emptied first because vuzReadList appends; without this, a second read into the same object
	// would mix the values of two sessions.
	outInfo.values.clear();
	outInfo.texts.clear();
	outInfo.properties.clear();
	// Not part of the message, so a reused object would otherwise keep the number from its earlier
	// use.
	outInfo.value64 = 0;
	outInfo.userId = ioReader.getUn32();
	outInfo.userName = getText(ioReader);
	outInfo.loginTime = ioReader.getDateTime();
	outInfo.clientAddress = ioReader.getIPv6();
	vuzReadList(ioReader, outInfo.values);
	vuzReadList(ioReader, outInfo.texts);
	outInfo.value1 = ioReader.getUn32();
	outInfo.isAdmin = ioReader.getBool();
	outInfo.flag2 = ioReader.getBool();
	ioReader.getProperties(outInfo.properties);
	return ioReader;
}

// ---- 2 user, 3 group

qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzUserInfo& inInfo)
{
	// The first number is value1 and not the identifier, which comes second; the group format
	// below opens in the same way.
	ioWriter.putUn32(inInfo.value1);
	ioWriter.putUn32(inInfo.userId);
	ioWriter.putString(inInfo.name);
	// One byte on the wire, matching getUn8 in the reader. Sending four here would shift each
	// member after it.
	putByte(ioWriter, inInfo.value2);
	ioWriter.putString(inInfo.text1);
	ioWriter.putString(inInfo.fullName);
	ioWriter.putString(inInfo.text2);
	ioWriter.putString(inInfo.description);
	ioWriter.putString(inInfo.text3);
	ioWriter.putDateTime(inInfo.lastLogin);
	return ioWriter;
}

// Members are assigned as they are read, with no rollback: if the message ends early and the
// reader throws, the ones already taken stay changed in outInfo.
qvNetReader& operator>>(qvNetReader& ioReader, vuzUserInfo& outInfo)
{
	outInfo.value1 = ioReader.getUn32();
	outInfo.userId = ioReader.getUn32();
	outInfo.name = getText(ioReader);
	outInfo.value2 = ioReader.getUn8();
	outInfo.text1 = getText(ioReader);
	outInfo.fullName = getText(ioReader);
	outInfo.text2 = getText(ioReader);
	outInfo.description = getText(ioReader);
	outInfo.text3 = getText(ioReader);
	outInfo.lastLogin = ioReader.getDateTime();
	return ioReader;
}

// Ends with two flags of the same kind. Exchanging them on one side would still parse, so such a
// slip shows up as wrong content and not as an error.
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzGroupInfo& inInfo)
{
	ioWriter.putUn32(inInfo.value1);
	ioWriter.putUn32(inInfo.groupId);
	ioWriter.putString(inInfo.name);
	ioWriter.putString(inInfo.description);
	ioWriter.putBool(inInfo.flag1);
	ioWriter.putBool(inInfo.flag2);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, vuzGroupInfo& outInfo)
{
	outInfo.value1 = ioReader.getUn32();
	outInfo.groupId = ioReader.getUn32();
	outInfo.name = getText(ioReader);
	outInfo.description = getText(ioReader);
	outInfo.flag1 = ioReader.getBool();
	outInfo.flag2 = ioReader.getBool();
	return ioReader;
}

// ---- 4 external data source

qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzExternalDataSource& inSource)
{
	ioWriter.putUn32(inSource.value1);
	ioWriter.putUn32(inSource.value2);
	ioWriter.putUn32(inSource.value3);
	ioWriter.putUn32(inSource.value4);
	ioWriter.putString(inSource.text1);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, vuzExternalDataSource& outSource)
{
	outSource.value1 = ioReader.getUn32();
	outSource.value2 = ioReader.getUn32();
	outSource.value3 = ioReader.getUn32();
	outSource.value4 = ioReader.getUn32();
	outSource.text1 = getText(ioReader);
	return ioReader;
}

// ---- 5 DNS server, 6 DHCP server

qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzDNSServerInfo& inInfo)
{
	ioWriter.putUn32(inInfo.serverId);
	ioWriter.putString(inInfo.name);
	ioWriter.putIPv6(inInfo.address);
	// The port takes two bytes, value1 after it four and value2 one. The reader has to use these
	// same widths, whatever the width of the members that receive them.
	ioWriter.putUn16(inInfo.port);
	ioWriter.putUn32(inInfo.value1);
	putByte(ioWriter, inInfo.value2);
	ioWriter.putString(inInfo.text1);
	ioWriter.putBool(inInfo.flag1);
	ioWriter.putBool(inInfo.flag2);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, vuzDNSServerInfo& outInfo)
{
	outInfo.serverId = ioReader.getUn32();
	outInfo.name = getText(ioReader);
	outInfo.address = ioReader.getIPv6();
	outInfo.port = ioReader.getUn16();
	outInfo.value1 = ioReader.getUn32();
	outInfo.value2 = ioReader.getUn8();
	outInfo.text1 = getText(ioReader);
	outInfo.flag1 = ioReader.getBool();
	outInfo.flag2 = ioReader.getBool();
	return ioReader;
}

// Takes two addresses in a row before the first text and the port, unlike the DNS server format,
// which has one address directly followed by its port. The two server formats are therefore not
// interchangeable, although both open with an id and a name.
qvNetReader& operator>>(qvNetReader& ioReader, vuzDHCPServerInfo& outInfo)
{
	outInfo.serverId = ioReader.getUn32();
	outInfo.name = getText(ioReader);
	outInfo.address1 = ioReader.getIPv6();
	outInfo.address2 = ioReader.getIPv6();
	outInfo.text1 = getText(ioReader);
	outInfo.port = ioReader.getUn16();
	// Both codes are stored as full u32 values without being compared with the known kinds, so an
	// unfamiliar code is kept and does not stop the read.
	outInfo.serverType = ioReader.getUn32();
	outInfo.serverSubType = ioReader.getUn32();
	outInfo.value1 = ioReader.getUn32();
	outInfo.value2 = ioReader.getUn32();
	outInfo.text2 = getText(ioReader);
	// The one number here that takes a single byte; reading it as a u32 would swallow the start of
	// text3.
	outInfo.serverState = ioReader.getUn8();
	outInfo.text3 = getText(ioReader);
	outInfo.text4 = getText(ioReader);
	outInfo.flag1 = ioReader.getBool();
	return ioReader;
}

// ---- 7 to 9 AD forests, sites and subnets

qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzADForestInfo& inInfo)
{
	ioWriter.putUn32(inInfo.forestId);
	ioWriter.putString(inInfo.text1);
	ioWriter.putString(inInfo.text2);
	ioWriter.putString(inInfo.text3);
	ioWriter.putString(inInfo.text4);
	ioWriter.putBool(inInfo.flag1);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, vuzADForestInfo& outInfo)
{
	outInfo.forestId = ioReader.getUn32();
	outInfo.text1 = getText(ioReader);
	outInfo.text2 = getText(ioReader);
	outInfo.text3 = getText(ioReader);
	outInfo.text4 = getText(ioReader);
	outInfo.flag1 = ioReader.getBool();
	return ioReader;
}

// Two numbers stand before the texts, where the subnet format below has three and one text more.
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzADSiteInfo& inInfo)
{
	ioWriter.putUn32(inInfo.value1);
	ioWriter.putUn32(inInfo.value2);
	ioWriter.putString(inInfo.text1);
	ioWriter.putString(inInfo.text2);
	ioWriter.putString(inInfo.text3);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, vuzADSiteInfo& outInfo)
{
	outInfo.value1 = ioReader.getUn32();
	outInfo.value2 = ioReader.getUn32();
	outInfo.text1 = getText(ioReader);
	outInfo.text2 = getText(ioReader);
	outInfo.text3 = getText(ioReader);
	return ioReader;
}

// The three leading numbers are sent singly, without a count, so adding a fourth would change the
// format for the peer as well.
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzADSubnetInfo& inInfo)
{
	ioWriter.putUn32(inInfo.value1);
	ioWriter.putUn32(inInfo.value2);
	ioWriter.putUn32(inInfo.value3);
	ioWriter.putString(inInfo.text1);
	ioWriter.putString(inInfo.text2);
	ioWriter.putString(inInfo.text3);
	ioWriter.putString(inInfo.text4);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, vuzADSubnetInfo& outInfo)
{
	outInfo.value1 = ioReader.getUn32();
	outInfo.value2 = ioReader.getUn32();
	outInfo.value3 = ioReader.getUn32();
	outInfo.text1 = getText(ioReader);
	outInfo.text2 = getText(ioReader);
	outInfo.text3 = getText(ioReader);
	outInfo.text4 = getText(ioReader);
	return ioReader;
}

// ---- 10 zone, 11 address space

qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzZoneInfo& inInfo)
{
	ioWriter.putUn32(inInfo.value1);
	ioWriter.putUn32(inInfo.value2);
	ioWriter.putString(inInfo.text1);
	ioWriter.putString(inInfo.text2);
	ioWriter.putUn32(inInfo.value3);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, vuzZoneInfo& outInfo)
{
	outInfo.value1 = ioReader.getUn32();
	outInfo.value2 = ioReader.getUn32();
	outInfo.text1 = getText(ioReader);
	outInfo.text2 = getText(ioReader);
	outInfo.value3 = ioReader.getUn32();
	return ioReader;
}

// The number leads and the two texts follow, name before description, which is the order the
// reader relies on to tell them apart.
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzAddressSpace& inSpace)
{
	ioWriter.putUn32(inSpace.value1);
	ioWriter.putString(inSpace.name);
	ioWriter.putString(inSpace.description);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, vuzAddressSpace& outSpace)
{
	outSpace.value1 = ioReader.getUn32();
	outSpace.name = getText(ioReader);
	outSpace.description = getText(ioReader);
	return ioReader;
}

// ---- 12 and 13 custom-field definitions

qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzCustomFieldCloudTag& inTag)
{
	ioWriter.putUn32(inTag.value1);
	ioWriter.putString(inTag.text1);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, vuzCustomFieldCloudTag& outTag)
{
	outTag.value1 = ioReader.getUn32();
	outTag.text1 = getText(ioReader);
	return ioReader;
}

// Has the same layout as a cloud tag, a number and a text, but belongs to the other list of a
// custom field.
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzCustomFieldListItem& inItem)
{
	ioWriter.putUn32(inItem.value1);
	ioWriter.putString(inItem.text1);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, vuzCustomFieldListItem& outItem)
{
	outItem.value1 = ioReader.getUn32();
	outItem.text1 = getText(ioReader);
	return ioReader;
}

qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzCustomField& inField)
{
	ioWriter.putUn32(inField.fieldId);
	ioWriter.putUn32(inField.objectType);
	ioWriter.putString(inField.name);
	ioWriter.putUn32(inField.fieldType);
	ioWriter.putBool(inField.flag1);
	ioWriter.putBool(inField.mandatory);
	// Sent as a u32 amid booleans because readOnly is held as a number; toFieldDef later reduces
	// it to zero or nonzero.
	ioWriter.putUn32(inField.readOnly);
	ioWriter.putString(inField.defaultValue);
	ioWriter.putBool(inField.multiLine);
	ioWriter.putBool(inField.strictList);
	ioWriter.putUn32(inField.value1);
	ioWriter.putString(inField.text1);
	// Tags go before list items. Their elements look alike on the wire, so exchanging the two
	// lists on one side would parse without an error and turn tags into items.
	vuzWriteList(ioWriter, inField.cloudTags);
	vuzWriteList(ioWriter, inField.listItems);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, vuzCustomField& outField)
{
	outField.fieldId = ioReader.getUn32();
	outField.objectType = ioReader.getUn32();
	outField.name = getText(ioReader);
	outField.fieldType = ioReader.getUn32();
	outField.flag1 = ioReader.getBool();
	outField.mandatory = ioReader.getBool();
	outField.readOnly = ioReader.getUn32();
	outField.defaultValue = getText(ioReader);
	outField.multiLine = ioReader.getBool();
	outField.strictList = ioReader.getBool();
	outField.value1 = ioReader.getUn32();
	outField.text1 = getText(ioReader);
	vuzReadList(ioReader, outField.cloudTags);
	vuzReadList(ioReader, outField.listItems);
	return ioReader;
}

// Turns the custom field into a new field definition, returned by value. The id is the prefix
// joined with the decimal number, so prefix "c" and fieldId 12 give "c12". Label, default,
// mandatory flag and the auxiliary settings are made for each type; the text option, picklist and
// cloud tags only for fieldType 0.
qvFieldDef vuzCustomField::toFieldDef(const std::string& inPrefix) const
{
	// The complement of the array value: it has each bit set except those of type_array.
	constexpr un32 kAnyButArray = ~static_cast<un32>(qvFieldDef::type_array);
	qvFieldDef theDef;
	theDef.setID(inPrefix + std::to_string(fieldId));
	// Maps the wire's code to a definition type: 0 is text, 1 a flag, 2 an address and 3 an
	// integer. For another code the definition keeps the type that a new qvFieldDef starts with.
	switch (fieldType)
	{
	case 0:
		theDef.setType(qvFieldDef::type_str);
		break;
	case 1:
		theDef.setType(qvFieldDef::type_flag);
		break;
	case 2:
		theDef.setType(qvFieldDef::type_ip);
		break;
	case 3:
		theDef.setType(qvFieldDef::type_int);
		break;
	default:
		break;
	}
	theDef.setMandatory(mandatory);
	theDef.expect(kAnyButArray);
	theDef.setDefaultValue(defaultValue);
	theDef.setLabel(name);
	if (fieldType == 0)
	{
		// The expectation is narrowed to text for the settings that belong to text fields, and the
		// call after this block widens it again for the remaining ones.
		theDef.expect(qvFieldDef::type_str);
		theDef.setTextOption(multiLine);
		// The items are carried over only with this flag set; with it clear, listItems may be
		// filled and the definition still gets no picklist from here.
		if (strictList)
		{
			std::list<std::string> thePicklist;
			for (const vuzCustomFieldListItem& theItem : listItems)
				thePicklist.push_back(theItem.text1);
			theDef.setPicklist(thePicklist);
		}
		// Starts from the tags the definition already has and adds the field's own, since
		// setCloudTags is handed the complete list.
		std::list<qvFieldDef::cloudTag> theTags = theDef.getCloudTags();
		for (const vuzCustomFieldCloudTag& theTag : cloudTags)
			theTags.push_back({theTag.value1, theTag.text1});
		theDef.setCloudTags(theTags);
	}
	theDef.expect(kAnyButArray);
	// A value of 2 sets the flag just as 1 does; only 0 leaves it clear.
	theDef.setAuxFlag(readOnly != 0);
	theDef.setAuxText2(text1);
	return theDef;
}

// ---- 14 to 18 field order and values, import failures

qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzCustomFieldOrder& inOrder)
{
	ioWriter.putUn32(inOrder.fieldId);
	ioWriter.putUn32(inOrder.position);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, vuzCustomFieldOrder& outOrder)
{
	outOrder.fieldId = ioReader.getUn32();
	outOrder.position = ioReader.getUn32();
	return ioReader;
}

qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzCustomFieldValue& inValue)
{
	ioWriter.putUn32(inValue.fieldId);
	// Works on a copy because inValue is const and must keep its tabs. Each tab becomes one blank,
	// so the length stays the same, but the reader cannot tell such a blank from a real one and
	// the change is not undone.
	std::string theText = inValue.value;
	std::replace(theText.begin(), theText.end(), '\t', ' ');
	ioWriter.putString(theText);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, vuzCustomFieldValue& outValue)
{
	outValue.fieldId = ioReader.getUn32();
	outValue.value = getText(ioReader);
	return ioReader;
}

// One object id stands before the whole list, so the values that follow belong to that object.
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzCustomFieldValuesObjectID& inValues)
{
	ioWriter.putUn32(inValues.objectId);
	vuzWriteList(ioWriter, inValues.values);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, vuzCustomFieldValuesObjectID& outValues)
{
	outValues.objectId = ioReader.getUn32();
	vuzReadList(ioReader, outValues.values);
	return ioReader;
}

// Like the format above, but the owner of the values is given by its address and not by an object
// id.
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzIpamDeviceWithCustomFieldValues& inDevice)
{
	ioWriter.putIPv6(inDevice.address);
	vuzWriteList(ioWriter, inDevice.values);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, vuzIpamDeviceWithCustomFieldValues& outDevice)
{
	outDevice.address = ioReader.getIPv6();
	vuzReadList(ioReader, outDevice.values);
	return ioReader;
}

qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzImportDataCreateFailure& inFailure)
{
	ioWriter.putUn32(inFailure.index);
	// The error uses the writer's own message format, so its layout is not fixed here, and the
	// reader has to use the matching getErrorMessage. It stands last, after the index.
	ioWriter.putErrorMessage(inFailure.error);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, vuzImportDataCreateFailure& outFailure)
{
	outFailure.index = ioReader.getUn32();
	ioReader.getErrorMessage(outFailure.error);
	return ioReader;
}

// ---- 19 to 24 filters, folders and identities

qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzFilterInfo& inInfo)
{
	ioWriter.putUn32(inInfo.filterId);
	ioWriter.putBool(inInfo.flag1);
	ioWriter.putString(inInfo.filter);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, vuzFilterInfo& outInfo)
{
	outInfo.filterId = ioReader.getUn32();
	outInfo.flag1 = ioReader.getBool();
	outInfo.filter = getText(ioReader);
	return ioReader;
}

// The parent is given by id and not as a nested record, so one folder can be read without any
// other.
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzFolderInfo& inInfo)
{
	ioWriter.putUn32(inInfo.folderId);
	ioWriter.putUn32(inInfo.parentId);
	ioWriter.putUn32(inInfo.objectType);
	ioWriter.putString(inInfo.name);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, vuzFolderInfo& outInfo)
{
	outInfo.folderId = ioReader.getUn32();
	outInfo.parentId = ioReader.getUn32();
	outInfo.objectType = ioReader.getUn32();
	outInfo.name = getText(ioReader);
	return ioReader;
}

// Two plain numbers of equal width: the reader cannot notice an exchange, so their order has to be
// kept on both sides.
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzFolderEntryInfo& inInfo)
{
	ioWriter.putUn32(inInfo.value1);
	ioWriter.putUn32(inInfo.value2);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, vuzFolderEntryInfo& outInfo)
{
	outInfo.value1 = ioReader.getUn32();
	outInfo.value2 = ioReader.getUn32();
	return ioReader;
}

// The kind goes first in one byte, then the id as a u32. The access and named formats below begin
// with the same pair, written out again there, so a change to the pair has to be made in three
// places.
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzIdentity& inIdentity)
{
	ioWriter.putUn8(inIdentity.identityKind);
	ioWriter.putUn32(inIdentity.identityId);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, vuzIdentity& outIdentity)
{
	outIdentity.identityKind = ioReader.getUn8();
	outIdentity.identityId = ioReader.getUn32();
	return ioReader;
}

// Extends the kind and id pair with three numbers and two flags. The flags close the record, so a
// vuzIdentity reader applied to it would stop after the pair and leave the rest unread.
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzIdentityAccess& inAccess)
{
	ioWriter.putUn8(inAccess.identityKind);
	ioWriter.putUn32(inAccess.identityId);
	ioWriter.putUn32(inAccess.value1);
	ioWriter.putUn32(inAccess.value2);
	ioWriter.putUn32(inAccess.value3);
	ioWriter.putBool(inAccess.flag1);
	ioWriter.putBool(inAccess.flag2);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, vuzIdentityAccess& outAccess)
{
	outAccess.identityKind = ioReader.getUn8();
	outAccess.identityId = ioReader.getUn32();
	outAccess.value1 = ioReader.getUn32();
	outAccess.value2 = ioReader.getUn32();
	outAccess.value3 = ioReader.getUn32();
	outAccess.flag1 = ioReader.getBool();
	outAccess.flag2 = ioReader.getBool();
	return ioReader;
}

// The name follows the kind and id pair, which still identifies the entry.
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzNamedIdentity& inIdentity)
{
	ioWriter.putUn8(inIdentity.identityKind);
	ioWriter.putUn32(inIdentity.identityId);
	ioWriter.putString(inIdentity.name);
	ioWriter.putBool(inIdentity.flag1);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, vuzNamedIdentity& outIdentity)
{
	outIdentity.identityKind = ioReader.getUn8();
	outIdentity.identityId = ioReader.getUn32();
	outIdentity.name = getText(ioReader);
	outIdentity.flag1 = ioReader.getBool();
	return ioReader;
}

// ---- 25 schedule

qvNetWriter& operator<<(qvNetWriter& ioWriter, const yixSchedule& inSchedule)
{
	ioWriter.putUn32(inSchedule.value1);
	ioWriter.putUn32(inSchedule.value2);
	ioWriter.putUn32(inSchedule.value3);
	ioWriter.putBool(inSchedule.flag1);
	ioWriter.putUn32(inSchedule.value4);
	ioWriter.putUn32(inSchedule.value5);
	ioWriter.putDateTime(inSchedule.time);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, yixSchedule& outSchedule)
{
	outSchedule.value1 = ioReader.getUn32();
	outSchedule.value2 = ioReader.getUn32();
	outSchedule.value3 = ioReader.getUn32();
	outSchedule.flag1 = ioReader.getBool();
	outSchedule.value4 = ioReader.getUn32();
	outSchedule.value5 = ioReader.getUn32();
	outSchedule.time = ioReader.getDateTime();
	return ioReader;
}

// ---- 26, 27 host records

qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzRecInfo& inInfo)
{
	ioWriter.putUn32(inInfo.value1);
	// The record is written by its own operator, so its layout is not repeated here, and a change
	// there changes this message and the host message below.
	ioWriter << inInfo.record;
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, vuzRecInfo& outInfo)
{
	outInfo.value1 = ioReader.getUn32();
	ioReader >> outInfo.record;
	return ioReader;
}

qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzHostInfo& inInfo)
{
	ioWriter.putUn32(inInfo.value1);
	ioWriter << inInfo.record;
	// The single record above goes without a count, so it is present in each message; only this
	// list can be empty.
	vuzWriteList(ioWriter, inInfo.records);
	ioWriter.putString(inInfo.text1);
	putByte(ioWriter, inInfo.value2);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, vuzHostInfo& outInfo)
{
	outInfo.value1 = ioReader.getUn32();
	ioReader >> outInfo.record;
	vuzReadList(ioReader, outInfo.records);
	outInfo.text1 = getText(ioReader);
	outInfo.value2 = ioReader.getUn8();
	return ioReader;
}

// ---- 28 scope monitor

qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzScopeMonitor& inMonitor)
{
	ioWriter.putBool(inMonitor.flag1);
	ioWriter.putBool(inMonitor.flag2);
	ioWriter.putBool(inMonitor.flag3);
	ioWriter.putUn32(inMonitor.value1);
	ioWriter.putUn32(inMonitor.value2);
	ioWriter.putString(inMonitor.text1);
	ioWriter.putString(inMonitor.text2);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, vuzScopeMonitor& outMonitor)
{
	outMonitor.flag1 = ioReader.getBool();
	outMonitor.flag2 = ioReader.getBool();
	outMonitor.flag3 = ioReader.getBool();
	outMonitor.value1 = ioReader.getUn32();
	outMonitor.value2 = ioReader.getUn32();
	outMonitor.text1 = getText(ioReader);
	outMonitor.text2 = getText(ioReader);
	return ioReader;
}

// ---- 29 to 31 interfaces, devices, discovery entries (their wire order is not their member order)

qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzInterfaceInfo& inInfo)
{
	vuzWriteList(ioWriter, inInfo.addresses);
	ioWriter.putString(inInfo.text2);
	ioWriter.putUn32(inInfo.value2);
	ioWriter.putUn32(inInfo.value1);
	ioWriter.putString(inInfo.text1);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, vuzInterfaceInfo& outInfo)
{
	vuzReadList(ioReader, outInfo.addresses);
	outInfo.text2 = getText(ioReader);
	outInfo.value2 = ioReader.getUn32();
	outInfo.value1 = ioReader.getUn32();
	outInfo.text1 = getText(ioReader);
	return ioReader;
}

// value2 goes before value1. Both are u32, so reversing them on one side alone would parse
// cleanly: a value2 of 7 and a value1 of 9 would arrive exchanged.
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzDeviceInfo& inInfo)
{
	ioWriter.putUn32(inInfo.value2);
	ioWriter.putUn32(inInfo.value1);
	ioWriter.putString(inInfo.text1);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, vuzDeviceInfo& outInfo)
{
	outInfo.value2 = ioReader.getUn32();
	outInfo.value1 = ioReader.getUn32();
	outInfo.text1 = getText(ioReader);
	return ioReader;
}

// The address stands after the first text, and text4 comes behind both numbers, so the members are
// not grouped by type on the wire.
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzNetworkDiscoveryInfo& inInfo)
{
	ioWriter.putString(inInfo.text1);
	ioWriter.putIPv6(inInfo.address);
	ioWriter.putString(inInfo.text2);
	ioWriter.putString(inInfo.text3);
	ioWriter.putUn32(inInfo.value1);
	ioWriter.putUn32(inInfo.value2);
	ioWriter.putString(inInfo.text4);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, vuzNetworkDiscoveryInfo& outInfo)
{
	outInfo.text1 = getText(ioReader);
	outInfo.address = ioReader.getIPv6();
	outInfo.text2 = getText(ioReader);
	outInfo.text3 = getText(ioReader);
	outInfo.value1 = ioReader.getUn32();
	outInfo.value2 = ioReader.getUn32();
	outInfo.text4 = getText(ioReader);
	return ioReader;
}

// ---- 32, 33 IPAM ranges

qvNetWriter& operator<<(qvNetWriter& ioWriter, const ipamRange& inRange)
{
	ioWriter.putUn32(inRange.value1);
	ioWriter.putUn32(inRange.rangeId);
	ioWriter.putUn32(inRange.value2);
	ioWriter.putUn32(inRange.value3);
	// The blocks are written by hand as a count and then from and to pairs. A pair takes 32 bytes,
	// which is the minimum the reader hands to vuzReadListCount.
	ioWriter.putUn32(static_cast<un32>(inRange.addressBlocks.size()));
	for (const qvIPRange& theBlock : inRange.addressBlocks)
	{
		ioWriter.putIPv6(theBlock.from);
		ioWriter.putIPv6(theBlock.to);
	}
	ioWriter.putUn32(inRange.rangeType);
	// The range's own ends follow the blocks and are separate from them; they are sent even when
	// there are no blocks.
	ioWriter.putIPv6(inRange.from);
	ioWriter.putIPv6(inRange.to);
	ioWriter.putBool(inRange.autoAssign);
	ioWriter.putBool(inRange.subnet);
	ioWriter.putBool(inRange.locked);
	ioWriter.putBool(inRange.flag4);
	// The only 64-bit member here, placed between flag4 and flag5; the reader has to take 8 bytes
	// at this point.
	ioWriter.putUn64(inRange.value64);
	ioWriter.putBool(inRange.flag5);
	ioWriter.putUn32(inRange.utilization1);
	ioWriter.putUn32(inRange.utilization2);
	vuzWriteList(ioWriter, inRange.discovery);
	ioWriter.putDateTime(inRange.time);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, ipamRange& outRange)
{
	outRange.value1 = ioReader.getUn32();
	outRange.rangeId = ioReader.getUn32();
	outRange.value2 = ioReader.getUn32();
	outRange.value3 = ioReader.getUn32();
	// 32 bytes are one pair of addresses, so a count of 3 needs at least 96 bytes left in the
	// message.
	const un32 theBlocks = vuzReadListCount(ioReader, 32);
	// The new blocks go behind those already in outRange, so a reused range has to be emptied by
	// the caller if only the message's blocks are wanted.
	outRange.addressBlocks.reserve(outRange.addressBlocks.size() + theBlocks);
	for (un32 i = 0; i < theBlocks; ++i)
	{
		// Read into locals because C++ does not fix the order in which function arguments are
		// evaluated; with both reads inside emplace_back, from and to could be exchanged.
		const qvIPv6 theFrom = ioReader.getIPv6();
		const qvIPv6 theTo = ioReader.getIPv6();
		outRange.addressBlocks.emplace_back(theFrom, theTo);
	}
	outRange.rangeType = ioReader.getUn32();
	outRange.from = ioReader.getIPv6();
	outRange.to = ioReader.getIPv6();
	outRange.autoAssign = ioReader.getBool();
	outRange.subnet = ioReader.getBool();
	outRange.locked = ioReader.getBool();
	outRange.flag4 = ioReader.getBool();
	outRange.value64 = ioReader.getUn64();
	outRange.flag5 = ioReader.getBool();
	outRange.utilization1 = ioReader.getUn32();
	outRange.utilization2 = ioReader.getUn32();
	vuzReadList(ioReader, outRange.discovery);
	outRange.time = ioReader.getDateTime();
	return ioReader;
}

// The whole range comes first and has no length in front of it, so its reader has to consume
// exactly what was written, or the values would be read from the wrong place.
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzIpamRangeWithCustomFieldValues& inRange)
{
	ioWriter << inRange.range;
	vuzWriteList(ioWriter, inRange.values);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, vuzIpamRangeWithCustomFieldValues& outRange)
{
	ioReader >> outRange.range;
	vuzReadList(ioReader, outRange.values);
	return ioReader;
}

// ---- 34, 35 pools and exclusions

qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzAddressPoolInfo& inPool)
{
	ioWriter.putUn32(inPool.poolId);
	ioWriter.putUn32(inPool.scopeId);
	putAddress(ioWriter, inPool.start);
	putAddress(ioWriter, inPool.end);
	ioWriter.putString(inPool.text1);
	ioWriter.putString(inPool.text2);
	ioWriter.putString(inPool.text3);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, vuzAddressPoolInfo& outPool)
{
	outPool.poolId = ioReader.getUn32();
	outPool.scopeId = ioReader.getUn32();
	outPool.start = getAddress(ioReader);
	outPool.end = getAddress(ioReader);
	outPool.text1 = getText(ioReader);
	outPool.text2 = getText(ioReader);
	outPool.text3 = getText(ioReader);
	return ioReader;
}

// Opens like a pool, with its own id, the scope's id and both ends, but carries no texts.
qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzExclusionInfo& inExclusion)
{
	ioWriter.putUn32(inExclusion.exclusionId);
	ioWriter.putUn32(inExclusion.scopeId);
	putAddress(ioWriter, inExclusion.start);
	putAddress(ioWriter, inExclusion.end);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, vuzExclusionInfo& outExclusion)
{
	outExclusion.exclusionId = ioReader.getUn32();
	outExclusion.scopeId = ioReader.getUn32();
	outExclusion.start = getAddress(ioReader);
	outExclusion.end = getAddress(ioReader);
	return ioReader;
}

// ---- 36 reservation

qvNetWriter& operator<<(qvNetWriter& ioWriter, const vuzReservationInfo& inReservation)
{
	ioWriter.putUn32(inReservation.reservationId);
	ioWriter.putUn32(inReservation.scopeValue1);
	ioWriter.putUn32(inReservation.scopeValue2);
	ioWriter.putUn32(inReservation.value4);
	ioWriter.putString(inReservation.name);
	// One byte between two texts; a value above 255 would lose its upper part here.
	putByte(ioWriter, inReservation.value6);
	ioWriter.putString(inReservation.clientIdentifier);
	// A loop is needed because the elements are converted by putAddress. The result has the same
	// form as a written list of qvIPv6: the count, then 16 bytes per address.
	ioWriter.putUn32(static_cast<un32>(inReservation.addresses.size()));
	for (const qvIPAddress& theAddress : inReservation.addresses)
		putAddress(ioWriter, theAddress);
	// All six texts are sent, empty or not, so the reader needs no marker for which of them are in
	// use.
	ioWriter.putString(inReservation.description);
	ioWriter.putString(inReservation.protocol);
	ioWriter.putString(inReservation.ddnsHostName);
	ioWriter.putString(inReservation.filename);
	ioWriter.putString(inReservation.serverName);
	ioWriter.putString(inReservation.nextServer);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, vuzReservationInfo& outReservation)
{
	outReservation.reservationId = ioReader.getUn32();
	outReservation.scopeValue1 = ioReader.getUn32();
	outReservation.scopeValue2 = ioReader.getUn32();
	outReservation.value4 = ioReader.getUn32();
	outReservation.name = getText(ioReader);
	outReservation.value6 = ioReader.getUn8();
	outReservation.clientIdentifier = getText(ioReader);
	const un32 theCount = vuzReadListCount(ioReader, 16);
	// Addresses already in outReservation stay in front of the new ones, so the caller should pass
	// an object whose list is empty.
	outReservation.addresses.reserve(outReservation.addresses.size() + theCount);
	for (un32 i = 0; i < theCount; ++i)
		outReservation.addresses.push_back(getAddress(ioReader));
	outReservation.description = getText(ioReader);
	outReservation.protocol = getText(ioReader);
	outReservation.ddnsHostName = getText(ioReader);
	outReservation.filename = getText(ioReader);
	outReservation.serverName = getText(ioReader);
	outReservation.nextServer = getText(ioReader);
	return ioReader;
}

// Builds a one-line description: the name, then client identifier and addresses if present, then
// either description and protocol or the four boot fields. The boot fields appear only when
// description and protocol are both empty. Empty parts are left out, so a reservation with nothing
// but a name gives just that name.
std::string vuzReservationInfo::asString() const
{
	// Tests that the two groups of fields are not filled together. The outcome is only reported;
	// the text below is built in the same way whatever the rows say.
	if (qvInfoLog::checksEnabled())
	{
		const bool theBootFields = !(ddnsHostName.empty() && filename.empty() && serverName.empty() && nextServer.empty());
		const bool theDhcpFields = !(description.empty() && protocol.empty());
		// Each row pairs a condition with the wording to report. With description and filename
		// both filled, the first and fourth rows fail, so one mixture is reported from either
		// side.
		const struct
		{
			bool itsHolds;
			const char* itsText;
		} kChecks[] = {
		    {description.empty() || !theBootFields,
		     "description.empty() || (ddnsHostName.empty() && filename.empty() && serverName.empty() && "
		     "nextServer.empty())"},
		    {protocol.empty() || !theBootFields,
		     "protocol.empty() || (ddnsHostName.empty() && filename.empty() && serverName.empty() && "
		     "nextServer.empty())"},
		    {ddnsHostName.empty() || !theDhcpFields, "ddnsHostName.empty() || (description.empty() && protocol.empty())"},
		    {filename.empty() || !theDhcpFields, "filename.empty() || (description.empty() && protocol.empty())"},
		    {serverName.empty() || !theDhcpFields, "serverName.empty() || (description.empty() && protocol.empty())"},
		    {nextServer.empty() || !theDhcpFields, "nextServer.empty() || (description.empty() && protocol.empty())"},
		};
		// The line number passed is the same for each row, so the text is what tells the failures
		// apart.
		for (const auto& theCheck : kChecks)
			if (!theCheck.itsHolds)
				qvInfoLog::assertionFailed(kSourceName, __LINE__, theCheck.itsText);
	}

	std::string theText = name;
	if (!clientIdentifier.empty())
		theText += " Client Identifier \"" + clientIdentifier + "\"";
	if (!addresses.empty())
	{
		theText += " Reserved Address(es) [";
		for (size_t i = 0; i < addresses.size(); ++i)
		{
			if (i > 0)
				theText += ", ";
			theText += addresses[i].dottedFormat();
		}
		theText += "]";
	}
	if (!description.empty())
	{
		theText += " Description \"" + description + "\"";
		// A description without a protocol ends the text here. With a protocol, control passes the
		// else branch and reaches the protocol wording at the end.
		if (protocol.empty())
			return theText;
	}
	else if (protocol.empty())
	{
		// The pairs point at the members, so no text is copied. The label brings the opening quote
		// and the loop adds the closing one: a filename of boot.img adds Filename "boot.img".
		const std::pair<const char*, const std::string*> kBootFields[] = {{" DDNS Host Name \"", &ddnsHostName},
		                                                                  {" Filename \"", &filename},
		                                                                  {" Server Name \"", &serverName},
		                                                                  {" Next Server \"", &nextServer}};
		for (const auto& [theLabel, theValue] : kBootFields)
			if (!theValue->empty())
				theText += theLabel + *theValue + "\"";
		return theText;
	}
	// Compared without regard to case, so "both" and "BOTH" give the same wording; another
	// protocol is shown as it was received. Only a protocol that is not empty gets this far.
	if (::strcasecmp(protocol.c_str(), "BOTH") == 0)
		theText += " Both DHCP and BOOTP Protocols";
	else
		theText += " Protocol " + protocol;
	return theText;
}

// ---- 37 events

qvNetWriter& operator<<(qvNetWriter& ioWriter, const yixEventItem& inItem)
{
	ioWriter.putUn32(inItem.value1);
	ioWriter.putUn32(inItem.value2);
	// Two bytes on the wire, as is value5 below, while the other numbers of an item take four.
	putShort(ioWriter, inItem.value3);
	ioWriter.putString(inItem.text1);
	ioWriter.putUn32(inItem.value4);
	putShort(ioWriter, inItem.value5);
	ioWriter.putString(inItem.text2);
	ioWriter.putString(inItem.text3);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, yixEventItem& outItem)
{
	// An item that a short message cuts off keeps these two at "none".
	outItem.value1 = kNoObjectID;
	// Overwritten three lines below; until then a reader that throws while value1 or value2 is
	// read leaves this marker in place.
	outItem.value3 = kNoObjectID;
	outItem.value1 = ioReader.getUn32();
	outItem.value2 = ioReader.getUn32();
	outItem.value3 = ioReader.getUn16();
	outItem.text1 = getText(ioReader);
	outItem.value4 = ioReader.getUn32();
	outItem.value5 = ioReader.getUn16();
	outItem.text2 = getText(ioReader);
	outItem.text3 = getText(ioReader);
	return ioReader;
}

// Stamps the event with the current time and takes user name and peer address from the handler
// right away, without keeping the pointer. A null handler is accepted: userName and address then
// stay as the members start out.
yixEvent::yixEvent(const qvNetObjectHandler* inHandler, const std::string& inText, const std::string& inDetail)
    : detail(inDetail), eventTime(qvDateTime::init_current, true), text(inText)
{
	if (inHandler)
	{
		userName = inHandler->getUserName();
		address = inHandler->getPeerAddress();
	}
}

qvNetWriter& operator<<(qvNetWriter& ioWriter, const yixEvent& inEvent)
{
	ioWriter.putUn32(inEvent.eventId);
	// The detail goes before the text, the reverse of the constructor's parameters. Both are
	// strings, so confusing them would not be noticed on reading.
	ioWriter.putString(inEvent.detail);
	ioWriter.putString(inEvent.userName);
	ioWriter.putIPv6(inEvent.address);
	ioWriter.putDateTime(inEvent.eventTime);
	ioWriter.putString(inEvent.text);
	// The items close the message, behind the event's own members, and the reader takes them last
	// as well.
	vuzWriteList(ioWriter, inEvent.items);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, yixEvent& outEvent)
{
	outEvent.eventId = ioReader.getUn32();
	outEvent.detail = getText(ioReader);
	outEvent.userName = getText(ioReader);
	outEvent.address = ioReader.getIPv6();
	outEvent.eventTime = ioReader.getDateTime();
	outEvent.text = getText(ioReader);
	vuzReadList(ioReader, outEvent.items);
	return ioReader;
}
