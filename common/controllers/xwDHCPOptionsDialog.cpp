/*
 * Builds the request sequence and the lookups behind the DHCP option editors. A subclass sets the
 * server to load definitions from, and the base then queues the definitions request and, if
 * wanted, one inherited-options query for the first object and one for a second scope. Each answer
 * lands in its own XML document member, which getInheritedValue and the conflict check later
 * search through one shared walker. Values loaded into itsFields go back to the server through
 * addSetOptionsRequest, or are copied out by getDHCPOptionsForSaving when a policy name is set.
 * The documents and field lists are members because queued requests work on them after the queuing
 * method has returned.
 */
#include "controllers/xwDHCPOptionsDialog.h"

#include <memory>

#include "controllers/xwFieldListControllerElement.h"
#include "debug/qvInfoLog.h"
#include "messages/qvMessage.h"
#include "netobjects/qvNetRequestXMLCommand.h"
#include "netrequests/qdNReqGetOptions.h"
#include "netrequests/qdNReqGetOptionsInfo.h"
#include "netrequests/qdNReqSetOptions.h"
#include "threads/xwCommandThread.h"
#include "util/qvStringUtils.h"
#include "voskdns/vuzNetTypes.h"

namespace
{
// The default value that marks a string option as a disguised on/off choice; getInheritedValue
// compares it with letter case ignored.
const char kInheritedDefault[] = "inherited";

// The zero entry ends the table. A source type not listed here maps to null, and getInheritedValue
// then passes over that option.
const qvStringUtils::enumStrMapEntry kInheritedSourceNames[] = {
    {objectType_dhcpGroup, "group"}, {objectType_dhcpScope, "scope"}, {objectType_dhcpServer, "server"}, {0, nullptr}};

// Queues one inherited-options query; its answer is built under the document. No session element.
void fetchInheritedOptions(xwCommandThread* inThread, const std::string& inReference, const std::string& inPolicyName,
                           TiXmlDocument& outDocument)
{
	// The command holds a reference to outDocument, so the document must outlive the request; the
	// callers pass members of the dialog.
	auto theCommand = std::make_unique<qvNetRequestXMLCommand>(outDocument);
	theCommand->doWriteStartElement("GetInheritedDHCPOptions");
	theCommand->writeElementString("ref", inReference.c_str());
	// The element is left out, not sent empty, when no policy is meant.
	if (!inPolicyName.empty())
		theCommand->writeElementString("policyName", inPolicyName.c_str());
	theCommand->doWriteEndElement();
	// release() hands the command to the thread. The first true lets the thread go on after an
	// error, so a failed query leaves the dialog usable without inherited values.
	inThread->addRequest(theCommand.release(), true, true);
}

// Null stands alike for a null parent, a missing child and a child without text, so callers can
// chain lookups and test once at the end.
const char* childText(const TiXmlElement* inElement, const char* inName)
{
	const TiXmlElement* const theChild = inElement ? inElement->FirstChildElement(inName) : nullptr;
	return theChild ? theChild->GetText() : nullptr;
}

// Calls the visitor with the source reference, the option name and the value of every option of
// the answer that has a value, in document order, until it returns true.
template <typename Visitor>
bool walkInheritedOptions(const TiXmlDocument& inDocument, Visitor inVisitor)
{
	// A failed or unfinished query leaves no root or list; that reads as "nothing inherited", not
	// as an error.
	const TiXmlElement* const theRoot = inDocument.RootElement();
	const TiXmlElement* const theList = theRoot ? theRoot->FirstChildElement("inheritedDHCPOptions") : nullptr;
	if (!theList)
		return false;
	for (const TiXmlElement* theSourced = theList->FirstChildElement("sourcedDHCPOptions"); theSourced;
	     theSourced = theSourced->NextSiblingElement("sourcedDHCPOptions"))
	{
		const TiXmlElement* const theOptions = theSourced->FirstChildElement("dhcpOptions");
		// A source without options is skipped, and the sources after it are still visited.
		if (!theOptions)
			continue;
		for (const TiXmlElement* theOption = theOptions->FirstChildElement("dhcpOption"); theOption;
		     theOption = theOption->NextSiblingElement("dhcpOption"))
		{
			const char* const theName = childText(theOption, "option");
			const char* const theValue = childText(theOption, "value");
			// An option without text in its value is not reported, whereas a missing name or
			// source reference reaches the visitor as an empty string.
			if (!theValue)
				continue;
			const char* const theRef = childText(theSourced->FirstChildElement("source"), "ref");
			if (inVisitor(qvObjReference(theRef ? theRef : ""), theName ? theName : "", theValue))
				return true;
		}
	}
	return false;
}
}

