/*
 * Translates between zones and the names typed or shown on the command line. A change notice only
 * marks the name maps as stale, and the next name request or lookup rebuilds both from the cached
 * zones. Short names that collide, ignoring case, are replaced by fully qualified ones for all
 * zones concerned. Lookups try the map first and then search the cache by the pieces of the name.
 * The maps hold plain pointers to zones of the cache, so they depend on updateData being told of
 * zone changes.
 */
#include "skins/xwManagerWindowSkin.h"

#include "controllers/xwManagerWindow.h"
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwView.h"
#include "engine/xwZone.h"
#include "util/qvStringUtils.h"

bool xwCmdlineZoneFilter::filterZone(const xwZone* inZone)
{
	switch (inZone->getType())
	{
	case zt_master:
	case zt_stub:
	case zt_forward:
		return true;
	default:
		// Zones of other types stay out of the maps, so getUniqueZoneName gives their fully
		// qualified name.
		return false;
	}
}

xwManagerWindowSkin::xwManagerWindowSkin()
{
	setGuts(new xwManagerWindow(this));
}

xwManagerWindowSkin::~xwManagerWindowSkin() = default;

xwManagerWindow* xwManagerWindowSkin::getManagerWindow() const
{
	// The cast is unchecked and relies on the constructor having set an xwManagerWindow as the
	// guts.
	return static_cast<xwManagerWindow*>(getGuts());
}

void xwManagerWindowSkin::updateData(unsigned inChange)
{
	if (inChange == xwConfiguration::change_zones || inChange == xwConfiguration::change_everything)
		itsZoneMapDirty = true;
}

std::string xwManagerWindowSkin::getFullyQualifiedZoneName(const xwZone* inZone)
{
	const xwView* const theView = inZone->getView();
	std::string theName;
	if (inZone->getType() == zt_master && inZone->isADIntegrated())
		theName = kDirectoryServerName;
	else if (theView && theView->getServer())
		theName = theView->getServer()->getName();
	// Both colons are written even when a part is missing, so the pieces keep their positions: a
	// zone without view and server becomes "::example.com.".
	theName += ':';
	if (theView)
		theName += theView->getName(false);
	theName += ':';
	theName += inZone->getBaseName();
	return theName;
}

std::string xwManagerWindowSkin::getShortZoneName(const xwZone* inZone)
{
	const std::string theView = inZone->getView() ? inZone->getView()->getName(false) : std::string();
	return theView.empty() ? std::string(inZone->getBaseName()) : theView + ":" + inZone->getBaseName();
}

void xwManagerWindowSkin::rebuildZoneMapIfNeeded()
{
	if (!itsZoneMapDirty)
		return;
	itsZonesByUniqueName.clear();
	itsUniqueNamesByZone.clear();
	std::vector<xwZone*> theZones;
	gConfig.getZones(theZones, &myZoneFilter, false);
	for (xwZone* const theZone : theZones)
	{
		const std::string theShort = getShortZoneName(theZone);
		const std::string theKey = qvStringUtils::lowercase(theShort);
		const auto theEntry = itsZonesByUniqueName.find(theKey);
		if (theEntry == itsZonesByUniqueName.end())
		{
			itsZonesByUniqueName[theKey] = theZone;
			itsUniqueNamesByZone[theZone] = theShort;
			continue;
		}
		// A null entry marks a short name that is already known to be shared. A third zone of that
		// name finds it and goes straight to its full name, without renaming the first again.
		if (xwZone* const theFirst = theEntry->second)
		{
			// The first zone of this short name gives it up as well.
			const std::string theFirstName = getFullyQualifiedZoneName(theFirst);
			itsZonesByUniqueName[qvStringUtils::lowercase(theFirstName)] = theFirst;
			itsUniqueNamesByZone[theFirst] = theFirstName;
			// The entry stays as a marker, since erasing it would let the next zone of this name
			// claim the short form.
			theEntry->second = nullptr;
		}
		const std::string theFullName = getFullyQualifiedZoneName(theZone);
		itsZonesByUniqueName[qvStringUtils::lowercase(theFullName)] = theZone;
		itsUniqueNamesByZone[theZone] = theFullName;
	}
	// The markers go once all zones are named, so findZoneByUniqueName can use a found entry
	// without a null test.
	for (auto iter = itsZonesByUniqueName.begin(); iter != itsZonesByUniqueName.end();)
		iter = iter->second ? std::next(iter) : itsZonesByUniqueName.erase(iter);
	itsZoneMapDirty = false;
}

