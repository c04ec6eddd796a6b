// Test helper: collects the debug-level assertion lines written while it lives. Registering a handler
// for the debug levels switches the checks on; the lines are swallowed, not written to the console.
#pragma once

#include <string>
#include <vector>

#include "debug/qvInfoLog.h"

class qvAssertionCapture
{
public:
	qvAssertionCapture()
	{
		lines().clear();
		qvInfoLog::registerHandler(&handler, 7);
	}
	~qvAssertionCapture() { qvInfoLog::unRegisterHandler(&handler); }
	qvAssertionCapture(const qvAssertionCapture&) = delete;
	qvAssertionCapture& operator=(const qvAssertionCapture&) = delete;

	// True when a failed check with exactly this condition text was reported.
	bool saw(const std::string& inCondition) const
	{
		for (const auto& theLine : lines())
			if (theLine.find("Offending command: \"" + inCondition + "\"") != std::string::npos)
				return true;
		return false;
	}
	size_t count() const { return lines().size(); }
	void reset() { lines().clear(); }

private:
	static std::vector<std::string>& lines()
	{
		static std::vector<std::string> theLines;
		return theLines;
	}
	static bool handler(qvInfoLogLevel, const std::string& inText)
	{
		if (inText.find("Assertion failed.") != std::string::npos)
			lines().push_back(inText);
		return true;
	}
};