xwDHCPOptionsDialog::xwDHCPOptionsDialog(qvControllerSkin* inSkin, objectType inObjectType)
    : xwFieldViewDialog(inSkin), itsObjType(inObjectType)
{
	itsSaveCommentDialog = xwSaveCommentDialog::DHCPOptions;
}

xwDHCPOptionsDialog::~xwDHCPOptionsDialog() = default;

void xwDHCPOptionsDialog::setPolicyName(const std::string& inPolicyName)
{
	itsPolicyName = inPolicyName;
	// The flag is set here but not cleared: passing an empty name later leaves itsSkipSave as it
	// was.
	if (!itsPolicyName.empty())
		itsSkipSave = true;
}

void xwDHCPOptionsDialog::addSetupRequests(xwCommandThread* inThread)
{
	// Both members must be set before this runs. The subclass fills in the server ID in its own
	// override before calling here.
	qvAssert(itsObjType != objectType_unknown);
	qvAssert(itsServerIDToLoadDefFrom != kNoObjectID);
	inThread->addRequest(
	    new qdNReqGetOptionsInfo(itsServerIDToLoadDefFrom, itsObjType != objectType_dhcpServer, false, itsFieldDefs),
	    true, true);
	// A server is asked for inherited values only when a policy is edited. The empty test also
	// guards the front() call below.
	if (!itsFetchInherited || (itsObjType == objectType_dhcpServer && itsPolicyName.empty()) || itsObjectIDs.empty())
		return;
	// With several objects selected, the first one speaks for all; its answer is the one
	// getInheritedValue searches.
	fetchInheritedOptions(inThread, qvObjReference(itsObjType, itsObjectIDs.front()).asString(), itsPolicyName,
	                      itsInheritedOptions);
	// The second answer goes to its own document, so that the values of the two servers of a split
	// scope can be compared.
	if (itsObjType == objectType_dhcpScope && itsSecondScopeID != kNoObjectID)
		fetchInheritedOptions(inThread, qvObjReference(objectType_dhcpScope, itsSecondScopeID).asString(),
		                      itsPolicyName, itsSecondInheritedOptions);
}

std::string xwDHCPOptionsDialog::getOptionNumber(const xwFieldListControllerElement* inElement) const
{
	const qvFieldDef* const theDef = inElement ? inElement->getFieldDef() : nullptr;
	if (!theDef)
		return std::string();
	const std::string& theName = theDef->getID();
	// rfind takes the last colon: "a:b:15" gives "15". A name ending in a colon gives an empty
	// string, just as one without a colon does.
	const size_t theColon = theName.rfind(':');
	if (theColon == std::string::npos)
		return std::string();
	return theName.substr(theColon + 1);
}