std::string xwManagerWindowSkin::getUniqueZoneName(const xwZone* inZone)
{
	rebuildZoneMapIfNeeded();
	const auto theEntry = itsUniqueNamesByZone.find(inZone);
	return theEntry != itsUniqueNamesByZone.end() ? theEntry->second : getFullyQualifiedZoneName(inZone);
}

void xwManagerWindowSkin::splitZoneName(const std::string& inName, std::string& outServer, std::string& outView,
                                        std::string& outZone)
{
	std::vector<std::string> thePieces;
	size_t theStart = 0;
	for (;;)
	{
		const size_t theColon = inName.find(':', theStart);
		// Without a further colon the length is far too large, and substr cuts it to the rest of
		// the text. "a:ns1:internal:example.com." gives four pieces, of which the last three are
		// used.
		thePieces.push_back(inName.substr(theStart, theColon - theStart));
		if (theColon == std::string::npos)
			break;
		theStart = theColon + 1;
	}
	const size_t theCount = thePieces.size();
	outZone = thePieces[theCount - 1];
	outView = theCount >= 2 ? thePieces[theCount - 2] : std::string();
	outServer = theCount >= 3 ? thePieces[theCount - 3] : std::string();
	// An empty server places no limit on the server in the later search.
	if (qvStringUtils::lowercase(outServer) == qvStringUtils::lowercase(kDirectoryServerName))
		outServer.clear();
}

xwZone* xwManagerWindowSkin::findZoneByUniqueName(const std::string& inName, bool inMastersOnly)
{
	rebuildZoneMapIfNeeded();
	const auto theEntry = itsZonesByUniqueName.find(qvStringUtils::lowercase(inName));
	// A hit in the map is final: when only masters are wanted and it is another type, the search
	// below is not tried.
	if (theEntry != itsZonesByUniqueName.end())
		return !inMastersOnly || theEntry->second->getType() == zt_master ? theEntry->second : nullptr;

	std::string theServerName, theViewName, theZoneName;
	splitZoneName(inName, theServerName, theViewName, theZoneName);
	if (theZoneName.empty())
		return nullptr;
	xwServer* theServer = nullptr;
	if (!theServerName.empty())
	{
		theServer = gConfig.findServerByName(theServerName);
		if (!theServer)
			return nullptr;
		// A zone named by its server and view is the one asked for, whatever its type.
		if (xwZone* const theZone = gConfig.findZone(theZoneName, theServer, theViewName))
			return theZone;
		// With both server and view given, the exact lookup has settled it. With a server alone,
		// the search goes on through all its views.
		if (!theViewName.empty())
			return nullptr;
	}
	std::vector<xwZone*> theFound;
	gConfig.findZonesByName(theZoneName, &theFound, inMastersOnly ? 4 : 0);
	std::vector<xwZone*> theCandidates;
	const std::string theLowerView = qvStringUtils::lowercase(theViewName);
	for (xwZone* const theZone : theFound)
	{
		if (theServer && theZone->getServer() != theServer)
			continue;
		// A zone without a view cannot match once a view was typed.
		if (!theViewName.empty() &&
		    (!theZone->getView() || qvStringUtils::lowercase(theZone->getView()->getName(false)) != theLowerView))
			continue;
		theCandidates.push_back(theZone);
	}
	if (theCandidates.empty())
		return nullptr;
	if (theCandidates.size() == 1)
		return theCandidates.front();
	// Several matches are ambiguous unless all are directory-integrated masters, which servers can
	// hold as replicas of one zone; then the first stands for them.
	for (const xwZone* const theZone : theCandidates)
		if (theZone->getType() != zt_master || !theZone->isADIntegrated())
			return nullptr;
	return theCandidates.front();
}
