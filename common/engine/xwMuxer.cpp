/*
 * Folds the values of several objects into one and carries the edited value back into each of
 * them. A mux function runs once per object, with inFirst set for the first; the matching demux
 * function then runs once per object, and a value still equal to the mixed marker leaves that
 * object alone. String lists take another way: the edit is expressed as the difference between the
 * list before and after, and that difference is applied to each target. Nothing is stored here, so
 * the running value held by the caller is all that links the calls.
 */
#include "engine/xwMuxer.h"

#include <algorithm>

#include "util/qvProperties.h"
#include "util/qvStringUtils.h"

namespace
{
template <typename T>
bool vectorHolds(const std::vector<T>& inVector, const T& inValue)
{
	return std::find(inVector.begin(), inVector.end(), inValue) != inVector.end();
}

// Compares membership only: {1, 1, 2} against {2, 1} gives no difference, while a value repeated
// in one list and absent from the other is reported once per occurrence. The outputs are cleared
// before the inputs are read, so they must be different vectors from the inputs.
template <typename T>
bool diffInto(const std::vector<T>& inOld, const std::vector<T>& inNew, std::vector<T>& outAdded,
              std::vector<T>& outRemoved)
{
	outAdded.clear();
	outRemoved.clear();
	for (const T& theValue : inOld)
		if (!vectorHolds(inNew, theValue))
			outRemoved.push_back(theValue);
	for (const T& theValue : inNew)
		if (!vectorHolds(inOld, theValue))
			outAdded.push_back(theValue);
	return !outAdded.empty() || !outRemoved.empty();
}
}

// Taking over the first value answers false. Later, true comes back for each value that differs
// from the running one, even when that is already the marker: a, b, c give false, true, true.
bool xwMuxer::muxString(std::string& ioValue, const std::string& inValue, bool inFirst, const std::string& inMixed)
{
	if (inFirst)
	{
		ioValue = inValue;
		return false;
	}
	if (ioValue == inValue)
		return false;
	ioValue = inMixed;
	return true;
}

bool xwMuxer::muxBool(un8& ioState, bool inValue, bool inFirst)
{
	if (inFirst)
	{
		ioState = inValue ? tri_true : tri_false;
		return false;
	}
	// Mixed counts as true in this comparison: after 1 and 0 a further 0 answers true again and a
	// further 1 answers false, but the state stays mixed either way.
	if (inValue == (ioState != tri_false))
		return false;
	ioState = tri_mixed;
	return true;
}

bool xwMuxer::muxUn32(un32& ioValue, un32 inValue, bool inFirst, un32 inMixed)
{
	if (inFirst)
	{
		ioValue = inValue;
		return false;
	}
	if (ioValue == inValue)
		return false;
	ioValue = inMixed;
	return true;
}

bool xwMuxer::muxStringVec(std::vector<std::string>& ioValues, const std::vector<std::string>& inValues, bool inFirst)
{
	if (inFirst)
	{
		ioValues = inValues;
		return false;
	}
	const size_t theBefore = ioValues.size();
	// The list can only shrink, so its size tells whether something went: {a, b, c} met by {c, a}
	// becomes {a, c}.
	std::erase_if(ioValues, [&inValues](const std::string& inOne) { return !vectorHolds(inValues, inOne); });
	return ioValues.size() != theBefore;
}

bool xwMuxer::muxCheckList(std::vector<checklistEntry>& ioEntries, const std::vector<un32>& inIDs, bool inFirst)
{
	bool theChanged = false;
	// The caller supplies the entries beforehand; an ID without an entry is passed over.
	for (checklistEntry& theEntry : ioEntries)
	{
		const bool thePresent = vectorHolds(inIDs, theEntry.itsID);
		if (inFirst)
			theEntry.itsState = thePresent ? tri_true : tri_false;
		else if (thePresent != (theEntry.itsState != tri_false))
		{
			theEntry.itsState = tri_mixed;
			theChanged = true;
		}
	}
	return theChanged;
}

bool xwMuxer::demuxString(std::string& ioTarget, const std::string& inEdited, const std::string& inMixed)
{
	// inMixed has to be the marker that was given to muxString, or untouched objects would be
	// overwritten with it.
	if (inEdited == inMixed || inEdited == ioTarget)
		return false;
	ioTarget = inEdited;
	return true;
}

bool xwMuxer::demuxBool(bool& ioTarget, un8 inState)
{
	if (inState == tri_mixed || (inState != tri_false) == ioTarget)
		return false;
	ioTarget = inState != tri_false;
	return true;
}

bool xwMuxer::demuxUn32(un32& ioTarget, un32 inValue, un32 inMixed)
{
	if (inValue == inMixed || inValue == ioTarget)
		return false;
	ioTarget = inValue;
	return true;
}

