/*
 * Holds the text and state of one editable field and decides whether a typed text is legal for the
 * field's kind. A new text enters through setValue, which normalizes it, has it checked, stores it
 * and has the controller propagate the dirty mark; an array's text is split and handed to newly
 * appended members instead. Questions about children, siblings and members go back to the
 * controller, which holds the tree. Refusals leave as exceptions that carry the element at fault.
 */
#include "controllers/xwFieldListControllerElement.h"

#include <algorithm>
#include <set>

#include "controllers/xwCustomFieldUtil.h"
#include "controllers/xwFieldListController.h"
#include "datastruct/qvFieldDef.h"
#include "datastruct/qvFieldUtil.h"
#include "debug/qvInfoLog.h"
#include "messages/qvStandardTexts.h"
#include "parser/qvCSVParser.h"
#include "util/qvIPAddress.h"
#include "util/qvIPv6.h"
#include "util/qvStringParser.h"
#include "util/qvStringUtils.h"

namespace
{
constexpr un16 kErrorRefusedValue = 2049;
constexpr un32 kMacAddressType = 8192;
// As a field's maximum this counts as no stated limit when a message is chosen, but
// validateInteger still enforces it: 4294967296 is refused.
constexpr int64 kUnboundedMax = 0xFFFFFFFF;
constexpr un32 kUnboundedCount = 0xFFFFFFFF;

// The keys passed to refuse and refuseAt name the placeholders: a value given under 'f' fills $f,
// so a template and its calls must agree on the letters.
const char kNotLegalValue[] = "\"$f\" is not a legal value.";
const char kSelectValueFor[] = "Please select a value for \"$f\"";
const char kNotDomainName[] = "\"$f\" is not a legal domain name.";
const char kNotHex[] = "\"$f\" is not a hexadecimal value.";
const char kNotIPOrDomain[] = "\"$f\" is neither a legal IP address nor a legal domain name.";
const char kNotIP[] = "\"$f\" is not a legal IP address.";
const char kNotNumber[] = "\"$f\" is not a valid number.";
const char kNotIPv4[] = "\"$f\" is not a legal IPv4 address.";
const char kNotIPv6[] = "\"$f\" is not a legal IPv6 address.";
const char kNotMask[] = "\"$f\" is not a legal subnet mask.";
// No quotes here, because the caller passes the text through quoteString.
const char kNotSubnet[] = "$f is not a legal subnet";
const char kNotMAC[] = "\"$f\" is not a MAC address.";
const char* const kNotFlag = xwCustomFieldUtil::kNotFlagText;
const char kSyntaxError[] = "Syntax error in field \"$f\"";
const char kPositiveNumber[] = "Please enter a positive number";
const char kNumberInRange[] = "Please enter a number in the range $n to $m.";
const char kMinimumValue[] = "The minimum allowed value is $n.";
const char kMaximumValue[] = "The maximum allowed value is $m.";
const char kTooFewMembers[] = "The array \"$f\" should have at least $n elements";
const char kTooManyMembers[] = "The array \"$f\" should have at most $n elements";

// A byte takes two digits, so "abc" fails on its length before its digits are looked at.
bool isEvenHex(const std::string& inText)
{
	return inText.size() % 2 == 0 && qvStringUtils::isHexDigits(inText.c_str());
}

bool isNonZeroIPv4(const std::string& inText, qvIPAddress& outAddress)
{
	return outAddress.set(inText) && !outAddress.isZero();
}

bool isLegalIP(const std::string& inText, qvIPv6& outAddress)
{
	return outAddress.set(inText) && outAddress.isLegal();
}
}

// The definition is kept as a pointer, so it must outlive the element; a null one makes a wrapper
// of type 0. Hexadecimal fields start in the hexadecimal form. Other kinds have no encoding, which
// makes setBinaryEncoding hand their text back untouched.
xwFieldListControllerElement::xwFieldListControllerElement(xwFieldListController* inController,
                                                           xwFieldListControllerElement* inParent,
                                                           const qvFieldDef* inFieldDef, const std::string& inID,
                                                           const value& inValue,
                                                           const std::vector<std::string>& inPicklist)
    : itsController(inController), itsParent(inParent), itsFieldDef(inFieldDef), itsID(inID), itsValue(inValue.text),
      itsHasMultipleValues(inValue.multiple), itsIsDirty(inValue.dirty), itsPicklist(inPicklist),
      itsBinaryEncoding(inFieldDef && inFieldDef->getType() == qvFieldDef::type_hexStr ? encoding_hex : encoding_none)
{
}

