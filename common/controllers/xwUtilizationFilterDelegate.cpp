/*
 * Takes utilization terms out of a filter text and tests rows against them. swallowColumnFilter
 * first checks that the window's bucket lists ranges, then has parseTerm read the term and keeps
 * its comparison and threshold. matches later looks up each row's range and applies them; clear
 * resets both before the next parse.
 */
#include "controllers/xwUtilizationFilterDelegate.h"

#include <cstdint>

#include "engine/ManagerLists/xwManagerBucket.h"
#include "engine/ManagerLists/xwManagerList.h"
#include "engine/xwConfiguration.h"
#include "util/qvStringUtils.h"

namespace
{
constexpr un32 kMaxTermPercentage = 100;

// A decimal number of at most 100 with an optional leading '+', nothing else.
bool parsePercentage(std::string inText, int32& outValue)
{
	// One sign is dropped, so "+50" reads as 50, while "+" alone leaves nothing and is refused.
	if (!inText.empty() && inText.front() == '+')
		inText.erase(0, 1);
	if (inText.empty())
		return false;
	un32 theValue = 0;
	for (const char theChar : inText)
	{
		if (theChar < '0' || theChar > '9')
			return false;
		theValue = theValue * 10 + static_cast<un32>(theChar - '0');
		// Leading zeros keep it small; anything above 100 is refused before it can overflow.
		if (theValue > kMaxTermPercentage)
			return false;
	}
	outValue = static_cast<int32>(theValue);
	return true;
}
}

void xwManagerWindow::utilizationPercentageFilterDelegate::clear()
{
	// -1 lies outside the 0 to 100 a term can give; the comparison is what isFiltering checks.
	itsThreshold = -1;
	itsComparison = comparison_none;
}

// For "util>90%" the operator is found at 4, "util" begins the full word, and "90%" loses its sign
// to give 90. The outputs are written only on success.
bool xwManagerWindow::utilizationPercentageFilterDelegate::parseTerm(const std::string& inTerm,
                                                                     comparisonType& outComparison,
                                                                     int32& outThreshold)
{
	if (inTerm.empty() || (inTerm.front() != 'u' && inTerm.front() != 'U'))
		return false;
	// The first operator that leaves text on both sides, '<' before '=' before '>'.
	static const struct
	{
		char itsOperator;
		comparisonType itsComparison;
	} kOperators[] = {{'<', comparison_less}, {'=', comparison_equal}, {'>', comparison_greater}};
	size_t thePosition = std::string::npos;
	comparisonType theComparison = comparison_none;
	for (const auto& theOperator : kOperators)
	{
		const size_t theFound = inTerm.find(theOperator.itsOperator);
		// Text on both sides is required, which also keeps theNumber from being empty when back()
		// is called below.
		if (theFound != std::string::npos && theFound > 0 && theFound + 1 < inTerm.size())
		{
			thePosition = theFound;
			theComparison = theOperator.itsComparison;
			break;
		}
	}
	if (thePosition == std::string::npos)
		return false;
	static const std::string kWord = "utilization";
	const std::string theWord = qvStringUtils::lowercase(inTerm.substr(0, thePosition));
	// Any beginning of the word will do, in either case. "u>=50" is refused here: '=' is found
	// before '>' is tried, which leaves "u>" as the word.
	if (theWord.size() > kWord.size() || kWord.compare(0, theWord.size(), theWord) != 0)
		return false;
	std::string theNumber = inTerm.substr(thePosition + 1);
	if (theNumber.back() == '%')
		theNumber.pop_back();
	int32 theThreshold = 0;
	if (!parsePercentage(theNumber, theThreshold))
		return false;
	outComparison = theComparison;
	outThreshold = theThreshold;
	return true;
}

bool xwManagerWindow::utilizationPercentageFilterDelegate::swallowColumnFilter(const std::string& inValue)
{
	if (!termsApply())
	{
		// Outside range lists the term stays in the text match, and an earlier threshold must not
		// go on filtering.
		clear();
		return false;
	}
	comparisonType theComparison = comparison_none;
	int32 theThreshold = -1;
	if (!parseTerm(inValue, theComparison, theThreshold))
		return false;
	itsComparison = theComparison;
	itsThreshold = theThreshold;
	return true;
}

bool xwManagerWindow::utilizationPercentageFilterDelegate::matches(xwTree::node* inNode)
{
	xwIPAMRange theRange(0);
	// The node's userData carries the range's ID, not a pointer; a row whose range is not found
	// fails.
	if (!gConfig.getRangeByID(static_cast<un32>(reinterpret_cast<std::uintptr_t>(inNode->userData)), theRange))
		return false;
	const un32 thePercentage = theRange.utilization2;
	// Checked while still unsigned: 0xFFFFFFFF would turn into -1 in the cast and pass "u<50".
	if (thePercentage > kMaxTermPercentage)
		return false;
	const int32 theValue = static_cast<int32>(thePercentage);
	switch (itsComparison)
	{
	case comparison_less:
		return theValue < itsThreshold;
	case comparison_equal:
		return theValue == itsThreshold;
	case comparison_greater:
		return theValue > itsThreshold;
	case comparison_none:
		break;
	}
	return false;
}

bool xwManagerWindow::utilizationPercentageFilterDelegate::termsApply() const
{
	const xwManagerBucket* const theBucket = itsWindow ? itsWindow->getSelectedBucket() : nullptr;
	const xwManagerList* const theList = theBucket ? theBucket->getList() : nullptr;
	return theList && theList->getCustomFieldObjectType() == objectType_range;
}
