/*
 * Builds field definitions, checks proposed values against them and moves them over the wire. A
 * setup method fixes the type and resets the fields common to the types; the guarded setters then
 * change single fields, each first testing through expect that the type fits. validate picks its
 * check by the type bit and reports a refusal by throwing, so a normal return means acceptance.
 * The wire operators carry the fields in one fixed order, without checking the type.
 */
#include "datastruct/qvFieldDef.h"

#include "datastruct/qvFieldUtil.h"
#include "debug/qvInfoLog.h"
#include "messages/qvException.h"
#include "messages/qvStandardTexts.h"
#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetWriter.h"
#include "util/qvIPAddress.h"
#include "util/qvIPv6.h"
#include "util/qvStringParser.h"
#include "util/qvStringUtils.h"

namespace
{
constexpr un16 kInvalidInput = 2049;
// With this mask expect refuses just a type that has no bit besides type_array: 128 alone or 0
// fails, while 129 (an array of type_str) passes.
constexpr un32 kAllButArray = ~static_cast<un32>(qvFieldDef::type_array);

// Replaces $n in the template with the quoted label. Being noreturn, it lets the checks in
// validate go on without an else after a refusal.
[[noreturn]] void refuse(const char* inTemplate, const std::string& inLabel)
{
	throw qvException(kInvalidInput, inTemplate, 'n', qvStringUtils::quoteString(inLabel));
}

// An IPv4 dotted quad or an IPv6 text; reverse-zone names are not addresses here.
bool parseAddress(const std::string& inText, qvIPv6& outAddress, bool inAllowIPv4)
{
	un8 theBytes[16];
	// The dotted quad is tried first and fills four of the 16 bytes; the IPv6 attempt then uses
	// the same buffer from its start.
	if (inAllowIPv4 && qvIPv6::inet_pton4(inText.c_str(), theBytes))
	{
		outAddress = qvIPv6(theBytes[0], theBytes[1], theBytes[2], theBytes[3]);
		return true;
	}
	if (qvIPv6::inet_pton6(inText.c_str(), theBytes))
	{
		outAddress = qvIPv6(theBytes);
		return true;
	}
	return false;
}

// Parsing is not enough: the parsed address must also pass isLegal.
bool isLegalAddress(const std::string& inText, bool inAllowIPv4)
{
	qvIPv6 theAddress;
	return parseAddress(inText, theAddress, inAllowIPv4) && theAddress.isLegal();
}

bool isLaxDomainName(const std::string& inText)
{
	return qvStringParser::isNonStrictDomainName(inText.c_str(), inText.size());
}

bool inPicklist(const std::list<std::string>& inPicklist, const std::string& inValue)
{
	// The comparison is exact, including upper and lower case.
	for (const std::string& theEntry : inPicklist)
		if (theEntry == inValue)
			return true;
	return false;
}
}

// ---- Setup ----

void qvFieldDef::setupCommon(un32 inType, const std::string& inID, const std::string& inLabel,
                             const std::string& inAuxText1, const std::string& inDefault, bool inAuxFlag,
                             bool inMandatory)
{
	// When a definition is set up again, what is not assigned here keeps its earlier value: the
	// second aux text, the number and array limits, the FQDN flag and the cloud tags. The setups
	// for strings and integers assign the ones they use themselves.
	itsType = inType;
	itsID = inID;
	itsLabel = inLabel;
	itsAuxText1 = inAuxText1;
	itsDefault = inDefault;
	itsAuxFlag = inAuxFlag;
	itsMandatory = inMandatory;
	itsTextOption = false;
	itsPicklist.clear();
}

void qvFieldDef::setupAsStr(const std::string& inID, const std::string& inLabel, const std::string& inAuxText1,
                            const std::string& inDefault, bool inAuxFlag, bool inMandatory, bool inTextOption,
                            bool inRequireFQDN, const std::list<std::string>* inPicklist)
{
	setupCommon(type_str, inID, inLabel, inAuxText1, inDefault, inAuxFlag, inMandatory);
	itsTextOption = inTextOption;
	itsRequireFQDN = inRequireFQDN;
	// setupCommon has emptied the picklist, so a null pointer means that there is none.
	if (inPicklist)
		itsPicklist = *inPicklist;
}

