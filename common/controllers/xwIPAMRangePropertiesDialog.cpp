#include "controllers/xwIPAMRangePropertiesDialog.h"

#include "controllers/xwIPAMWindowFactory.h"

xwIPAMRangePropertiesDialog* xwIPAMRangePropertiesDialog::create(const std::vector<xwIPAMRange>& inRanges,
                                                                 xwWindow* inOwner)
{
	xwIPAMWindowFactory* const theFactory = xwIPAMWindowFactory::get();
	return theFactory ? theFactory->createIPAMRangePropertiesDialog(inRanges, inOwner) : nullptr;
}

bool xwIPAMRangePropertiesDialog::hasAccessToEditProperties() const
{
	// Access flag 5 is the edit right.
	for (const xwIPAMRange& theRange : itsRanges)
		if (!theRange.itsAccessFlags[4])
			return false;
	return true;
}
