// The save comment that a change is sent with: the command line sets the comment of the command
// now running, and each save takes it once. The places that ask for a comment are numbered; the
// central setting "showSaveCommentDialog" lists those whose dialog is hidden.
#pragma once

#include <string>
#include <vector>

class xwSaveCommentDialog
{
public:
	enum saveCommentDialogs : int
	{
		Unknown = -1,
		DNSServerOptions = 0,
		ZoneOptions = 1,
		AddressPool = 2,
		Reservation = 3,
		SaveZone = 4,
		Exclusion = 5,
		DHCPOptions = 6,
		DeleteZone = 7,
		Unused8 = 8,
		ScopeProperties = 9,
		DHCPServerProperties = 10,
		Unused11 = 11,
		DeleteRange = 12,
		ObjectAccess = 13,
		DeviceDetails = 14,
		RangeProperties = 15,
		PasteCustomProperties = 16,
		RemoveDHCPServer = 17,
		DNSZoneProperties = 18,
		DNSServerProperties = 19,
		DeleteDevice = 20,
		DHCPGroupsAndHosts = 21,
		PlaceInADSite = 22,
		RemoveFromADSite = 23,
		ReleaseLeases = 24,
		Appliances = 25,
		EnableScopes = 26,
		Clouds = 27,
		SuiteConfiguration = 28,
		UnsignZone = 29
	};
	static constexpr int kNumSaveCommentDialogs = 30;

	// The comment the running command gave; a save takes it and leaves it empty. Main thread only.
	static std::string cmdLineStaticSaveComment;

	// The comment for this save (the command's, once); never refuses.
	static bool doSaveCommentDialog(std::string& outComment, saveCommentDialogs inDialog,
	                                const std::string& inActionTitle, const std::string& inExtraText);
	static bool isSaveDialogHidden(saveCommentDialogs inDialog);
	static void getSaveDialogNames(std::vector<std::string>& outDialogNames);
};