void qvFieldDef::setupAsHexStr(const std::string& inID, const std::string& inLabel, const std::string& inAuxText1,
                               const std::string& inDefault, bool inAuxFlag, bool inMandatory)
{
	setupCommon(type_hexStr, inID, inLabel, inAuxText1, inDefault, inAuxFlag, inMandatory);
}

void qvFieldDef::setupAsFlag(const std::string& inID, const std::string& inLabel, const std::string& inAuxText1,
                             const std::string& inDefault, bool inAuxFlag, bool inMandatory)
{
	setupCommon(type_flag, inID, inLabel, inAuxText1, inDefault, inAuxFlag, inMandatory);
}

void qvFieldDef::setupAsIPDomain(const std::string& inID, const std::string& inLabel, const std::string& inAuxText1,
                                 const std::string& inDefault, bool inAuxFlag, bool inMandatory)
{
	setupCommon(type_ipDomain, inID, inLabel, inAuxText1, inDefault, inAuxFlag, inMandatory);
}

void qvFieldDef::setupAsIP(const std::string& inID, const std::string& inLabel, const std::string& inAuxText1,
                           const std::string& inDefault, bool inAuxFlag, bool inMandatory)
{
	setupCommon(type_ip, inID, inLabel, inAuxText1, inDefault, inAuxFlag, inMandatory);
}

void qvFieldDef::setupAsInt(const std::string& inID, const std::string& inLabel, const std::string& inAuxText1,
                            const std::string& inDefault, bool inAuxFlag, bool inMandatory, int64 inMin, int64 inMax)
{
	setupCommon(type_int, inID, inLabel, inAuxText1, inDefault, inAuxFlag, inMandatory);
	itsMin = inMin;
	itsMax = inMax;
}

void qvFieldDef::setupAsRadio(const std::string& inID, const std::string& inLabel,
                              const std::list<std::string>& inPicklist, const std::string& inAuxText1,
                              const std::string& inDefault, bool inAuxFlag)
{
	// There is no parameter for mandatory here, so the current flag is passed back in and survives
	// the setup.
	setupCommon(type_radio, inID, inLabel, inAuxText1, inDefault, inAuxFlag, itsMandatory);
	// Must follow setupCommon, which clears the picklist.
	itsPicklist = inPicklist;
}

void qvFieldDef::setupAsLabel(const std::string& inID, const std::string& inLabel)
{
	// Sets the fields directly instead of through setupCommon, and so leaves itsAuxText1 as it
	// was. A label holds no value, hence no default and never mandatory.
	itsType = type_label;
	itsID = inID;
	itsLabel = inLabel;
	itsDefault.clear();
	itsAuxFlag = true;
	itsMandatory = false;
	itsTextOption = false;
	itsPicklist.clear();
}

// ---- Guarded setters ----

void qvFieldDef::expect(un32 inMask) const
{
	// One common bit is enough, so the array bit does not get in the way: an integer array is 16 +
	// 128 = 144, and 144 & 16 is not zero.
	if ((itsType & inMask) == 0)
		throw qvException(qvStandardTexts::makeInternalError("Field type mismatch"));
}

void qvFieldDef::setLabel(const std::string& inLabel)
{
	expect(kAllButArray);
	itsLabel = inLabel;
}

void qvFieldDef::setAuxText1(const std::string& inText)
{
	expect(kAllButArray);
	itsAuxText1 = inText;
}

void qvFieldDef::setAuxText2(const std::string& inText)
{
	expect(kAllButArray);
	itsAuxText2 = inText;
}

void qvFieldDef::setDefaultValue(const std::string& inDefault)
{
	expect(kAllButArray);
	itsDefault = inDefault;
}

void qvFieldDef::setTextOption(bool inTextOption)
{
	expect(type_str);
	itsTextOption = inTextOption;
}

void qvFieldDef::setRequireFQDN(bool inRequireFQDN)
{
	expect(type_str);
	itsRequireFQDN = inRequireFQDN;
}

void qvFieldDef::setMin(int64 inMin)
{
	expect(type_int);
	itsMin = inMin;
}

void qvFieldDef::setMax(int64 inMax)
{
	expect(type_int);
	itsMax = inMax;
}

