// The properties dialog of one or more IP address ranges; whether it may change them is the
// ranges' edit right.
#pragma once

#include <vector>

#include "controllers/xwDialogBox.h"
#include "engine/xwIPAMRange.h"

class xwIPAMRangePropertiesDialog : public xwDialogBox
{
public:
	xwIPAMRangePropertiesDialog(qvControllerSkin* inSkin, const std::vector<xwIPAMRange>& inRanges)
	    : xwDialogBox(inSkin), itsRanges(inRanges)
	{
	}

	// The dialog of the ranges owned by the window, from the installed window factory; null when
	// none is installed or it opens nothing.
	static xwIPAMRangePropertiesDialog* create(const std::vector<xwIPAMRange>& inRanges, xwWindow* inOwner);

	// True when every range carries its edit right.
	bool hasAccessToEditProperties() const;
	const std::vector<xwIPAMRange>& getRanges() const { return itsRanges; }

protected:
	std::vector<xwIPAMRange> itsRanges;
};