// ---- structure

bool xwFieldListControllerElement::isWrapper() const
{
	return !itsFieldDef || itsFieldDef->getType() == qvFieldDef::type_array ||
	       itsFieldDef->getType() == qvFieldDef::type_struct;
}

un32 xwFieldListControllerElement::getType() const
{
	return itsFieldDef ? itsFieldDef->getType() : 0;
}

const std::string& xwFieldListControllerElement::getLabel() const
{
	// Static because the method returns a reference, which must stay valid after the call.
	static const std::string sNoLabel;
	return itsFieldDef ? itsFieldDef->getLabel() : sNoLabel;
}

// An array with members counts as filled even if their texts are blank, while a structure is empty
// when all its children are, or when it has none. isMandatory uses this to see whether a structure
// has been started.
bool xwFieldListControllerElement::isEmpty() const
{
	std::vector<xwFieldListControllerElement*> theChildren;
	switch (getType())
	{
	case qvFieldDef::type_array:
		return !itsController->getChildren(this, theChildren);
	case qvFieldDef::type_struct:
		itsController->getChildren(this, theChildren);
		return std::all_of(theChildren.begin(), theChildren.end(),
		                   [](const xwFieldListControllerElement* inChild) { return inChild->isEmpty(); });
	default:
		// While the values differ, the text says nothing about the objects, so the element counts
		// as filled.
		if (itsHasMultipleValues)
			return false;
		// A flag holding 0 counts as empty, so switching it off does not make the other members of
		// its structure mandatory.
		return itsValue.empty() || (getType() == qvFieldDef::type_flag && itsValue == "0");
	}
}

// Top-level fields follow their definition and array members are mandatory. A structure member
// becomes mandatory once a sibling has content: with two blank members neither is required, but
// filling the first makes the second required.
bool xwFieldListControllerElement::isMandatory() const
{
	if (!itsParent)
		return itsFieldDef && itsFieldDef->isMandatory();
	if (itsParent->getType() == qvFieldDef::type_array)
		return true;
	if (itsParent->getType() == qvFieldDef::type_struct)
	{
		std::vector<xwFieldListControllerElement*> theSiblings;
		itsController->getChildren(itsParent, theSiblings);
		return std::any_of(theSiblings.begin(), theSiblings.end(), [this](const xwFieldListControllerElement* inOther) {
			return inOther != this && !inOther->isEmpty();
		});
	}
	qvAssert(false);
	return itsFieldDef && itsFieldDef->isMandatory();
}

std::string xwFieldListControllerElement::getValue() const
{
	if (itsHasMultipleValues || isWrapper())
		throw qvException(qvStandardTexts::makeInternalError("field element without a single value"));
	return itsValue;
}

void xwFieldListControllerElement::clearValue()
{
	switch (getType())
	{
	case qvFieldDef::type_array:
		itsController->clearValue(this);
		break;
	case qvFieldDef::type_struct:
	{
		// The IDs come from the objects' lists, and a name found there need not have an element,
		// hence the null test. Nested arrays and structures clear themselves through the same
		// call.
		std::set<std::string> theIDs;
		itsController->getSubElementIDs(itsID, theIDs);
		for (const std::string& theID : theIDs)
			if (xwFieldListControllerElement* const theMember = itsController->getElement(theID))
				theMember->clearValue();
		break;
	}
	default:
		// The state of differing values is dropped together with the text, so the element then
		// stands for one empty value common to the objects.
		itsValue.clear();
		itsHasMultipleValues = false;
		itsController->clearValue(this);
		itsController->propagateDirty(this);
		break;
	}
}

// ---- refusals

void xwFieldListControllerElement::refuse(const char* inTemplate, const std::string& inF, char inKey) const
{
	// The checks are const, but the exception carries a non-const pointer to the element, hence
	// the cast.
	throw xwFieldListController::exception(qvErrorMessage(kErrorRefusedValue, inTemplate, inKey, inF),
	                                       const_cast<xwFieldListControllerElement*>(this));
}