void qvFieldDef::setPicklist(const std::list<std::string>& inPicklist)
{
	expect(type_str | type_radio);
	itsPicklist = inPicklist;
}

void qvFieldDef::setPicklist(const char* inText, char inSeparator)
{
	expect(type_str | type_radio);
	std::vector<std::string> thePieces;
	// A null text is treated as an empty one. The splitter fills a vector, so the pieces are
	// copied into the list afterwards.
	qvStringUtils::strToStrVector(inText ? inText : "", thePieces, inSeparator, false, 0xFFFFFFFF);
	itsPicklist.assign(thePieces.begin(), thePieces.end());
}

// ---- Validation ----

bool qvFieldDef::validateAddressOrSubnetWithMask(const std::string& inText)
{
	// The same test that validate applies to type_subnet.
	return qvStringParser::isSubnet(inText);
}

void qvFieldDef::validate(const std::string& inValue, bool inCheckMandatory) const
{
	// A structure has no value of its own, as its members are separate definitions; asking to
	// validate one is a caller's mistake, caught by the assertion.
	if (isStruct())
	{
		qvAssert(!isStruct());
		return;
	}
	// Handled before the type is looked at, so the checks below never see an empty value. A
	// mandatory field accepts one when inCheckMandatory is false.
	if (inValue.empty())
	{
		if (itsMandatory && inCheckMandatory)
			refuse("$n is mandatory.", itsLabel);
		return;
	}
	// Without the array bit an array is checked like its element type: 144 becomes 16. The value
	// is not split at commas and the array limits are not consulted, so a caller has to pass the
	// elements one at a time.
	const un32 theType = itsType & ~static_cast<un32>(type_array);
	switch (theType)
	{
	case type_ipDomain:
		if (!isLegalAddress(inValue, true) && !isLaxDomainName(inValue))
			refuse("Value for $n is neither a valid IP address nor a legal domain name.", itsLabel);
		return;
	case type_ip:
		if (!isLegalAddress(inValue, true))
			refuse("Value for $n is not a valid IP address.", itsLabel);
		return;
	case type_int:
	{
		int64 theValue = 0;
		// The sign of the minimum selects the parser: below zero the text is read as a signed
		// 64-bit number, otherwise as an unsigned 32-bit one. In the second case no value above
		// 4294967295 can be accepted, even if itsMax is larger.
		if (itsMin < 0)
		{
			if (!qvStringUtils::strToInt64(inValue.c_str(), theValue))
				refuse("Value for $n is not a valid number.", itsLabel);
		}
		else
		{
			un32 theUnsigned = 0;
			if (!qvStringUtils::strToUn32(inValue.c_str(), theUnsigned))
				refuse("Value for $n is not a valid number.", itsLabel);
			theValue = theUnsigned;
		}
		// Both limits are inclusive: with 1 and 10, the values 1 and 10 pass and 11 is refused.
		if (theValue < itsMin || theValue > itsMax)
			throw qvException(kInvalidInput, "Value for $n should be between $a and $b", 'n',
			                  qvStringUtils::quoteString(itsLabel), 'a', qvStringUtils::int64ToStr(itsMin), 'b',
			                  qvStringUtils::int64ToStr(itsMax));
		return;
	}
	case type_flag:
		if (!qvFieldUtil::isBoolean(inValue))
			refuse("Value for $n is not a valid boolean flag.", itsLabel);
		return;
	case type_radio:
		// A radio field needs choices; with an empty picklist every value would be refused.
		qvAssert(!itsPicklist.empty());
		if (!inPicklist(itsPicklist, inValue))
			throw qvException(kInvalidInput, "Value $v is not valid for $n.", 'v', qvStringUtils::quoteString(inValue),
			                  'n', qvStringUtils::quoteString(itsLabel));
		return;
	case type_str:
		// A picklist takes precedence: when there is one, the FQDN flag is not consulted. With
		// neither, any text passes.
		if (!itsPicklist.empty())
		{
			if (!inPicklist(itsPicklist, inValue))
				throw qvException(kInvalidInput, "Value $v is not valid for $n.", 'v',
				                  qvStringUtils::quoteString(inValue), 'n', qvStringUtils::quoteString(itsLabel));
		}
		else if (itsRequireFQDN && !isLaxDomainName(inValue))
			refuse("Value for $n is not a valid fully qualified domain name.", itsLabel);
		return;
	case type_hexStr:
	case type_label:
		return;
	case type_ipv4:
		if (qvIPAddress(inValue).getAddress() == 0)
			refuse("Value for $n is not a valid IPv4 address.", itsLabel);
		return;
	case type_ipv6:
		// Passing false skips the dotted-quad attempt, which is what separates this type from
		// type_ip.
		if (!isLegalAddress(inValue, false))
			refuse("Value for $n is not a valid IPv6 address.", itsLabel);
		return;
	case type_subnetMask:
	{
		const qvIPAddress theMask(inValue);
		// The mask goes through getSubnetMask twice and must come back unchanged. A zero mask is
		// refused before that.
		if (theMask.getAddress() == 0 ||
		    qvIPAddress::getSubnetMask(qvIPAddress::getSubnetMask(theMask)).getAddress() != theMask.getAddress())
			refuse("Value for $n is not a valid subnet mask.", itsLabel);
		return;
	}
	case type_subnet:
		if (!qvStringParser::isSubnet(inValue))
			throw qvException(kInvalidInput, "$f is not a legal subnet for $n.", 'f', qvStringUtils::quoteString(inValue),
			                  'n', qvStringUtils::quoteString(itsLabel));
		return;
	default:
		// Reached by type 0 and by combined type bits: 1 + 16 = 17 matches no case. The message
		// shows the whole type, including the array bit.
		qvAssert(false);
		throw qvException(qvStandardTexts::makeInternalError("Unknown field type: \"" +
		                                                      qvStringUtils::un32ToStr(itsType) + "\"."));
	}
}

