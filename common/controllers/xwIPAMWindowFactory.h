// Where the DHCP configuration window, the IP range window, the range properties dialog and the
// DHCP option and property dialogs come from: their create operations ask the factory that the
// program installed at start-up. Without a factory, or when it answers null, nothing is opened and
// nothing more is reported.
#pragma once

#include <string>
#include <vector>

#include "debug/qvInfoLog.h"
#include "engine/xwIPAMRange.h"
#include "engine/xwScope.h"

class qvController;
class xwDHCPConfigWindow;
class xwDHCPHostOptionsDialog;
class xwDHCPReservationOptionsDialog;
class xwDHCPScopeOptionsDialog;
class xwDHCPScopePropertiesDialog;
class xwDHCPServerOptionsDialog;
class xwDHCPServerPropertiesDialog;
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

	// The DHCP dialogs, each made by a new skin of its own that owns it; the dialog has no owner
	// yet and is not set up. None by default.
	virtual xwDHCPServerOptionsDialog* createDHCPServerOptionsDialog(const std::string& inTitle) { return nullptr; }
	virtual xwDHCPScopeOptionsDialog* createDHCPScopeOptionsDialog(const std::string& inTitle) { return nullptr; }
	virtual xwDHCPReservationOptionsDialog* createDHCPReservationOptionsDialog(const std::string& inTitle)
	{
		return nullptr;
	}
	virtual xwDHCPHostOptionsDialog* createDHCPHostOptionsDialog(const std::string& inTitle) { return nullptr; }
	virtual xwDHCPScopePropertiesDialog* createDHCPScopePropertiesDialog(const std::string& inTitle)
	{
		return nullptr;
	}
	virtual xwDHCPServerPropertiesDialog* createDHCPServerPropertiesDialog(const std::string& inTitle)
	{
		return nullptr;
	}

	// The dialog that the installed factory's skin made, with its owner set; null (after a debug
	// assertion) when there is no factory or it made none.
	template <class Dialog>
	static Dialog* makeDialog(Dialog* (xwIPAMWindowFactory::*inMake)(const std::string&), const std::string& inTitle,
	                          qvController* inOwner)
	{
		xwIPAMWindowFactory* const theSkin = get();
		qvAssert(theSkin);
		Dialog* const theGuts = theSkin ? (theSkin->*inMake)(inTitle) : nullptr;
		qvAssert(theGuts);
		if (theGuts)
			theGuts->setOwner(inOwner);
		return theGuts;
	}

	// The installed factory (null for none); the caller keeps it alive while it is installed.
	static void install(xwIPAMWindowFactory* inFactory) { sFactory = inFactory; }
	static xwIPAMWindowFactory* get() { return sFactory; }

private:
	static xwIPAMWindowFactory* sFactory;
};