// Lets the fault be pinned on an element other than this one, as when the count check of an array
// names its first member. The two keys serve templates that need a label and a limit, or both ends
// of a range.
void xwFieldListControllerElement::refuseAt(const xwFieldListControllerElement* inElement, const char* inTemplate,
                                            char inC1, const std::string& inV1, char inC2,
                                            const std::string& inV2) const
{
	throw xwFieldListController::exception(qvErrorMessage(kErrorRefusedValue, inTemplate, inC1, inV1, inC2, inV2),
	                                       const_cast<xwFieldListControllerElement*>(inElement));
}

// ---- value entry

std::string xwFieldListControllerElement::stripHexSeparators(const std::string& inText)
{
	// Turns "00:1a:2b" into "001a2b". Other separators stay in and then fail the digit check.
	std::string theText = inText;
	theText.erase(std::remove(theText.begin(), theText.end(), ':'), theText.end());
	return theText;
}

std::vector<std::string> xwFieldListControllerElement::splitItems(const std::string& inText) const
{
	// Splits at blanks, so "a b" gives two items. A text that cannot be split is reported under
	// the array's label, not under the text itself.
	std::vector<std::string> theItems;
	if (!qvCSVParser::strToStrVector(inText, theItems, ' '))
		refuse(kSyntaxError, getLabel());
	return theItems;
}

void xwFieldListControllerElement::setValue(const std::string& inText)
{
	std::string theText = inText;
	// In the ASCII form the typed characters are encoded first, so validate and the stored value
	// see hexadecimal digits in either form.
	if (itsBinaryEncoding == encoding_ascii)
		theText = qvStringUtils::asciiStringToHex(inText, true);
	else if (itsBinaryEncoding == encoding_hex)
		theText = stripHexSeparators(inText);
	validate(theText);

	if (getType() == qvFieldDef::type_array)
	{
		// The text was accepted as a whole: only now are the members replaced.
		const std::vector<std::string> theItems = theText.empty() ? std::vector<std::string>() : splitItems(theText);
		// The old members must go before the new ones are appended, or both would remain. Each
		// item passes through its member's own setValue, which normalizes it and propagates the
		// dirty mark. An empty text just clears the array.
		itsController->clearValue(this);
		for (const std::string& theItem : theItems)
			itsController->appendArrayElement(this)->setValue(theItem);
		return;
	}
	// This path propagates no dirty mark, so choosing the entry for differing values does not by
	// itself give commit anything to write.
	if (getType() == qvFieldDef::type_str && !itsPicklist.empty() && theText == kDisplayStringMuxValue)
	{
		// The objects keep their own values.
		itsHasMultipleValues = true;
		return;
	}
	bool theFlag = false;
	if (getType() == qvFieldDef::type_flag && qvFieldUtil::asBoolean(theText, theFlag))
	{
		// A yes/no field holds 1 or 0, whichever word was typed.
		theText = theFlag ? "1" : "0";
	}
	// Compared after normalizing, so typing a yes word into a flag that holds 1 changes nothing.
	// While the values differ, even an equal text counts as an edit, because it has to reach the
	// objects that hold something else.
	if (theText == itsValue && !itsHasMultipleValues)
		return;
	itsValue = theText;
	itsHasMultipleValues = false;
	itsController->propagateDirty(this);
}

// Converts the text and remembers the new form, but leaves the stored value alone: an edited text
// still has to go through setValue. A refusal leaves the current form in place.
std::string xwFieldListControllerElement::setBinaryEncoding(binaryEncodingFormat inFormat, const std::string& inText)
{
	if (itsBinaryEncoding == encoding_none || inFormat == itsBinaryEncoding)
		return inText;
	std::string theResult = inText;
	if (inFormat == encoding_ascii)
	{
		if (!inText.empty() && !qvStringUtils::isHexDigits(inText.c_str()))
			refuse(kNotHex, inText);
		qvStringUtils::hexStringToAscii(inText, theResult);
		// Kept for the way back, since the ASCII form need not bring out every byte.
		itsHexValue = inText;
	}
	else if (inFormat == encoding_hex)
	{
		// If the ASCII text still equals what the remembered digits convert to, it was not edited
		// and those exact digits come back. Otherwise the text is encoded anew.
		std::string theFirstAscii;
		qvStringUtils::hexStringToAscii(itsHexValue, theFirstAscii);
		theResult = inText == theFirstAscii ? itsHexValue : qvStringUtils::asciiStringToHex(inText, true);
	}
	itsBinaryEncoding = inFormat;
	return theResult;
}

