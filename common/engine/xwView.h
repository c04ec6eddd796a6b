// A view of a DNS server, held by value in its server's view list. The empty name is the server's
// default, unnamed view. Every distinct lower-case view name gets a process-wide position (its name
// index), so views of one name on different servers can be matched by number.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/xwZone.h"
#include "qvTypes.h"

class xwServer;

// The display name of the unnamed view.
inline const std::string kUnnamedViewName = "<default>";

class xwView
{
public:
	typedef std::set<xwZone*, xwZone::sortByTypeNameServerView> zoneSet;

	xwView(const std::string& inName, un32 inID, xwServer* inServer);

	un32 getID() const { return itsID; }
	std::string getName(bool inDisplayDefault) const;
	un32 getNameIndex() const { return itsNameIndex; }
	xwServer* getServer() const { return itsServer; }
	std::string getFullName() const;
	const zoneSet& getZones() const { return itsZones; }

	xwZone* findZoneByName(const std::string& inName) const;
	bool hasMasterZone() const;
	void addZone(xwZone* inZone);
	void removeZone(xwZone* inZone);

	struct sortByServerAndName
	{
		bool operator()(const xwView* inA, const xwView* inB) const;
	};

	static un32 lookupNameIndex(const std::string& inName, bool inMapDefault);
	static std::string lookupViewName(un32 inIndex, bool inDisplayDefault);
	static std::string getRealViewName(const std::string& inText);
	static std::string getDisplayViewName(const std::string& inText);
	static bool getViewNames(std::map<std::string, unsigned>& outNames, bool inDisplayDefault);
	static bool getViewNames(std::vector<std::string>& outNames, bool inDisplayDefault);

private:
	// The position of a lower-case name among the names seen so far; appended when new.
	static un32 internName(const std::string& inLowerCaseName);

	un32 itsID;
	std::string itsName;
	un32 itsNameIndex;
	xwServer* itsServer;
	zoneSet itsZones;
};
