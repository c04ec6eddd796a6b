// Where the DHCP configuration window, the IP range window and the range properties dialog come
// from: their create operations ask the factory that the program installed at start-up. Without a
// factory, or when it answers null, nothing is opened and nothing more is reported.
#pragma once

#include <vector>

#include "engine/xwIPAMRange.h"
#include "engine/xwScope.h"

class xwDHCPConfigWindow;
class xwIPAMRangeListWindow;
class xwIPAMRangePropertiesDialog;
class xwWindow;

class xwIPAMWindowFactory
{
public:
	virtual ~xwIPAMWindowFactory() = default;

	// The DHCP configuration window of a scope's instances over the range.
	virtual xwDHCPConfigWindow* createDHCPConfigWindow(const std::vector<xwScope>& inScopes,
	                                                   const xwIPAMRange& inRange) = 0;
	// The window of one range, owned by the manager window, set up and loading
	// (xwIPAMRangeListWindow::setupWindow).
	virtual xwIPAMRangeListWindow* createIPAMRangeListWindow(const xwIPAMRange& inRange) = 0;
	// An empty range window for the result of an address query, not yet set up; none by default.
	virtual xwIPAMRangeListWindow* createIPAMRangeQueryWindow() { return nullptr; }
	// The properties dialog of the ranges, owned by the window.
	virtual xwIPAMRangePropertiesDialog* createIPAMRangePropertiesDialog(const std::vector<xwIPAMRange>& inRanges,
	                                                                     xwWindow* inOwner) = 0;
	// The properties dialog of a new range (as prepared by the dialog's create), owned by the window,
	// to be filed in the folder and preselecting the cloud network; none by default.
	virtual xwIPAMRangePropertiesDialog* createNewIPAMRangePropertiesDialog(const xwIPAMRange& inRange,
	                                                                        un32 inFolderID, un32 inCloudNetworkID,
	                                                                        xwWindow* inOwner)
	{
		return nullptr;
	}

	// The installed factory (null for none); the caller keeps it alive while it is installed.
	static void install(xwIPAMWindowFactory* inFactory) { sFactory = inFactory; }
	static xwIPAMWindowFactory* get() { return sFactory; }

private:
	static xwIPAMWindowFactory* sFactory;
};
