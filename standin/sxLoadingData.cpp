/*
 * Finds an object kind's custom-field definitions by scanning; the first match wins.
 */
#include "sxLoadingData.h"

const sxCustomFields* sxLoadingData::findCustomFields(un32 inObjectType) const
{
	for (const sxCustomFields& theKind : itsCustomFields)
		if (theKind.itsObjectType == inObjectType)
			return &theKind;
	return nullptr;
}
