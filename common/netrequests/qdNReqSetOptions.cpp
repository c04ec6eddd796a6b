/*
 * Writes the object type, number map, definitions, both value maps and two texts in one fixed
 * order; the maps and the list carry their own counts, so an empty one still takes four bytes.
 */
#include "netrequests/qdNReqSetOptions.h"

qdNReqSetOptions::qdNReqSetOptions(objectType inObjectType, const qdNumberMap& inNumbers,
                                   const qvFieldDefList& inDefs, const qdFieldValueMap& inValues,
                                   const qdFieldValueMap& inSecondValues, const std::string& inSaveComment,
                                   const std::string& inText)
{
	itsWriter.putUn32(static_cast<un32>(inObjectType));
	itsWriter << inNumbers << inDefs << inValues << inSecondValues;
	itsWriter.putString(inSaveComment);
	itsWriter.putString(inText);
}
