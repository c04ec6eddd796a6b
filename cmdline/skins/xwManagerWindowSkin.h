// The text skin of the manager window. Besides the answers a front end without a screen gives, it
// names every zone for the command line: a unique name per mapped zone (the short name, or the
// fully qualified server:view:zone name where short names collide), kept in two maps that are
// rebuilt lazily after the zone list of the cache changed, and the resolution of a typed name to
// a zone, falling back to a search by server, view and zone name.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/xwZoneFilter.h"
#include "qvTypes.h"
#include "controllers/xwManagerWindowSkinBase.h"

class xwManagerWindow;
class xwZone;

// Keeps the zones that get unique names: masters, stubs and forwards.
class xwCmdlineZoneFilter : public xwZoneFilter
{
public:
	bool filterZone(const xwZone* inZone) override;
};

class xwManagerWindowSkin : public xwManagerWindowSkinBase
{
public:
	// The first server part of the fully qualified name of a directory-integrated master.
	static constexpr const char* kDirectoryServerName = "DS";

	// Makes the manager window, which the skin owns.
	xwManagerWindowSkin();
	~xwManagerWindowSkin() override;

	// A new skin; its manager window is made by its constructor.
	static xwManagerWindowSkin* create() { return new xwManagerWindowSkin(); }
	xwManagerWindow* getManagerWindow() const;

	// ---- the zone names
	// Changes of the zones (2) or of everything (6) mark the maps for a rebuild.
	void updateData(unsigned inChange) override;
	void rebuildZoneMapIfNeeded();
	bool isZoneMapDirty() const { return itsZoneMapDirty; }
	// <server>:<view>:<zone>, the server being "DS" for a directory-integrated master.
	static std::string getFullyQualifiedZoneName(const xwZone* inZone);
	// The zone's name, after its view's name and a colon when the view has a name.
	static std::string getShortZoneName(const xwZone* inZone);
	std::string getUniqueZoneName(const xwZone* inZone);
	// The last three ':'-separated pieces of the name; a server piece "DS" becomes empty.
	static void splitZoneName(const std::string& inName, std::string& outServer, std::string& outView,
	                          std::string& outZone);
	// The zone a typed name stands for, or null when none or several do.
	xwZone* findZoneByUniqueName(const std::string& inName, bool inMastersOnly);

	// ---- what the manager window asks without a screen to answer it (besides the base's no-ops)
	void setupMoveToAddressSpaceMenu() {}
	void setQuickFilter(const std::string& inText) {}
	void unfocusQuickFilter() {}
	void setUserNamePanel() {}
	// Leaves the widths as they are.
	void getTreeColWidths(std::vector<un32>& ioWidths) {}
	void setTreeColWidths(const std::vector<un32>& inWidths) {}
	void moveToDefaultPos() {}
	void persistDockedState() {}
	void restoreDockedState() {}

private:
	bool itsZoneMapDirty = false;
	// Lower-cased unique name to zone.
	std::map<std::string, xwZone*> itsZonesByUniqueName;
	// Zone to unique name, with its letters as computed.
	std::map<const xwZone*, std::string> itsUniqueNamesByZone;
	xwCmdlineZoneFilter myZoneFilter;
};
