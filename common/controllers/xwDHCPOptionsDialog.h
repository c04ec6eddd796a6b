// The base of the DHCP option dialogs of servers, scopes, reservations and hosts: the options of
// the objects' DHCP server become the editor's fields, one value list per object. It loads the
// option definitions, optionally the values the first object (and the second scope of a split
// scope) inherits, tells an option's inherited value, and hands the options to an owner that
// saves them as part of a DHCP policy. The subclasses load and save the values themselves.
#pragma once

#include <tinyxml.h>

#include <string>

#include "controllers/xwFieldViewDialog.h"
#include "datastruct/qvObjReference.h"
#include "netrequests/qdNetRequest.h"

class xwFieldListControllerElement;

class xwDHCPOptionsDialog : public xwFieldViewDialog
{
public:
	// What the inherited-options query answers for an option whose two sources differ.
	static constexpr const char* kMultipleInheritedValues = "Warning: multiple inherited values";

	xwDHCPOptionsDialog(qvControllerSkin* inSkin, objectType inObjectType);
	~xwDHCPOptionsDialog() override;

	// A non-empty policy name also makes OK close the dialog without a save: the owner saves.
	void setPolicyName(const std::string& inPolicyName);
	const std::string& getPolicyName() const { return itsPolicyName; }

	// The option definitions and, when asked for, the inherited values.
	void addSetupRequests(xwCommandThread* inThread) override;

	// The text after the last ':' of the element's option name; empty without one.
	std::string getOptionNumber(const xwFieldListControllerElement* inElement) const;
	// "Inherited from <source>: <value>" for the first option of the element's name the first
	// object inherits from a group, scope or server; false (the text unchanged) when none.
	bool getInheritedValue(const xwFieldListControllerElement* inElement, std::string& outText) const;
	// Whether the second scope inherits the option from its server with another value.
	bool checkIfInheritedValueFromSecondServerConflicts(const std::string& inOptionName,
	                                                    const std::string& inValue) const;
	// Copies of what a policy save needs, in this order; false (outputs untouched) without a
	// policy name or without a change.
	bool getDHCPOptionsForSaving(qdNumberMap& outOptionMap, qvFieldDefList& outDefinitions, fieldValueMap& outValues,
	                             fieldValueMap& outLoadedValues) const;

	objectType getObjectType() const { return itsObjType; }
	un32 getServerIDToLoadDefFrom() const { return itsServerIDToLoadDefFrom; }
	un32 getSecondScopeID() const { return itsSecondScopeID; }
	bool getFetchInherited() const { return itsFetchInherited; }
	const TiXmlDocument& getInheritedOptions() const { return itsInheritedOptions; }
	TiXmlDocument& getInheritedOptions() { return itsInheritedOptions; }
	TiXmlDocument& getSecondInheritedOptions() { return itsSecondInheritedOptions; }

protected:
	// The subclass's load of the objects' option values (the policy's, with a name), queued before
	// the base's requests; the thread goes on after its error.
	void addGetOptionsRequest(xwCommandThread* inThread, const std::string& inPolicyName);
	// The save of the edited values; the thread stops at its error.
	void addSetOptionsRequest(xwCommandThread* inThread);

	objectType itsObjType;
	un32 itsServerIDToLoadDefFrom = kNoObjectID;
	TiXmlDocument itsInheritedOptions;
	qdNumberMap itsOptionMap;
	std::string itsPolicyName;
	bool itsFetchInherited = false;
	un32 itsSecondScopeID = kNoObjectID;
	TiXmlDocument itsSecondInheritedOptions;
};
