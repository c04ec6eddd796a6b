/*
 * Keeps one set of values together with the object kind they came from, and gives them out only
 * for that same kind. Each copy replaces the set before it.
 */
#include "engine/xwCustomFieldClipboard.h"

xwCustomFieldClipboard gCustomFieldClipboard;

void xwCustomFieldClipboard::copy(un32 inObjectType, const std::vector<vuzCustomFieldValue>& inValues)
{
	if (inValues.empty())
	{
		clear();
		return;
	}
	itsObjectType = inObjectType;
	itsValues = inValues;
}

void xwCustomFieldClipboard::clear()
{
	itsObjectType = 0;
	itsValues.clear();
}

bool xwCustomFieldClipboard::canPaste(un32 inObjectType) const
{
	// Kind 0 marks the cleared state, so it never matches, even if values were copied under it.
	return inObjectType != 0 && inObjectType == itsObjectType && !itsValues.empty();
}

bool xwCustomFieldClipboard::getCustomFields(un32 inObjectType, std::vector<vuzCustomFieldValue>& outValues) const
{
	if (inObjectType == 0 || inObjectType != itsObjectType || itsValues.empty())
		return false;
	outValues = itsValues;
	return true;
}
