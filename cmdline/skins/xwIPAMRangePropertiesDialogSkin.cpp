/*
 * The constructor builds the dialog and stores it with setGuts, so create can fetch it with
 * getGuts and cast it back.
 */
#include "skins/xwIPAMRangePropertiesDialogSkin.h"

#include "controllers/xwIPAMRangePropertiesDialog.h"

xwIPAMRangePropertiesDialogSkin::xwIPAMRangePropertiesDialogSkin()
{
	setGuts(new xwIPAMRangePropertiesDialog(this, {}));
}

xwIPAMRangePropertiesDialogSkin::~xwIPAMRangePropertiesDialogSkin() = default;

xwIPAMRangePropertiesDialog* xwIPAMRangePropertiesDialogSkin::create()
{
	return static_cast<xwIPAMRangePropertiesDialog*>((new xwIPAMRangePropertiesDialogSkin())->getGuts());
}