// ---- checks

void xwFieldListControllerElement::validate(const std::string& inText) const
{
	// An empty text passes for every kind of field; a missing mandatory value is not detected
	// here.
	if (inText.empty() || !itsFieldDef)
		return;
	if (getType() == qvFieldDef::type_array)
	{
		// The items are checked against the member definition, but by the array element itself, so
		// its own picklist and encoding apply.
		const qvFieldDef& theMemberDef = itsController->getArrayElemDef(*itsFieldDef);
		for (const std::string& theItem : splitItems(inText))
			validateItem(theMemberDef, theItem);
		return;
	}
	validateItem(*itsFieldDef, inText);
}

void xwFieldListControllerElement::validate() const
{
	if (getType() == qvFieldDef::type_array)
	{
		// An array without members passes even if it has a minimum, which also ensures that
		// front() below has a member to name.
		std::vector<xwFieldListControllerElement*> theMembers;
		if (!itsController->getChildren(this, theMembers))
			return;
		// Zero means no minimum and kUnboundedCount no maximum. With a minimum of 2 and one
		// member, 1 < 2 refuses the array and names that member.
		const un32 theMin = itsFieldDef->getArrayMin();
		const un32 theMax = itsFieldDef->getArrayMax();
		if (theMin != 0 && theMembers.size() < theMin)
			refuseAt(theMembers.front(), kTooFewMembers, 'f', getLabel(), 'n', qvStringUtils::un32ToStr(theMin));
		if (theMax != kUnboundedCount && theMembers.size() > theMax)
			refuseAt(theMembers.front(), kTooManyMembers, 'f', getLabel(), 'n', qvStringUtils::un32ToStr(theMax));
		return;
	}
	// Differing values offer no single text to check, and a structure's content lies in its
	// members, which are elements with checks of their own.
	if (itsHasMultipleValues || getType() == qvFieldDef::type_struct)
		return;
	validate(itsValue);
}

// Works from inDef, not from this element's definition, because an array passes the definition of
// its members. Kinds without a case are accepted as they are.
void xwFieldListControllerElement::validateItem(const qvFieldDef& inDef, const std::string& inItem) const
{
	qvIPAddress theIPv4;
	qvIPv6 theIP;
	switch (inDef.getType())
	{
	case qvFieldDef::type_str:
		validateText(inDef, inItem);
		break;
	case qvFieldDef::type_hexStr:
		// In the ASCII form setValue has just produced the digits by encoding, so they need no
		// check.
		if (itsBinaryEncoding != encoding_ascii && !isEvenHex(inItem))
			refuse(kNotHex, inItem);
		break;
	case qvFieldDef::type_ipDomain:
		if (!isNonZeroIPv4(inItem, theIPv4) && !qvStringParser::isNonStrictDomainName(inItem.c_str(), inItem.size()))
			refuse(kNotIPOrDomain, inItem);
		break;
	case qvFieldDef::type_ip:
		if (!isLegalIP(inItem, theIP))
			refuse(kNotIP, inItem);
		break;
	case qvFieldDef::type_int:
		validateInteger(inDef, inItem);
		break;
	case qvFieldDef::type_ipv4:
		if (!isNonZeroIPv4(inItem, theIPv4))
			refuse(kNotIPv4, inItem);
		break;
	case qvFieldDef::type_ipv6:
		// isLegalIP accepts IPv4 addresses too, so they have to be ruled out separately.
		if (!isLegalIP(inItem, theIP) || theIP.isIPv4())
			refuse(kNotIPv6, inItem);
		break;
	case qvFieldDef::type_subnetMask:
		// isNonZeroIPv4 must run first, as it fills theIPv4. The address is then converted by one
		// getSubnetMask overload and back by the other; a mask that does not return unchanged is
		// refused.
		if (!isNonZeroIPv4(inItem, theIPv4) ||
		    qvIPAddress::getSubnetMask(qvIPAddress::getSubnetMask(theIPv4)).getAddress() != theIPv4.getAddress())
			refuse(kNotMask, inItem);
		break;
	case qvFieldDef::type_subnet:
		if (!qvFieldDef::validateAddressOrSubnetWithMask(inItem))
			refuse(kNotSubnet, qvStringUtils::quoteString(inItem));
		break;
	case qvFieldDef::type_flag:
		// This template takes the field's label under 'n', unlike the others, which use 'f' for
		// it.
		if (!qvFieldUtil::isBoolean(inItem))
			refuse(kNotFlag, qvStringUtils::quoteString(inDef.getLabel()), 'n');
		break;
	case kMacAddressType:
	{
		std::string theNormal;
		if (!qvStringParser::getNormalizedMACAddress(inItem, theNormal))
			refuse(kNotMAC, inItem);
		break;
	}
	// Containers have no text of their own to check, so array members that are arrays or
	// structures must not arrive here.
	case 0:
	case qvFieldDef::type_array:
	case qvFieldDef::type_struct:
		qvAssert(false);
		break;
	default:
		break;
	}
}