// ---- Wire form ----

qvNetWriter& operator<<(qvNetWriter& ioWriter, const qvFieldDef& inDef)
{
	// The order is the wire format: a field added or moved here needs the same change in the
	// reader below.
	ioWriter.putUn32(inDef.getType());
	ioWriter.putString(inDef.getID());
	ioWriter.putString(inDef.getLabel());
	ioWriter.putString(inDef.getAuxText1());
	ioWriter.putBool(inDef.getAuxFlag());
	ioWriter.putBool(inDef.isMandatory());
	ioWriter.putString(inDef.getDefaultValue());
	ioWriter.putInt64(inDef.getMin());
	ioWriter.putInt64(inDef.getMax());
	ioWriter.putUn32(inDef.getArrayMin());
	ioWriter.putUn32(inDef.getArrayMax());
	ioWriter.putBool(inDef.getTextOption());
	ioWriter.putBool(inDef.requiresFQDN());
	ioWriter.putString(inDef.getAuxText2());
	// The count goes first, because the reader uses it to know how many entries follow.
	ioWriter.putUn32(static_cast<un32>(inDef.getPicklist().size()));
	for (const std::string& theEntry : inDef.getPicklist())
		ioWriter.putString(theEntry);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, qvFieldDef& outDef)
{
	// Assigned directly, since the guarded setters would throw for types they do not fit. An
	// unknown type is therefore accepted here and shows up when a value is validated.
	outDef.itsType = ioReader.getUn32();
	outDef.itsID = ioReader.getConstStrPtr();
	outDef.itsLabel = ioReader.getConstStrPtr();
	outDef.itsAuxText1 = ioReader.getConstStrPtr();
	outDef.itsAuxFlag = ioReader.getBool();
	outDef.itsMandatory = ioReader.getBool();
	outDef.itsDefault = ioReader.getConstStrPtr();
	outDef.itsMin = ioReader.getInt64();
	outDef.itsMax = ioReader.getInt64();
	outDef.itsArrayMin = ioReader.getUn32();
	outDef.itsArrayMax = ioReader.getUn32();
	outDef.itsTextOption = ioReader.getBool();
	outDef.itsRequireFQDN = ioReader.getBool();
	outDef.itsAuxText2 = ioReader.getConstStrPtr();
	const un32 theCount = ioReader.getUn32();
	// Entries are appended, so those of a reused definition must go first. Its cloud tags are not
	// on the wire and stay as they were.
	outDef.itsPicklist.clear();
	for (un32 i = 0; i < theCount; ++i)
		outDef.itsPicklist.emplace_back(ioReader.getConstStrPtr());
	return ioReader;
}
