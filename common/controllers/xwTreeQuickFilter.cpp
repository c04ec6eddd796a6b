/*
 * Filters tree rows by text and, where a delegate is set, by terms the delegate decides. Attaching
 * or updating the tree refreshes the column names; parsing then splits the filter text and offers
 * each term to the delegate. A run goes through preRun, matches for the nodes and postRun, which
 * turns the names gathered on the way into a count.
 */
#include "controllers/xwTreeQuickFilter.h"

#include <algorithm>

#include "debug/qvInfoLog.h"
#include "util/qvStringUtils.h"

xwTreeQuickFilter::xwTreeQuickFilter()
{
	order = order_normal;
}

void xwTreeQuickFilter::setDelegate(delegate* inDelegate)
{
	qvAssert(!itsDelegate);
	itsDelegate.reset(inDelegate);
	// Terms parsed earlier were never offered to the new delegate.
	itsNeedsParse = true;
}

void xwTreeQuickFilter::syncColNames()
{
	qvAssert(itsTree);
	if (!itsTree)
		return;
	std::vector<std::string> theNames;
	for (const xwTree::column& theColumn : itsTree->getColumns())
		theNames.push_back(theColumn.name);
	setColNames(theNames);
}

void xwTreeQuickFilter::wasAdded(xwTree* inTree)
{
	xwTree::filter::wasAdded(inTree);
	syncColNames();
}

void xwTreeQuickFilter::wasUpdated(xwTree* inTree)
{
	xwTree::filter::wasUpdated(inTree);
	syncColNames();
}

void xwTreeQuickFilter::parseFilterStr()
{
	xwQuickFilter::parseFilterStr();
	if (!itsDelegate)
		return;
	itsDelegate->clear();
	// Runs after the base parse, which supplies the terms; those the delegate takes leave the text
	// match.
	itsTerms.erase(std::remove_if(itsTerms.begin(), itsTerms.end(),
	                              [this](const column& inTerm) { return itsDelegate->swallowColumnFilter(inTerm.value); }),
	               itsTerms.end());
}

bool xwTreeQuickFilter::matches(const std::string& inRow)
{
	return itsFilterStr.empty() || xwQuickFilter::matches(inRow);
}

bool xwTreeQuickFilter::matches(xwTree::node* inNode)
{
	if (itsFilterStr.empty())
		return true;
	bool thePasses = matches(inNode->getStr());
	if (thePasses && itsDelegate && itsDelegate->isFiltering())
		thePasses = itsDelegate->matches(inNode);
	// Recorded for rejected rows too.
	itsSeenNames.insert(qvStringUtils::lowercase(inNode->getCol(0)));
	return thePasses;
}

void xwTreeQuickFilter::preRun()
{
	itsSeenNames.clear();
	itsDistinctCount = 0;
}

void xwTreeQuickFilter::postRun()
{
	itsDistinctCount = itsSeenNames.size();
	itsSeenNames.clear();
}
