// The utilization terms of the manager window's quick filters (Utilization<50, util>90%, u=100):
// taken from the filter text while the selected bucket lists IP ranges, and matched against the
// utilization percentage that the cache holds for a row's range.
#pragma once

#include <string>

#include "controllers/xwManagerWindow.h"
#include "controllers/xwTreeQuickFilter.h"
#include "qvTypes.h"

class xwManagerWindow::utilizationPercentageFilterDelegate : public xwTreeQuickFilter::delegate
{
public:
	enum comparisonType : un32
	{
		comparison_none = 0,
		comparison_less = 1,
		comparison_equal = 2,
		comparison_greater = 3
	};

	explicit utilizationPercentageFilterDelegate(xwManagerWindow* inWindow) : itsWindow(inWindow) {}
	~utilizationPercentageFilterDelegate() override = default;

	void clear() override;
	bool isFiltering() override { return itsComparison != comparison_none; }
	bool swallowColumnFilter(const std::string& inValue) override;
	bool matches(xwTree::node* inNode) override;

	// The comparison and the percentage of a whole utilization term; false for any other text.
	static bool parseTerm(const std::string& inTerm, comparisonType& outComparison, int32& outThreshold);

	int32 getThreshold() const { return itsThreshold; }
	comparisonType getComparison() const { return itsComparison; }

private:
	// Whether the window's selected bucket lists IP ranges.
	bool termsApply() const;

	int32 itsThreshold = -1;
	comparisonType itsComparison = comparison_none;
	xwManagerWindow* itsWindow;
};
