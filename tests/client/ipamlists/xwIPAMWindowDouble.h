// A window factory that records what it is asked to open and opens windows without a display,
// or nothing when told to answer null.
#pragma once

#include <string>
#include <vector>

#include "controllers/xwDHCPConfigWindow.h"
#include "controllers/xwIPAMRangeListWindow.h"
#include "controllers/xwIPAMRangePropertiesDialog.h"
#include "controllers/xwIPAMWindowFactory.h"

namespace ipamliststest
{
// The window doubles hand their bases a nullptr where a displayed window would have its screen
// side, and keep what they were given so that tests can look at it. The factory is reached through
// the static create methods of the window classes, as in the program. Every create call writes its
// line to itsCalls before it looks at itsAnswerNull, so a refused request is recorded as well. A
// window that is made passes through adopt, which notes it for deletion and sets its owner.
class RecordingDHCPConfigWindow : public xwDHCPConfigWindow
{
public:
	RecordingDHCPConfigWindow(const std::vector<xwScope>& inScopes, const xwIPAMRange& inRange)
	    : xwDHCPConfigWindow(nullptr), itsScopes(inScopes), itsRange(inRange)
	{
	}
	bool isWorkingWith(objectType inType, unsigned inID) const override
	{
		// The number alone is not enough: a scope with the same ID as the range must answer false.
		if (inType != objectType_range)
			return false;
		if (inID == itsRange.rangeId)
			return true;
		// A scope may refer to another range than the window's own. With range 7 and a scope whose
		// ipRangeID is 8, both 7 and 8 answer true.
		for (const xwScope& theScope : itsScopes)
			if (theScope.ipRangeID == inID)
				return true;
		return false;
	}
	void doJumpTo(const qvIPv6& inAddress) override { itsJumps.push_back(inAddress.dottedFormat()); }

	std::vector<xwScope> itsScopes;
	xwIPAMRange itsRange;
	std::vector<std::string> itsJumps;
};

class RecordingRangeWindow : public xwIPAMRangeListWindow
{
public:
	explicit RecordingRangeWindow(const xwIPAMRange& inRange) : xwIPAMRangeListWindow(nullptr, inRange) {}
	void doJumpTo(const qvIPv6& inAddress) override { itsJumps.push_back(inAddress.dottedFormat()); }
	std::vector<std::string> itsJumps;
};

class RecordingPropertiesDialog : public xwIPAMRangePropertiesDialog
{
public:
	explicit RecordingPropertiesDialog(const std::vector<xwIPAMRange>& inRanges)
	    : xwIPAMRangePropertiesDialog(nullptr, inRanges)
	{
	}
};

// Installs itself for its lifetime; the windows it makes are placed under the owner given, if
// any, and deleted with the factory, which must go before that owner.
class RecordingWindowFactory : public xwIPAMWindowFactory
{
public:
	explicit RecordingWindowFactory(qvController* inOwner = nullptr) : itsOwner(inOwner) { install(this); }
	~RecordingWindowFactory() override
	{
		// This clears the installed factory and does not bring back an earlier one, so two of
		// these must not overlap.
		install(nullptr);
		// These are owning raw pointers: a test that deletes such a window itself causes a second
		// delete here.
		for (xwWindow* theWindow : itsCreated)
			delete theWindow;
	}

	xwDHCPConfigWindow* createDHCPConfigWindow(const std::vector<xwScope>& inScopes,
	                                           const xwIPAMRange& inRange) override
	{
		// An empty title is written as "-", which gives "scope window - with 40" for scope
		// instance 40.
		std::string theLine = "scope window " + (inRange.itsTitle.empty() ? "-" : inRange.itsTitle) + " with";
		for (const xwScope& theScope : inScopes)
			theLine += " " + std::to_string(theScope.scopeInstanceID);
		itsCalls.push_back(theLine);
		if (itsAnswerNull)
			return nullptr;
		return adopt(new RecordingDHCPConfigWindow(inScopes, inRange));
	}
	xwIPAMRangeListWindow* createIPAMRangeListWindow(const xwIPAMRange& inRange) override
	{
		itsCalls.push_back("range window " + inRange.itsTitle);
		if (itsAnswerNull)
			return nullptr;
		return adopt(new RecordingRangeWindow(inRange));
	}
	xwIPAMRangePropertiesDialog* createIPAMRangePropertiesDialog(const std::vector<xwIPAMRange>& inRanges,
	                                                             xwWindow* inOwner) override
	{
		std::string theLine = "properties";
		for (const xwIPAMRange& theRange : inRanges)
			theLine += " " + theRange.itsTitle;
		itsCalls.push_back(theLine);
		if (itsAnswerNull)
			return nullptr;
		return adopt(new RecordingPropertiesDialog(inRanges));
	}

	std::vector<std::string> itsCalls;
	std::vector<xwWindow*> itsCreated;
	bool itsAnswerNull = false;

private:
	template <class Window>
	Window* adopt(Window* inWindow)
	{
		itsCreated.push_back(inWindow);
		if (itsOwner)
			inWindow->setOwner(itsOwner);
		return inWindow;
	}
	qvController* itsOwner;
};
}
