// The DHCP option editor of the option and property targets: the command line's option view over a
// field-list editor whose fields are options of every kind the option dialogs show (addresses,
// masks, subnets, lists, numbers, flags, texts with and without picklists, hexadecimal, MAC
// addresses, structures and lists of structures). The definitions are built once; an editor is
// built per input over one or two objects' values.
#pragma once

#include <list>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "controllers/xwFieldListController.h"
#include "controllers/xwFieldListControllerElement.h"
#include "datastruct/qvFieldDef.h"
#include "datastruct/qvFieldValue.h"
#include "skins/xwFieldListTableView.h"
#include "skins/xwOptionTextView.h"

namespace optioneditor
{
typedef xwFieldListController::valueList valueList;

inline qvFieldDef typed(const std::string& inID, const std::string& inLabel, un32 inType)
{
	qvFieldDef theDef;
	theDef.setupAsStr(inID, inLabel, "", "", false, false, false, false);
	theDef.setType(inType);
	return theDef;
}

inline qvFieldDef number(const std::string& inID, const std::string& inLabel, int64 inMin, int64 inMax)
{
	qvFieldDef theDef;
	theDef.setupAsInt(inID, inLabel, "", "", false, false, inMin, inMax);
	return theDef;
}

inline qvFieldDef text(const std::string& inID, const std::string& inLabel, bool inFQDN,
                       const std::list<std::string>* inPicklist = nullptr)
{
	qvFieldDef theDef;
	theDef.setupAsStr(inID, inLabel, "", "", false, false, false, inFQDN, inPicklist);
	return theDef;
}

// The options, in the order the targets' choice bytes pick them.
inline const std::list<qvFieldDef>& definitions()
{
	static const std::list<qvFieldDef> sDefinitions = [] {
		const std::list<std::string> theNodeTypes{"1", "2", "4", "8"};
		const std::list<std::string> theKinds{"Broadcast:1", "Peer:2", "Mixed:4", "Hybrid:8"};
		std::list<qvFieldDef> theDefs{
		    typed("::1", "Subnet mask", qvFieldDef::type_subnetMask),
		    typed("::3", "Router", qvFieldDef::type_ipv4 | qvFieldDef::type_array),
		    typed("::6", "DNS Servers", qvFieldDef::type_ip | qvFieldDef::type_array),
		    text("::15", "Domain name", true),
		    typed("::19", "IP forwarding", qvFieldDef::type_flag),
		    number("::51", "Lease time", 0, 0xFFFFFFFF),
		    number("::23", "Default IP TTL", 1, 255),
		    typed("::43", "Vendor specific info", qvFieldDef::type_hexStr),
		    text("::12", "Host name", false),
		    typed("::66", "Boot server", qvFieldDef::type_ipDomain),
		    typed("::54", "Server identifier", qvFieldDef::type_ipv6),
		    text("::46", "NetBIOS node type", false, &theNodeTypes),
		    typed("::61", "Client identifier", 8192),
		    typed("::249", "Subnet", qvFieldDef::type_subnet),
		    number("::2", "Time offset", -86400, 86400),
		    typed("::119", "Domain search", qvFieldDef::type_str | qvFieldDef::type_array),
		    typed("::33", "Static routes", qvFieldDef::type_array | qvFieldDef::type_struct),
		    typed("::33.1", "Destination", qvFieldDef::type_ipv4),
		    typed("::33.2", "Router", qvFieldDef::type_ipv4),
		    typed("::150", "TFTP pair", qvFieldDef::type_struct),
		    typed("::150.1", "Server", qvFieldDef::type_ip),
		    number("::150.2", "Port", 0, 65535),
		    text("vendor:1", "Node kind", false, &theKinds),
		};
		theDefs.back().setAuxText2("kind");
		return theDefs;
	}();
	return sDefinitions;
}

// The top-level options' identifiers, in definition order.
inline const std::vector<std::string>& optionIDs()
{
	static const std::vector<std::string> sIDs = [] {
		std::vector<std::string> theIDs;
		for (const qvFieldDef& theDef : definitions())
			if (theDef.getID().find('.') == std::string::npos)
				theIDs.push_back(theDef.getID());
		return theIDs;
	}();
	return sIDs;
}

// The definitions of one option with its members, each list built once: an editor of one option
// costs a fraction of one of them all.
inline const std::list<qvFieldDef>& definitionsOf(const std::string& inID)
{
	static std::map<std::string, std::list<qvFieldDef>> sLists;
	std::list<qvFieldDef>& theList = sLists[inID];
	if (theList.empty())
		for (const qvFieldDef& theDef : definitions())
			if (theDef.getID() == inID || theDef.getID().compare(0, inID.size() + 1, inID + ".") == 0)
				theList.push_back(theDef);
	return theList;
}

// A few options of different kinds (a list, a list of structures, a number, a domain name, a
// picklist text), for the targets that find an option by the name a command gives: an editor of
// a few builds much faster than one of them all.
inline const std::list<qvFieldDef>& someDefinitions()
{
	static const std::list<qvFieldDef> sList = [] {
		std::list<qvFieldDef> theList;
		for (const char* const theID : {"::3", "::33", "::51", "::15", "vendor:1"})
		{
			const std::list<qvFieldDef>& theOption = definitionsOf(theID);
			theList.insert(theList.end(), theOption.begin(), theOption.end());
		}
		return theList;
	}();
	return sList;
}

// An editor over copies of the objects' values, bound to a view of the kind: the option view
// finds an option by its identifier, the plain view a property by its label.
template <class View>
struct basicEditor
{
	explicit basicEditor(const std::vector<valueList>& inObjects,
	                     const std::list<qvFieldDef>& inDefinitions = definitions())
	    : itsObjects(inObjects)
	{
		itsController.setDefinition(inDefinitions);
		for (valueList& theObject : itsObjects)
			itsController.addObject(&theObject);
		itsController.setup(&itsView);
	}
	basicEditor(const basicEditor&) = delete;
	basicEditor& operator=(const basicEditor&) = delete;

	// The text the view prints for the option (after its label column), without the line's end;
	// empty when it prints nothing.
	std::string printed(const std::string& inID)
	{
		const typename View::elementTree::iterator theElement = itsView.findTopLevelElement(inID);
		if (!theElement.valid())
			return std::string();
		std::ostringstream theLine;
		itsView.printElement(theLine, theElement, true, 0);
		std::ostringstream theLabel;
		itsView.printElementLabel(theLabel, *theElement);
		std::string theText = theLine.str();
		const size_t theStart = theLabel.str().size() + 1;
		if (theText.size() < theStart + 1)
			return std::string();
		return theText.substr(theStart, theText.size() - theStart - 1);
	}

	std::vector<valueList> itsObjects;
	View itsView;
	xwFieldListController itsController;
};

typedef basicEditor<xwOptionTextView> editor;
typedef basicEditor<xwFieldListTableView> propertyEditor;
}