bool xwMuxer::demuxStrProperty(qvProperties& ioProperties, const std::string& inKey, const std::string& inValue)
{
	std::string theCurrent;
	ioProperties.getString(inKey, theCurrent);
	// Empty means "leave as it is", so a stored text cannot be emptied through this function.
	if (inValue.empty() || inValue == theCurrent)
		return false;
	ioProperties.putString(inKey, inValue);
	return true;
}

bool xwMuxer::demuxUn32Property(qvProperties& ioProperties, const std::string& inKey, un32 inValue, un32 inDefault)
{
	// The comparison uses inDefault as the fallback, so choosing the default for an object without
	// the key does not write the key.
	if (inValue == ioProperties.getUn32Def(inKey, inDefault, 0, 0xFFFFFFFF))
		return false;
	ioProperties.putString(inKey, std::to_string(inValue));
	return true;
}

bool xwMuxer::demuxBoolProperty(qvProperties& ioProperties, const std::string& inKey, un8 inState)
{
	const bool theCurrent = ioProperties.getBoolDef(inKey, false);
	if (inState == tri_mixed || (inState != tri_false) == theCurrent)
		return false;
	ioProperties.putString(inKey, inState != tri_false ? "1" : "0");
	return true;
}

bool xwMuxer::demuxCheckList(std::vector<un32>& ioIDs, const std::vector<checklistEntry>& inEntries)
{
	bool theChanged = false;
	for (const checklistEntry& theEntry : inEntries)
	{
		// The object keeps its own membership for a mixed entry. With IDs {5, 7} and entries 5
		// false, 7 mixed, 9 true the result is {7, 9}.
		if (theEntry.itsState == tri_mixed)
			continue;
		const auto iter = std::find(ioIDs.begin(), ioIDs.end(), theEntry.itsID);
		if (theEntry.itsState == tri_true && iter == ioIDs.end())
		{
			ioIDs.push_back(theEntry.itsID);
			theChanged = true;
		}
		else if (theEntry.itsState == tri_false && iter != ioIDs.end())
		{
			ioIDs.erase(iter);
			theChanged = true;
		}
	}
	return theChanged;
}

bool xwMuxer::diffVectors(const std::vector<un32>& inOld, const std::vector<un32>& inNew, std::vector<un32>& outAdded,
                          std::vector<un32>& outRemoved)
{
	return diffInto(inOld, inNew, outAdded, outRemoved);
}

bool xwMuxer::diffVectors(const std::vector<std::string>& inOld, const std::vector<std::string>& inNew,
                          std::vector<std::string>& outAdded, std::vector<std::string>& outRemoved)
{
	return diffInto(inOld, inNew, outAdded, outRemoved);
}

void xwMuxer::demuxStringVec(std::vector<std::string>& ioTarget, const std::vector<std::string>& inAdded,
                             const std::vector<std::string>& inRemoved)
{
	// Removal runs first, so a value named in both lists ends up present. The added values are
	// appended without checking whether the target already has them.
	std::erase_if(ioTarget, [&inRemoved](const std::string& inOne) { return vectorHolds(inRemoved, inOne); });
	ioTarget.insert(ioTarget.end(), inAdded.begin(), inAdded.end());
}

void xwMuxer::applyVector(const std::vector<std::string>& inBefore, const std::vector<std::string>& inEdited,
                          bool inUnique, std::vector<std::string>& ioTarget)
{
	// Taking the edited list whole also carries over a new order, which the difference cannot
	// express. For an edit from {a, b} to {b, c}, the target {a, b} becomes {b, c} and {a, x}
	// becomes {x, c}.
	if (ioTarget == inBefore)
		ioTarget = inEdited;
	else
	{
		std::vector<std::string> theAdded;
		std::vector<std::string> theRemoved;
		diffVectors(inBefore, inEdited, theAdded, theRemoved);
		demuxStringVec(ioTarget, theAdded, theRemoved);
	}
	if (inUnique)
		qvStringUtils::removeDuplicates(ioTarget, true);
}

void xwMuxer::applyVector(const std::vector<std::string>& inBefore, const std::vector<std::string>& inEdited,
                          bool inUnique, const std::string& inKey, qvProperties& ioProperties)
{
	std::vector<std::string> theTarget;
	if (ioProperties.getStringVector(inKey, theTarget, '\t'))
		applyVector(inBefore, inEdited, inUnique, theTarget);
	else
	{
		// Without a readable list there is nothing to apply a difference to, so the edited list
		// becomes the value.
		theTarget = inEdited;
		if (inUnique)
			qvStringUtils::removeDuplicates(theTarget, true);
	}
	ioProperties.putString(inKey, qvStringUtils::strVectorToStr(theTarget, '\t'));
}
