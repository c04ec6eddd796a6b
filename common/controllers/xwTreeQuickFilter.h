// The quick filter attached to a tree: column terms look in the columns whose names begin with
// their prefix, ancestors of matching rows are shown, each run counts the distinct row names, and a
// window's delegate may take some terms over (a percentage on a utilisation column, say).
#pragma once

#include <memory>
#include <set>
#include <string>

#include "controllers/xwQuickFilter.h"
#include "controllers/xwTree.h"

class xwTreeQuickFilter : public xwTree::filter, public xwQuickFilter
{
public:
	// Implemented by windows that decide some terms themselves.
	class delegate
	{
	public:
		virtual ~delegate() = default;
		// Forgets the terms taken over before a new parse.
		virtual void clear() = 0;
		virtual bool isFiltering() = 0;
		// True: the delegate takes the term over and the text match no longer sees it.
		virtual bool swallowColumnFilter(const std::string& inValue) = 0;
		virtual bool matches(xwTree::node* inNode) = 0;
	};

	xwTreeQuickFilter();
	~xwTreeQuickFilter() override = default;

	bool isFiltering() const override { return !itsFilterStr.empty(); }
	bool matches(xwTree::node* inNode) override;
	bool expandParents() const override { return true; }
	void wasAdded(xwTree* inTree) override;
	void wasUpdated(xwTree* inTree) override;
	void preRun() override;
	void postRun() override;
	bool matches(const std::string& inRow) override;
	void parseFilterStr() override;

	// Takes ownership.
	void setDelegate(delegate* inDelegate);
	delegate* getDelegate() const { return itsDelegate.get(); }
	// The names of the attached tree's columns, in index order.
	void syncColNames();
	// The distinct first-column texts (in lower case) of the last complete run.
	un64 getDistinctCount() const { return itsDistinctCount; }
	const std::set<std::string>& getSeenNames() const { return itsSeenNames; }

protected:
	std::set<std::string> itsSeenNames;
	un64 itsDistinctCount = 0;
	std::unique_ptr<delegate> itsDelegate;
};
