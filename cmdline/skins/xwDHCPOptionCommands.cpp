// The option and property steps of qvcmd's scope and DHCPServer commands: they open the option or
// property dialog of the scope, reservation or server, let it load, print its fields or change
// them, and save through the dialog's OK. Every dialog is closed without saving when its step ends.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "controllers/xwApplication.h"
#include "controllers/xwDHCPScopeOptionsDialog.h"
#include "controllers/xwDHCPScopePropertiesDialog.h"
#include "controllers/xwDHCPServerOptionsDialog.h"
#include "controllers/xwDHCPServerPropertiesDialog.h"
#include "controllers/xwDialogBox.h"
#include "controllers/xwManagerWindow.h"
#include "controllers/xwSaveCommentDialog.h"
#include "engine/xwConfiguration.h"
#include "engine/xwDHCPServer.h"
#include "messages/qvException.h"
#include "messages/qvMessage.h"
#include "skins/xwApplicationSkin.h"
#include "skins/xwFieldListTableView.h"
#include "skins/xwFieldViewDialogSkin.h"
#include "skins/xwWindowContainer.h"
#include "util/qvStringUtils.h"
#include "xwCmdlineParser.h"

namespace
{
// A dialog a step opened, held until the step ends: it has loaded when the hold is made, and it is
// closed without saving when the hold goes.
class openDialog
{
public:
	explicit openDialog(xwDialogBox* inDialog) : itsDialog(inDialog), itsHold(inDialog)
	{
		if (itsDialog)
			xwApplicationSkin::waitOnRunningThreads();
	}

	xwDialogBox* get() const { return itsDialog; }
	// The dialog's text skin; null without a dialog or when it has another skin.
	xwFieldViewDialogSkin* skin() const
	{
		return itsDialog ? dynamic_cast<xwFieldViewDialogSkin*>(itsDialog->getSkin()) : nullptr;
	}
	xwFieldListTableView* view() const
	{
		xwFieldViewDialogSkin* const theSkin = skin();
		return theSkin ? theSkin->getTableView() : nullptr;
	}
	xwFieldListTableView* customView() const
	{
		xwFieldViewDialogSkin* const theSkin = skin();
		return theSkin ? theSkin->getCustomFieldTableView() : nullptr;
	}
	// Whether the dialog's setup thread succeeded and delivered its fields to the views. A dialog
	// whose load failed has nothing to show or change: its step fails (the thread's error is shown).
	bool loaded() const
	{
		xwFieldViewDialogSkin* const theSkin = skin();
		return theSkin && theSkin->wasLoaded();
	}

	void print(bool inPrintEmpty) const
	{
		if (xwFieldListTableView* const theView = view())
			theView->printElements(std::cout, inPrintEmpty);
		if (xwFieldListTableView* const theView = customView())
			theView->printElements(std::cout, inPrintEmpty);
		std::cout.flush();
	}