void xwFieldListControllerElement::validateText(const qvFieldDef& inDef, const std::string& inItem) const
{
	if (!itsPicklist.empty())
	{
		// With a value key, picklist entries end in a colon and the value. The colon is part of
		// the comparison, so "5" matches an entry ending in ":5" but not one ending in ":15".
		const std::string& theValueKey = inDef.getAuxText2();
		if (!theValueKey.empty())
		{
			const std::string theEnding = ":" + inItem;
			const bool theFound =
			    std::any_of(itsPicklist.begin(), itsPicklist.end(), [&theEnding](const std::string& inEntry) {
				    return qvStringUtils::endsWith(inEntry, theEnding, false);
			    });
			if (!theFound)
				refuse(kNotLegalValue, inItem);
		}
		else
		{
			// Tested before the lookup, so that leaving the prompt selected asks for a choice
			// instead of calling the prompt an illegal value.
			if (!inDef.getPicklist().empty() &&
			    qvStringUtils::stringCompare(inItem.c_str(), kDisplayStringSelectValue.c_str(), false) == 0)
				refuse(kSelectValueFor, inDef.getLabel());
			if (std::find(itsPicklist.begin(), itsPicklist.end(), inItem) == itsPicklist.end())
				refuse(kNotLegalValue, inItem);
		}
	}
	// Applies on top of the picklist: a listed entry must still be a domain name if the definition
	// asks for one.
	if (inDef.requiresFQDN() && !qvStringParser::isNonStrictDomainName(inItem.c_str(), inItem.size()))
		refuse(kNotDomainName, inItem);
}

void xwFieldListControllerElement::validateInteger(const qvFieldDef& inDef, const std::string& inItem) const
{
	// Read as 64 bits, so a number beyond the 32-bit range is compared as it is instead of
	// wrapping into the allowed range.
	int64 theValue = 0;
	if (!qvStringUtils::strToInt64(inItem.c_str(), theValue))
		refuse(kNotNumber, inItem);
	const int64 theMin = inDef.getMin();
	const int64 theMax = inDef.getMax();
	const std::string theN = qvStringUtils::int64ToStr(theMin);
	const std::string theM = qvStringUtils::int64ToStr(theMax);
	// The message depends on which limits are worth naming. For -1 with 0 to unbounded it asks for
	// a positive number, for 0 with 1 to 10 it gives the range, and for 3 with 5 to unbounded it
	// gives the minimum alone.
	if (theValue < theMin)
	{
		if (theMin == 0 && theMax == kUnboundedMax)
			refuse(kPositiveNumber, inItem);
		if (theMax != kUnboundedMax)
			refuseAt(this, kNumberInRange, 'n', theN, 'm', theM);
		refuseAt(this, kMinimumValue, 'n', theN, 'm', theM);
	}
	// With a minimum of 0 the maximum alone is named, as for 11 with 0 to 10; with 1 to 10 the
	// same number gets the whole range.
	if (theValue > theMax)
	{
		if (theMin == 0)
			refuseAt(this, kMaximumValue, 'n', theN, 'm', theM);
		refuseAt(this, kNumberInRange, 'n', theN, 'm', theM);
	}
}
