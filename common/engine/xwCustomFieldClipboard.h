// The custom-field values copied from one object, to be pasted onto objects of the same kind. Used on
// the main thread only.
#pragma once

#include <vector>

#include "qvTypes.h"
#include "voskdns/vuzNetTypes.h"

class xwCustomFieldClipboard
{
public:
	// An empty list empties the clipboard.
	void copy(un32 inObjectType, const std::vector<vuzCustomFieldValue>& inValues);
	void clear();
	bool canPaste(un32 inObjectType) const;
	// False, without touching the output, unless values of that kind are held.
	bool getCustomFields(un32 inObjectType, std::vector<vuzCustomFieldValue>& outValues) const;

private:
	un32 itsObjectType = 0;
	std::vector<vuzCustomFieldValue> itsValues;
};

extern xwCustomFieldClipboard gCustomFieldClipboard;