	// The dialog's OK with the save comment, and the wait for its save thread. True when there was
	// nothing to save or the save thread succeeded; false when the dialog refused the OK or its
	// save failed (its messages are printed after the command). The comment never outlives it.
	bool save(const std::string& inComment) const
	{
		struct commentHold
		{
			~commentHold() { xwSaveCommentDialog::cmdLineStaticSaveComment.clear(); }
		} theCommentHold;
		xwFieldViewDialogSkin* const theSkin = skin();
		if (!theSkin)
			return false;
		xwSaveCommentDialog::cmdLineStaticSaveComment = inComment;
		// True: nothing to save; false with a thread: the save runs; false without: refused.
		if (theSkin->doSave())
			return true;
		const bool theSaving = itsDialog->countThreads() != 0;
		xwApplicationSkin::waitOnRunningThreads();
		return theSaving && theSkin->wasClosedWithOK();
	}

private:
	xwDialogBox* itsDialog;
	xwFieldViewDialogContainer itsHold;
};

// The items of a property line until its end, on the dialog's views. False (reported) at the first
// bad item.
bool setPropertyItems(std::istream& inArguments, const openDialog& inDialog, std::string& outComment)
{
	xwFieldListTableView* const theView = inDialog.view();
	if (!theView || !inDialog.loaded())
		return false;
	return theView->setPropertyItems(inArguments, inDialog.customView(), outComment);
}

// One option item on the dialog's view. False (reported) without an option item or when the view
// refuses it.
bool setOptionItem(std::istream& inArguments, const openDialog& inDialog, std::string& outComment)
{
	xwFieldListTableView* const theView = inDialog.view();
	if (!theView || !inDialog.loaded())
		return false;
	return theView->setOptionItem(inArguments, outComment);
}

// Clears the option and saves with an empty comment. False (reported) for an option the view does
// not have.
bool clearOption(const std::string& inOption, const openDialog& inDialog)
{
	xwFieldListTableView* const theView = inDialog.view();
	if (!theView || !inDialog.loaded())
		return false;
	if (!theView->clearElement(inOption))
		return xwCmdlineParser::reportFailure(qvMessage(xwCmdlineParser::kIncorrectArgumentText));
	return inDialog.save(std::string());
}

bool mayNotWriteOptions(const std::vector<xwScope>& inScopes)
{
	return std::any_of(inScopes.begin(), inScopes.end(), [](const xwScope& inScope) { return !inScope.canWriteOptions; });
}

std::vector<un32> instanceIDs(const std::vector<xwScope>& inScopes)
{
	std::vector<un32> theIDs;
	for (const xwScope& theScope : inScopes)
		theIDs.push_back(theScope.scopeInstanceID);
	return theIDs;
}

xwDialogBox* createScopeOptionsDialog(const std::vector<xwScope>& inScopes)
{
	return xwDHCPScopeOptionsDialog::create(gApp->getManagerWindow(), instanceIDs(inScopes), "DHCP Scope Options",
	                                        mayNotWriteOptions(inScopes), std::string());
}

xwDialogBox* createScopePropertiesDialog(const std::vector<xwScope>& inScopes)
{
	if (inScopes.empty())
		return nullptr;
	return xwDHCPScopePropertiesDialog::create(gApp->getManagerWindow(), std::vector<un32>{inScopes.front().scopeInstanceID},
	                                           "DHCP Scope Properties");
}

xwDialogBox* createServerOptionsDialog(const xwDHCPServer& inServer)
{
	return xwDHCPServerOptionsDialog::create(gApp->getManagerWindow(), {inServer.getID()}, "DHCP Server Options",
	                                         !inServer.isAccessible() || !inServer.canWriteOptions(), std::string());
}

xwDialogBox* createServerPropertiesDialog(const xwDHCPServer& inServer)
{
	return xwDHCPServerPropertiesDialog::create(gApp->getManagerWindow(), inServer.getServerType(),
	                                            {inServer.getID()}, "DHCP Server Properties");
}

xwDHCPServer cachedServer(un32 inServerID)
{
	xwDHCPServer theServer;
	gConfig.getDHCPServerByID(inServerID, theServer);
	return theServer;
}
}

// ---- scopes and reservations

bool xwApplicationSkin::doShowScopeOptions(const std::vector<xwScope>& inScopes)
{
	const openDialog theDialog(createScopeOptionsDialog(inScopes));
	theDialog.print(true);
	return theDialog.loaded();
}

bool xwApplicationSkin::doShowProperties(const std::vector<xwScope>& inScopes)
{
	const openDialog theDialog(createScopePropertiesDialog(inScopes));
	theDialog.print(true);
	return theDialog.loaded();
}

bool xwApplicationSkin::doShowScopeReservationOptions(std::istream& inArguments, const std::vector<xwScope>& inScopes)
{
	const std::string theAddress = getNextWord(inArguments);
	if (theAddress.empty())
		return xwCmdlineParser::reportFailure(qvMessage(xwCmdlineParser::kMissingArgumentText));
	const openDialog theDialog(createResOrHostOptionsDialog(inScopes, theAddress));
	theDialog.print(true);
	return theDialog.loaded();
}