bool xwDHCPOptionsDialog::getInheritedValue(const xwFieldListControllerElement* inElement, std::string& outText) const
{
	if (!inElement)
		return false;
	const qvFieldDef* const theDef = inElement->getFieldDef();
	const std::string& theID = inElement->getID();
	// The visitor's false means "keep looking" and true ends the walk, so the first match in
	// document order with a nameable source wins.
	return walkInheritedOptions(itsInheritedOptions, [&](const qvObjReference& inSource, const std::string& inName,
	                                                     const std::string& inValue) {
		if (qvStringUtils::stringCompare(inName.c_str(), theID.c_str(), false) != 0)
			return false;
		// Only a value coming from the server can conflict. One from a group or scope is shown as
		// it is, even with a second scope set.
		const bool theConflict = itsSecondScopeID != kNoObjectID && inSource.getType() == objectType_dhcpServer &&
		                         checkIfInheritedValueFromSecondServerConflicts(theID, inValue);
		std::string theValue = inValue;
		un32 theNumber = 0;
		// An on/off option is recognised by its string type together with the "inherited" default.
		// Then "1" becomes "on" and "0" becomes "off", while "2" or any text that is not a number
		// stays unchanged. The conflict check above used the raw value.
		if (theDef && (theDef->getType() & qvFieldDef::type_str) &&
		    qvStringUtils::stringCompare(theDef->getDefaultValue().c_str(), kInheritedDefault, false) == 0 &&
		    qvStringUtils::strToUn32(inValue.c_str(), theNumber) && theNumber <= 1)
			theValue = theNumber ? "on" : "off";
		const char* const theSourceName =
		    qvStringUtils::mapEnumToStr(static_cast<un32>(inSource.getType()), kInheritedSourceNames, nullptr);
		// Leaves outText untouched and lets a later option of the same name be tried.
		if (!theSourceName)
			return false;
		outText = theConflict ? std::string(kMultipleInheritedValues)
		                      : qvMessage("Inherited from $s: $v", 's', theSourceName, 'v', theValue).buildMessage();
		return true;
	});
}

// Looks for the first option of this name that the second answer gives with a server source and
// compares its value, ignoring letter case. An option missing there, or an empty second document,
// counts as no conflict.
bool xwDHCPOptionsDialog::checkIfInheritedValueFromSecondServerConflicts(const std::string& inOptionName,
                                                                        const std::string& inValue) const
{
	bool theConflict = false;
	walkInheritedOptions(itsSecondInheritedOptions, [&](const qvObjReference& inSource, const std::string& inName,
	                                                    const std::string& inSecondValue) {
		if (qvStringUtils::stringCompare(inName.c_str(), inOptionName.c_str(), false) != 0 ||
		    inSource.getType() != objectType_dhcpServer)
			return false;
		theConflict = qvStringUtils::stringCompare(inSecondValue.c_str(), inValue.c_str(), false) != 0;
		// Stops at the first server value whether it matches or not; later ones are not compared.
		return true;
	});
	return theConflict;
}

bool xwDHCPOptionsDialog::getDHCPOptionsForSaving(qdNumberMap& outOptionMap, qvFieldDefList& outDefinitions,
                                                  fieldValueMap& outValues, fieldValueMap& outLoadedValues) const
{
	// Both tests come before any assignment, which keeps the caller's outputs intact on false.
	if (itsPolicyName.empty() || !itsFieldsController.isDirty())
		return false;
	outOptionMap = itsOptionMap;
	outDefinitions = itsFieldDefs;
	outValues = itsFields;
	outLoadedValues = itsLoadedFields;
	return true;
}

// The request fills itsOptionMap and itsFields, the same members that the save and the policy
// hand-over read.
void xwDHCPOptionsDialog::addGetOptionsRequest(xwCommandThread* inThread, const std::string& inPolicyName)
{
	inThread->addRequest(new qdNReqGetOptions(itsObjType, itsObjectIDs, false, itsOptionMap, itsFields, inPolicyName),
	                     true, true);
}

void xwDHCPOptionsDialog::addSetOptionsRequest(xwCommandThread* inThread)
{
	// Passes the edited and the loaded values side by side, so both must still hold the same
	// objects when the save is queued.
	inThread->addRequest(new qdNReqSetOptions(itsObjType, itsOptionMap, itsFieldDefs, itsFields, itsLoadedFields,
	                                          itsSaveComment, std::string()),
	                     false, true);
}
