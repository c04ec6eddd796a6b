/*
 * Connects the dialog's field editors to their table views once the dialog reports its data as
 * loaded; earlier and repeated calls change nothing.
 */
#include "skins/xwFieldViewDialogSkin.h"

#include "controllers/xwFieldListController.h"
#include "debug/qvInfoLog.h"

xwFieldViewDialogSkin::xwFieldViewDialogSkin() : itsTableView(std::make_unique<xwFieldListTableView>()) {}

// The dialog, deleted after the views, destroys its editors without telling their views.
xwFieldViewDialogSkin::~xwFieldViewDialogSkin() = default;

void xwFieldViewDialogSkin::dataToWidgets(bool inLoaded)
{
	if (!inLoaded || itsIsBound)
		return;
	qvAssert(itsFieldListController);
	if (!itsFieldListController)
		return;
	itsIsBound = true;
	itsFieldListController->setup(itsTableView.get());
	// A definition tree with a single node counts as having no custom fields, so the second view
	// stays null.
	if (itsCustomFieldListController && itsCustomFieldListController->getDefinitionTree().size() > 1)
	{
		itsCustomFieldTableView = std::make_unique<xwFieldListTableView>();
		itsCustomFieldListController->setup(itsCustomFieldTableView.get());
	}
}
