/*
 * Flattens the sites of all cached forests into one list and offers opening a site and reloading
 * them all. The site ID in each row serves both the selection and filterByForestID, which narrows
 * the list to one forest. A site's own bucket is recognised by the address range list's site
 * filter, so getSelectedObjects can name a site from either the bucket tree or the rows. The
 * reload itself is delegated to the forest list.
 */
#include "engine/ManagerLists/xwManagerADSiteList.h"

#include "debug/qvInfoLog.h"
#include "engine/ManagerLists/xwListCheck.h"
#include "engine/ManagerLists/xwManagerADForestList.h"
#include "engine/ManagerLists/xwManagerAddressRangeList.h"
#include "engine/xwConfiguration.h"
#include "users/xwUserInfo.h"

namespace
{
typedef xwManagerWindow w;
constexpr un32 kSiteIcon = 11;
}

const xwTree::columnInfo xwManagerADSiteList::kDefaultCols[] = {
	{"AD Site Name", 0xFFFFFFFF},
	{"Description", 100},
	{"Location", 100},
	{nullptr, 0},
};

xwManagerADSiteList::xwManagerADSiteList(xwManagerWindow* inWindow)
    : xwManagerList(inWindow, "AD Sites", objectType_adSite, kDefaultCols, "site", "sites",
                    "ZNRQ:ManagerWindow:SiteTree")
{
}

bool xwManagerADSiteList::filterByForestID::matches(xwTree::node* inNode)
{
	xwADSite theSite;
	// The row holds only the site's ID, so the forest is looked up in the configuration for each
	// test. A row whose site is no longer there does not match and is filtered out.
	return gConfig.getADSite(userDataAsID(inNode->userData), theSite) && theSite.getForestID() == itsForestID;
}

bool xwManagerADSiteList::matches(bucketfilterType inType)
{
	return inType == w::bucketfilter_all || inType == w::bucketfilter_ad;
}

void xwManagerADSiteList::update()
{
	xwManagerList::update();
	for (const xwADForest& theForest : gConfig.itsADForests)
	{
		// Forests without sites are skipped, so addNodes is never asked for zero nodes. Forests
		// with 3, 0 and 2 sites give two calls and five top-level rows, grouped in forest order.
		if (theForest.itsSites.empty())
			continue;
		auto theNode = itsTree->addNodes(nullptr, static_cast<unsigned>(theForest.itsSites.size()));
		for (const xwADSite& theSite : theForest.itsSites)
		{
			xwTree::node* const theRow = *theNode++;
			// The fields follow the column order of kDefaultCols: name, description, location.
			theRow->setStr(theSite.getName() + '\t' + theSite.getDescription() + '\t' + theSite.getLocation());
			theRow->userData = idAsUserData(theSite.getID());
			theRow->icon = kSiteIcon;
		}
	}
}

bool xwManagerADSiteList::getSiteForFilter(xwTree::filter* inFilter, xwADSite& outSite)
{
	const auto* const theFilter = dynamic_cast<xwManagerAddressRangeList::filterBySiteID*>(inFilter);
	// False for a null filter, a filter of another class or an unknown site ID; outSite is
	// meaningful only after true.
	return theFilter && gConfig.getADSite(theFilter->itsSiteID, outSite);
}

bool xwManagerADSiteList::getSelectedObjects(bool inIsInLeftHandList, xwTree::filter* inFilter,
                                             std::vector<un32>& outIDs)
{
	outIDs.clear();
	if (inIsInLeftHandList && inFilter)
	{
		xwADSite theSite;
		if (getSiteForFilter(inFilter, theSite))
			outIDs.push_back(theSite.getID());
		return !outIDs.empty();
	}
	return xwManagerList::getSelectedObjects(inIsInLeftHandList, inFilter, outIDs);
}

void xwManagerADSiteList::getEnabledCommands(commandMap& ioMap, bool inIsInLeftHandList, xwTree::filter* inFilter)
{
	const bool theAdmin = gUser.canAdminIPAM();
	if (inIsInLeftHandList)
	{
		// A filter here means one site's bucket, for which no command is set; the reload belongs
		// to the list as a whole.
		if (!inFilter)
			setCommandEnable(ioMap, w::cmd_reloadADSites, theAdmin);
		return;
	}
	xwManagerList::getEnabledCommands(ioMap, false, inFilter);
	std::vector<un32> theIDs;
	// Reload is offered when no row is selected and needs the administration privilege. With a
	// selection, open is set instead: true for one site, false for two or more, with no privilege
	// needed.
	if (!getSelectedObjects(false, inFilter, theIDs))
		setCommandEnable(ioMap, w::cmd_reloadADSites, theAdmin);
	else
		setCommandEnable(ioMap, w::cmd_open, theIDs.size() == 1);
}

bool xwManagerADSiteList::doCommand(commandType inCommand, bool inIsInLeftHandList, xwTree::filter* inBucketFilter)
{
	switch (inCommand)
	{
	case w::cmd_open:
	{
		if (inIsInLeftHandList)
			xwListCheckFailed(__FILE__, __LINE__, "!inIsInLeftHandList");
		std::vector<un32> theIDs;
		getSelectedObjects(inIsInLeftHandList, inBucketFilter, theIDs);
		// Opening means switching the window to the site's bucket, which works for exactly one
		// site. Any other count does nothing but still returns true, so the base class is not
		// tried.
		if (theIDs.size() == 1 && itsManagerWindow)
			itsManagerWindow->switchToBucket(objectType_adSite, theIDs.front());
		return true;
	}
	case w::cmd_reloadADSites:
		xwManagerADForestList::doReloadADSites(itsManagerWindow);
		return true;
	default:
		return xwManagerList::doCommand(inCommand, inIsInLeftHandList, inBucketFilter);
	}
}
