// Editing several objects at once: the mux functions fold the objects' values into one editable
// value, marking where they disagree, and the demux functions write the edited value back into each
// object, changing only what the user changed. The mux functions copy the value for the first
// object and compare for every further one; every function returns true when it changed something.
#pragma once

#include <string>
#include <vector>

#include "qvTypes.h"

class qvProperties;

class xwMuxer
{
public:
	xwMuxer() = delete;

	// The states of a muxed flag or check-list entry.
	enum triState : un8
	{
		tri_false = 0,
		tri_true = 1,
		tri_mixed = 2
	};

	struct checklistEntry
	{
		std::string itsText;
		un8 itsState = tri_false;
		un32 itsID = 0;
	};

	static bool muxString(std::string& ioValue, const std::string& inValue, bool inFirst, const std::string& inMixed);
	static bool muxBool(un8& ioState, bool inValue, bool inFirst);
	static bool muxUn32(un32& ioValue, un32 inValue, bool inFirst, un32 inMixed);
	// What the objects' lists have in common, in the first list's order.
	static bool muxStringVec(std::vector<std::string>& ioValues, const std::vector<std::string>& inValues,
	                         bool inFirst);
	static bool muxCheckList(std::vector<checklistEntry>& ioEntries, const std::vector<un32>& inIDs, bool inFirst);

	static bool demuxString(std::string& ioTarget, const std::string& inEdited, const std::string& inMixed);
	static bool demuxBool(bool& ioTarget, un8 inState);
	static bool demuxUn32(un32& ioTarget, un32 inValue, un32 inMixed);
	static bool demuxStrProperty(qvProperties& ioProperties, const std::string& inKey, const std::string& inValue);
	static bool demuxUn32Property(qvProperties& ioProperties, const std::string& inKey, un32 inValue,
	                              un32 inDefault);
	static bool demuxBoolProperty(qvProperties& ioProperties, const std::string& inKey, un8 inState);
	static bool demuxCheckList(std::vector<un32>& ioIDs, const std::vector<checklistEntry>& inEntries);

	// removed = what old has and new has not, added = the other way round, each in its source's order.
	static bool diffVectors(const std::vector<un32>& inOld, const std::vector<un32>& inNew, std::vector<un32>& outAdded,
	                        std::vector<un32>& outRemoved);
	static bool diffVectors(const std::vector<std::string>& inOld, const std::vector<std::string>& inNew,
	                        std::vector<std::string>& outAdded, std::vector<std::string>& outRemoved);
	static void demuxStringVec(std::vector<std::string>& ioTarget, const std::vector<std::string>& inAdded,
	                           const std::vector<std::string>& inRemoved);
	// An edit from before to edited, applied to a target: replaced when the target is what the editor
	// started from, else changed by the difference; with unique, later duplicates are dropped.
	static void applyVector(const std::vector<std::string>& inBefore, const std::vector<std::string>& inEdited,
	                        bool inUnique, std::vector<std::string>& ioTarget);
	// The same on a property whose value is a TAB-separated list.
	static void applyVector(const std::vector<std::string>& inBefore, const std::vector<std::string>& inEdited,
	                        bool inUnique, const std::string& inKey, qvProperties& ioProperties);
};
