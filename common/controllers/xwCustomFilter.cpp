/*
 * Converts a user's filter to and from the properties text kept in a filter record, and applies it
 * to tree rows together with an optional second filter. Reading and copying both end in the same
 * four values: name, object type, filter text and folder. The record's ID and flag come from the
 * record itself, never from the text. The second filter is not owned, so it must outlive its use
 * here.
 */
#include "controllers/xwCustomFilter.h"

#include "messages/qvException.h"
#include "util/qvProperties.h"
#include "util/qvStringUtils.h"
#include "util/qvXMLUtil.h"
#include "voskdns/vuzNetTypes.h"

namespace
{
// The code of a filter record whose text is no saved filter.
constexpr un16 kErrorNotASavedFilter = 1793;
const char kKeyType[] = "type";
const char kKeyName[] = "name";
const char kKeyFilter[] = "filter";
const char kKeyFolderID[] = "folderID";
}

xwCustomFilter::xwCustomFilter(const std::string& inName, const std::string& inFilter, objectType inType,
                               unsigned inFolderID)
{
	setup(inName, inFilter, inType, inFolderID);
}

xwCustomFilter::xwCustomFilter(const vuzFilterInfo& inInfo) : itsID(inInfo.filterId), itsInfoFlag(inInfo.flag1)
{
	qvProperties theText;
	un32 theType = 0;
	std::string theName;
	std::string theFilter;
	// Type, name and filter text are required; the first one missing ends the read with the
	// exception.
	if (!theText.read(inInfo.filter) || !theText.getUn32(kKeyType, theType) || !theText.getString(kKeyName, theName) ||
	    !theText.getString(kKeyFilter, theFilter))
		throw qvException(kErrorNotASavedFilter);
	itsObjectType = static_cast<objectType>(theType);
	itsName = qvXMLUtil::unescape(theName);
	setFilterStr(qvXMLUtil::unescape(theFilter));
	// A text without a folder entry gives kNoFolder, which matches asString leaving that entry
	// out.
	itsFolderID = theText.getUn32Def(kKeyFolderID, kNoFolder, 0, 0xFFFFFFFF);
}

xwCustomFilter::xwCustomFilter(const xwCustomFilter& inRead, const vuzFilterInfo& inInfo)
    : itsID(inInfo.filterId), itsInfoFlag(inInfo.flag1)
{
	setup(inRead.itsName, inRead.getFilterStr(), inRead.itsObjectType, inRead.itsFolderID);
}

void xwCustomFilter::setup(const std::string& inName, const std::string& inFilter, objectType inType,
                           unsigned inFolderID)
{
	itsName = inName;
	itsObjectType = inType;
	setFilterStr(inFilter);
	itsFolderID = inFolderID;
}

void xwCustomFilter::clone(xwCustomFilter& inOther)
{
	setup(inOther.itsName, inOther.getFilterStr(), inOther.itsObjectType, inOther.itsFolderID);
}

std::string xwCustomFilter::asString(objectType inType, const std::string& inName, const std::string& inFilter,
                                     unsigned inFolderID)
{
	qvProperties theText;
	theText.putString(kKeyType, qvStringUtils::un32ToStr(static_cast<un32>(inType)));
	theText.putString(kKeyName, inName);
	theText.putString(kKeyFilter, inFilter);
	// Folder 7 is written as "7"; kNoFolder writes no entry at all.
	if (inFolderID != kNoFolder)
		theText.putString(kKeyFolderID, qvStringUtils::un32ToStr(inFolderID));
	std::string theResult;
	theText.write(theResult, false);
	return theResult;
}

bool xwCustomFilter::matches(xwTree::node* inNode)
{
	if (!xwTreeQuickFilter::matches(inNode))
		return false;
	// Reached only when the row passes the filter's own text, so the extra filter can only narrow
	// the result.
	return !itsExtraFilter || itsExtraFilter->matches(inNode);
}

void xwCustomFilter::wasAdded(xwTree* inTree)
{
	xwTreeQuickFilter::wasAdded(inTree);
	// An extra filter set after this call gets no wasAdded from here, so set it before adding this
	// filter to a tree.
	if (itsExtraFilter)
		itsExtraFilter->wasAdded(inTree);
}

void xwCustomFilter::wasRemoved(xwTree* inTree)
{
	// Reverse order of wasAdded: the extra filter leaves first, while the base is still attached.
	if (itsExtraFilter)
		itsExtraFilter->wasRemoved(inTree);
	xwTreeQuickFilter::wasRemoved(inTree);
}
