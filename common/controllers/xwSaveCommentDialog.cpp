/*
 * Passes the command line's comment to a save and answers questions about the numbered dialogs.
 * The enum value ties the dialog parts together: it is the number looked up in the setting and the
 * index into the name table. The comment must be set before the save runs, since taking it empties
 * the shared string.
 */
#include "controllers/xwSaveCommentDialog.h"

#include <algorithm>

#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"
#include "util/qvStringUtils.h"
#include "voskdns/vuzSystemSettings.h"

namespace
{
// Indexed by the enum value, so both must keep the same order; the unused numbers 8 and 11 hold
// empty names to keep the later ones in place.
const char* const kSaveDialogNames[xwSaveCommentDialog::kNumSaveCommentDialogs] = {
    "Saving DNS Server Options",
    "Saving Zone Options",
    "Modifying an IP Address Pool",
    "Modifying a DHCP Reservation",
    "Saving/Importing a Zone",
    "Modifying a DHCP Exclusion",
    "Saving DHCP Options",
    "Deleting a Zone",
    "",
    "Saving Scope Properties",
    "Saving DHCP Server Properties",
    "",
    "Deleting a Range",
    "Modifying Object Access",
    "Saving Device Details",
    "Saving Range Properties",
    "Pasting Custom Property Values",
    "Removing a DCHP Server",
    "Saving DNS Zone Properties",
    "Saving DNS Server Properties",
    "Deleting a Device",
    "Editing DHCP Groups and Hosts",
    "Placing a Range in an AD Site",
    "Removing a Range from an AD Site",
    "Releasing Leases",
    "Managing Appliances",
    "Enable/Disable Scopes",
    "Managing Clouds",
    "Corvane Suite Configuration",
    "Unsigning Zone",
};
}

std::string xwSaveCommentDialog::cmdLineStaticSaveComment;

bool xwSaveCommentDialog::doSaveCommentDialog(std::string& outComment, saveCommentDialogs, const std::string&,
                                              const std::string&)
{
	outComment = cmdLineStaticSaveComment;
	cmdLineStaticSaveComment.clear();
	return true;
}

bool xwSaveCommentDialog::isSaveDialogHidden(saveCommentDialogs inDialog)
{
	// Unknown is -1 and would turn into 4294967295 as un32, so negative values are answered before
	// the cast.
	if (inDialog < 0)
		return false;
	// A copy: a reload may replace the settings meanwhile.
	const vuzSystemSettings theSettings = gConfig.itsSystemSettings;
	std::vector<un32> theHidden;
	// With "3,12" in the setting, Reservation (3) and DeleteRange (12) are hidden and the others
	// are not.
	qvStringUtils::strToUn32Vector(theSettings.get("showSaveCommentDialog"), theHidden, ',');
	return std::find(theHidden.begin(), theHidden.end(), static_cast<un32>(inDialog)) != theHidden.end();
}

void xwSaveCommentDialog::getSaveDialogNames(std::vector<std::string>& outDialogNames)
{
	const char* const* const names = kSaveDialogNames;
	outDialogNames.clear();
	for (const char* theName : kSaveDialogNames)
		outDialogNames.emplace_back(theName);
	qvAssert(outDialogNames.size() == kNumSaveCommentDialogs);
	qvAssert(outDialogNames[0] == names[(saveCommentDialogs)0]);
	qvAssert(*outDialogNames.rbegin() == names[(saveCommentDialogs)(kNumSaveCommentDialogs - 1)]);
}
