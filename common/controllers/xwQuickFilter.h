// A text filter over rows of TAB-separated columns. The text is a list of blank-separated terms: a
// word, optionally after a column prefix and a colon ("Type:master"), negated with leading "!",
// anchored with leading "^" (starts with) and trailing "$" (ends with; both: equals). A row passes
// when every term matches; all comparisons ignore ASCII case.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "qvTypes.h"
#include "util/qvStringUtils.h"

class xwQuickFilter
{
public:
	// One term of the filter text.
	struct column
	{
		// Empty: the term looks at the whole row.
		std::set<un32> columns;
		std::string value;
		qvStringUtils::matchOperator op = qvStringUtils::match_contains;
		bool negate = false;
		// False: the term can never pass, so the filter rejects every row.
		bool active = true;
	};

	xwQuickFilter() = default;
	virtual ~xwQuickFilter() = default;

	virtual bool matches(const std::string& inRow);
	virtual void parseFilterStr();

	void setFilterStr(const std::string& inText);
	const std::string& getFilterStr() const { return itsFilterStr; }
	// Terms already parsed keep their columns until the next parse.
	void setColNames(const std::vector<std::string>& inNames) { itsColNames = inNames; }
	const std::vector<std::string>& getColNames() const { return itsColNames; }
	// The terms of the last parse.
	const std::vector<column>& getTerms() const { return itsTerms; }

protected:
	std::string itsFilterStr;
	bool itsNeedsParse = true;
	std::vector<column> itsTerms;
	std::vector<std::string> itsColNames;

private:
	// Applies the "!", "^" and "$" marks of the term's value.
	static void applyMarks(column& ioTerm);
	static bool termPasses(const column& inTerm, const std::string& inRow, const std::vector<std::string>& inFields);
};