bool xwApplicationSkin::doSetScopeOption(std::istream& inArguments, const std::string& inWord,
                                         const std::vector<xwScope>& inScopes)
{
	const std::string theWord = qvStringUtils::lowercase(inWord);
	xwDialogBox* theDialog = nullptr;
	if (theWord == "optionvalue")
		theDialog = createScopeOptionsDialog(inScopes);
	else if (theWord == "reservedoptionvalue")
		theDialog = createResOrHostOptionsDialog(inScopes, getNextWord(inArguments));
	else
		return xwCmdlineParser::reportFailure(qvMessage(xwCmdlineParser::kIncorrectArgumentText));
	const openDialog theOpen(theDialog);
	std::string theComment;
	return setOptionItem(inArguments, theOpen, theComment) && theOpen.save(theComment);
}

bool xwApplicationSkin::doDeleteScopeOption(std::istream& inArguments, const std::string& inWord,
                                            const std::vector<xwScope>& inScopes)
{
	const std::string theWord = qvStringUtils::lowercase(inWord);
	if (theWord != "optionvalue" && theWord != "reservedoptionvalue")
		return xwCmdlineParser::reportFailure(qvMessage(xwCmdlineParser::kIncorrectArgumentText));
	const std::string theFirst = getNextWord(inArguments);
	if (theFirst.empty())
		return xwCmdlineParser::reportFailure(qvMessage(xwCmdlineParser::kMissingArgumentText));
	if (theWord == "optionvalue")
		return clearOption(theFirst, openDialog(createScopeOptionsDialog(inScopes)));
	const openDialog theDialog(createResOrHostOptionsDialog(inScopes, theFirst));
	const std::string theOption = getNextWord(inArguments);
	if (theOption.empty())
		return xwCmdlineParser::reportFailure(qvMessage(xwCmdlineParser::kMissingArgumentText));
	return clearOption(theOption, theDialog);
}

bool xwApplicationSkin::doSetScopeProperties(std::istream& inArguments, const std::vector<xwScope>& inScopes)
{
	const openDialog theDialog(createScopePropertiesDialog(inScopes));
	std::string theComment;
	return setPropertyItems(inArguments, theDialog, theComment) && theDialog.save(theComment);
}

// ---- DHCP servers

bool xwApplicationSkin::doShowDHCPServer(std::istream& inArguments, un32 inServerID)
{
	const xwDHCPServer theServer = cachedServer(inServerID);
	const std::string theWord = qvStringUtils::lowercase(getNextWord(inArguments));
	const bool thePrintEmpty = qvStringUtils::lowercase(getNextWord(inArguments)) == "all";
	xwDialogBox* theDialog = nullptr;
	if (theWord == "optionvalue")
		theDialog = createServerOptionsDialog(theServer);
	else if (theWord == "properties")
		theDialog = createServerPropertiesDialog(theServer);
	else
		return xwCmdlineParser::reportFailure(qvMessage(xwCmdlineParser::kIncorrectArgumentText));
	const openDialog theOpen(theDialog);
	theOpen.print(thePrintEmpty);
	return theOpen.loaded();
}

bool xwApplicationSkin::doSetDHCPServer(std::istream& inArguments, un32 inServerID)
{
	const xwDHCPServer theServer = cachedServer(inServerID);
	const std::string theWord = qvStringUtils::lowercase(getNextWord(inArguments));
	std::string theComment;
	if (theWord == "optionvalue")
	{
		const openDialog theDialog(createServerOptionsDialog(theServer));
		return setOptionItem(inArguments, theDialog, theComment) && theDialog.save(theComment);
	}
	if (theWord == "property")
	{
		const openDialog theDialog(createServerPropertiesDialog(theServer));
		return setPropertyItems(inArguments, theDialog, theComment) && theDialog.save(theComment);
	}
	return xwCmdlineParser::reportFailure(qvMessage(xwCmdlineParser::kIncorrectArgumentText));
}

bool xwApplicationSkin::doDeleteDHCPServer(std::istream& inArguments, un32 inServerID)
{
	const xwDHCPServer theServer = cachedServer(inServerID);
	const std::string theWord = qvStringUtils::lowercase(getNextWord(inArguments));
	const std::string theOption = getNextWord(inArguments);
	if (theWord != "optionvalue")
		return xwCmdlineParser::reportFailure(qvMessage(xwCmdlineParser::kIncorrectArgumentText));
	if (theOption.empty())
		return xwCmdlineParser::reportFailure(qvMessage(xwCmdlineParser::kMissingArgumentText));
	return clearOption(theOption, openDialog(createServerOptionsDialog(theServer)));
}
