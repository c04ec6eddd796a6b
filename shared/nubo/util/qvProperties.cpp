/*
 * Holds text values by key in a sorted map, beside a list of iterators into that map which records
 * the order of insertion. The two must change together: an entry leaves the order list before it
 * leaves the map, and new text comes in through putString, which also keeps the modified flag.
 * Numbers and booleans are parsed from the text at each request. A colon in a key separates the
 * name of a sub-set from the key inside it. Sets are written as one element per entry, and a list
 * of sets wraps each in an element bearing its name.
 */
#include "util/qvProperties.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <sstream>

#include "debug/qvInfoLog.h"
#include "util/qvEntityCoder.h"

namespace
{
// Reports a failed check with the given condition text.
void checkFailed(bool inHolds, const char* inFile, int inLine, const char* inCondition)
{
	if (!inHolds && qvInfoLog::checksEnabled())
		qvInfoLog::assertionFailed(inFile, inLine, inCondition);
}

// Takes the int that peek returns: the end of input is negative and matches none of these, which
// ends the loops that call this.
bool isSpace(int inChar)
{
	return inChar == ' ' || inChar == '\t' || inChar == '\n' || inChar == '\r' || inChar == '\v' || inChar == '\f';
}

bool isKeyChar(int inChar)
{
	// Fixed ranges keep the test independent of the locale. The colon has to be accepted, or the
	// keys of sub-sets could not be read back.
	return (inChar >= 'A' && inChar <= 'Z') || (inChar >= 'a' && inChar <= 'z') || (inChar >= '0' && inChar <= '9') ||
	       inChar == '-' || inChar == '.' || inChar == ':' || inChar == '_';
}

void skipWhiteSpace(std::istream& ioStream)
{
	while (isSpace(ioStream.peek()))
		ioStream.get();
}

// The longest run of key characters.
std::string readKey(std::istream& ioStream)
{
	std::string theKey;
	while (isKeyChar(ioStream.peek()))
		theKey += static_cast<char>(ioStream.get());
	return theKey;
}

// True when the next characters are exactly inWord; they are consumed as far as they match.
bool expect(std::istream& ioStream, const char* inWord)
{
	for (; *inWord; ++inWord)
	{
		// peek gives characters as unsigned values, so a plain char above 127 would compare as
		// negative without the cast.
		if (ioStream.peek() != static_cast<unsigned char>(*inWord))
			return false;
		ioStream.get();
	}
	return true;
}

// "<!--", any text and "-->", starting at the '<'.
bool readComment(std::istream& ioStream)
{
	if (!expect(ioStream, "<!--"))
		return false;
	// Starts at 0 so that the hyphens of the opening mark do not count towards the closing one.
	int thePrevious = 0;
	for (;;)
	{
		const int theChar = ioStream.get();
		if (theChar == std::char_traits<char>::eof())
			return false;
		// Two hyphens in a row must be followed by '>'; a comment with a double hyphen in its text
		// makes the reading fail.
		if (theChar == '-' && thePrevious == '-')
			return ioStream.get() == '>';
		thePrevious = theChar;
	}
}

// A double-quoted value, entity-decoded when it holds a '&'.
bool readValue(std::istream& ioStream, std::string& outValue)
{
	if (ioStream.get() != '"')
		return false;
	std::string theRaw;
	// The delimiter is the quote, so a value may span several lines. The closing quote is consumed
	// but not stored.
	std::getline(ioStream, theRaw, '"');
	// Without the closing quote getline stops at the end of the input.
	if (ioStream.eof() || ioStream.bad())
		return false;
	ioStream.clear(ioStream.rdstate() & ~std::ios::failbit);
	if (theRaw.find('&') != std::string::npos)
		outValue = qvEntityCoder::decode(theRaw);
	else
		outValue.swap(theRaw);
	return true;
}
}

qvProperties::qvProperties(const std::string& inText)
{
	assign(inText, true, '\t');
}

qvProperties::qvProperties(const map_type& inMap)
{
	for (const auto& [theKey, theValue] : inMap)
		putString(theKey, theValue);
}

qvProperties::qvProperties(const qvProperties& inOther)
{
	assign(inOther);
}

qvProperties::qvProperties(qvProperties&& inOther) noexcept
{
	swap(inOther);
}

// The argument is taken by value: the copy is complete before the swap, so a copy that throws
// leaves this set as it was, and assigning a set to itself does no harm.
qvProperties& qvProperties::operator=(qvProperties inOther) noexcept
{
	swap(inOther);
	return *this;
}

void qvProperties::assign(const qvProperties& inOther)
{
	if (&inOther == this)
		return;
	itsMap.clear();
	itsOrder.clear();
	itsOrder.reserve(inOther.itsOrder.size());
	// The other set's iterators point into its own map and cannot be copied. Inserting in its
	// order and keeping the iterators that emplace returns rebuilds the list for this map.
	for (const auto& theEntry : inOther.itsOrder)
		itsOrder.push_back(itsMap.emplace(theEntry->first, theEntry->second).first);
	itsName = inOther.itsName;
	itsModified = inOther.itsModified;
}

void qvProperties::assign(const std::string& inText, bool inClearFirst, char inSeparator)
{
	if (inClearFirst)
		clear();
	std::vector<std::string> thePieces;
	qvStringUtils::strToStrVector(inText, thePieces, inSeparator, false, 0xFFFFFFFF);
	// Pieces alternate between key and value. The pieces a, b, c give a the value b, and c an
	// empty value, since an odd last key has no partner. A repeated key keeps its first place and
	// takes the last value.
	for (size_t theIndex = 0; theIndex < thePieces.size(); theIndex += 2)
		putString(thePieces[theIndex], theIndex + 1 < thePieces.size() ? thePieces[theIndex + 1] : kEmptyString);
}

void qvProperties::swap(qvProperties& ioOther) noexcept
{
	// Swapping maps leaves iterators valid and pointing at the same entries, which now belong to
	// the other object. The order lists must therefore be swapped along with the maps.
	itsMap.swap(ioOther.itsMap);
	itsOrder.swap(ioOther.itsOrder);
	itsName.swap(ioOther.itsName);
	std::swap(itsModified, ioOther.itsModified);
}

void qvProperties::append(const qvProperties& inOther)
{
	if (&inOther == this)
		return;
	// A key already present takes the new value but keeps its place; a new one goes to the end.
	for (const auto& theEntry : inOther.itsOrder)
		putString(theEntry->first, theEntry->second);
}

void qvProperties::clear()
{
	itsOrder.clear();
	itsMap.clear();
	// Set even when the set was already empty. The name is kept.
	itsModified = true;
}

void qvProperties::sort()
{
	// Replaces the order of insertion by the map's key order. The modified flag is left alone, so
	// sorting by itself does not mark the set for writing.
	itsOrder.clear();
	for (auto theIt = itsMap.begin(); theIt != itsMap.end(); ++theIt)
		itsOrder.push_back(theIt);
}

void qvProperties::keys(std::vector<std::string>& outKeys) const
{
	outKeys.clear();
	// The keys come in the map's order, not in the order of insertion that getItem uses.
	for (const auto& theEntry : itsMap)
		outKeys.push_back(theEntry.first);
}

bool qvProperties::find(const std::string& inKey) const
{
	return itsMap.find(inKey) != itsMap.end();
}

bool qvProperties::getString(const std::string& inKey, std::string& outValue) const
{
	const auto theIt = itsMap.find(inKey);
	if (theIt == itsMap.end())
		return false;
	outValue = theIt->second;
	return true;
}

// The reference points into the map and must not be used after the entry is erased. A missing key
// and an empty value look the same here; the form with an output parameter tells them apart.
const std::string& qvProperties::getString(const std::string& inKey) const
{
	const auto theIt = itsMap.find(inKey);
	return theIt == itsMap.end() ? kEmptyString : theIt->second;
}

std::string qvProperties::getStringDef(const std::string& inKey, const std::string& inDefault) const
{
	const auto theIt = itsMap.find(inKey);
	// An entry that exists with an empty value gives that empty value, not the default.
	return theIt == itsMap.end() ? inDefault : theIt->second;
}

bool qvProperties::getItem(unsigned int inIndex, std::string& outKey, std::string& outValue) const
{
	// The index counts in order of insertion. Erasing an entry moves those after it down by one,
	// so a loop that erases must allow for that.
	if (inIndex >= itsOrder.size())
		return false;
	outKey = itsOrder[inIndex]->first;
	outValue = itsOrder[inIndex]->second;
	return true;
}

bool qvProperties::getStringList(const std::string& inKey, std::list<std::string>& outList, char inSeparator) const
{
	const auto theIt = itsMap.find(inKey);
	if (theIt == itsMap.end())
		return false;
	qvStringUtils::strToStrList(theIt->second, outList, inSeparator);
	return true;
}

bool qvProperties::getStringVector(const std::string& inKey, std::vector<std::string>& outVector,
                                   char inSeparator) const
{
	const auto theIt = itsMap.find(inKey);
	if (theIt == itsMap.end())
		return false;
	qvStringUtils::strToStrVector(theIt->second, outVector, inSeparator, false, 0xFFFFFFFF);
	return true;
}

namespace
{
// The number held by a found entry; false when there is none or its text is not such a number.
template <typename T, typename Parse>
bool parseEntry(const std::string* inText, T& outValue, Parse inParse)
{
	// Parsing goes into a local, so the caller's variable keeps its old value when the text is
	// rejected.
	T theValue = 0;
	if (!inText || !inParse(inText->c_str(), theValue))
		return false;
	outValue = theValue;
	return true;
}

template <typename T>
T withinBounds(T inValue, T inMin, T inMax)
{
	// If the bounds are reversed, the result is still one of them: the lower bound is tested
	// first.
	if (inValue < inMin)
		return inMin;
	if (inValue > inMax)
		return inMax;
	return inValue;
}
}

bool qvProperties::getInt32(const std::string& inKey, int& outValue) const
{
	const auto theIt = itsMap.find(inKey);
	int32 theValue = 0;
	if (!parseEntry(theIt == itsMap.end() ? nullptr : &theIt->second, theValue,
	                [](const char* inText, int32& outParsed) { return qvStringUtils::strToInt32(inText, outParsed); }))
		return false;
	outValue = theValue;
	return true;
}

int qvProperties::getInt32Def(const std::string& inKey, int inDefault, int inMin, int inMax) const
{
	int theValue = 0;
	// The bounds apply to a stored number, not to the default. With bounds 1 to 10 and a default
	// of 0, a stored 50 gives 10 and a missing entry gives 0.
	return getInt32(inKey, theValue) ? withinBounds(theValue, inMin, inMax) : inDefault;
}

bool qvProperties::getUn32(const std::string& inKey, un32& outValue) const
{
	const auto theIt = itsMap.find(inKey);
	return parseEntry(theIt == itsMap.end() ? nullptr : &theIt->second, outValue,
	                  [](const char* inText, un32& outParsed) { return qvStringUtils::strToUn32(inText, outParsed); });
}

un32 qvProperties::getUn32Def(const std::string& inKey, un32 inDefault, un32 inMin, un32 inMax) const
{
	un32 theValue = 0;
	return getUn32(inKey, theValue) ? withinBounds(theValue, inMin, inMax) : inDefault;
}

bool qvProperties::getUn16(const std::string& inKey, un16& outValue) const
{
	const auto theIt = itsMap.find(inKey);
	return parseEntry(theIt == itsMap.end() ? nullptr : &theIt->second, outValue,
	                  [](const char* inText, un16& outParsed) { return qvStringUtils::strToUn16(inText, outParsed); });
}

un16 qvProperties::getUn16Def(const std::string& inKey, un16 inDefault, un16 inMin, un16 inMax) const
{
	un16 theValue = 0;
	return getUn16(inKey, theValue) ? withinBounds(theValue, inMin, inMax) : inDefault;
}

bool qvProperties::getBool(const std::string& inKey, bool& outValue) const
{
	// The text has to parse as a number; otherwise this gives false and getBoolDef falls back to
	// its default.
	int theValue = 0;
	if (!getInt32(inKey, theValue))
		return false;
	outValue = theValue != 0;
	return true;
}

bool qvProperties::getBoolDef(const std::string& inKey, bool inDefault) const
{
	bool theValue = inDefault;
	return getBool(inKey, theValue) ? theValue : inDefault;
}

// Unlike getBool, this succeeds for any entry that exists: text that is neither an accepted word
// nor a number counts as false. The default of getYesNoDef is therefore used just for a missing
// key.
bool qvProperties::getYesNo(const std::string& inKey, bool& outValue) const
{
	const auto theIt = itsMap.find(inKey);
	if (theIt == itsMap.end())
		return false;
	const char* theText = theIt->second.c_str();
	if (qvStringUtils::stringCompare(theText, "yes", false) == 0 ||
	    qvStringUtils::stringCompare(theText, "true", false) == 0)
		outValue = true;
	else
	{
		int32 theNumber = 0;
		outValue = qvStringUtils::strToInt32(theText, theNumber) && theNumber != 0;
	}
	return true;
}

bool qvProperties::getYesNoDef(const std::string& inKey, bool inDefault) const
{
	bool theValue = inDefault;
	return getYesNo(inKey, theValue) ? theValue : inDefault;
}

void qvProperties::putString(const std::string& inKey, const std::string& inValue)
{
	const auto theIt = itsMap.find(inKey);
	if (theIt == itsMap.end())
	{
		// Map iterators survive the insertion and removal of other entries, which is what lets the
		// order list hold them.
		itsOrder.push_back(itsMap.emplace(inKey, inValue).first);
		itsModified = true;
	}
	else if (theIt->second != inValue)
	{
		theIt->second = inValue;
		itsModified = true;
	}
}

void qvProperties::eraseFromOrder(map_type::iterator inEntry)
{
	// A linear search, so removing an entry costs time in proportion to the size of the set.
	const auto theIt = std::find(itsOrder.begin(), itsOrder.end(), inEntry);
	if (theIt != itsOrder.end())
		itsOrder.erase(theIt);
}

bool qvProperties::erase(const std::string& inKey)
{
	const auto theIt = itsMap.find(inKey);
	if (theIt == itsMap.end())
		return false;
	// This must come first: erasing from the map invalidates the iterator, and the order list
	// would be left holding it.
	eraseFromOrder(theIt);
	itsMap.erase(theIt);
	itsModified = true;
	return true;
}

// Finds the first entry, in map order, whose key is the prefix itself or the prefix followed by a
// colon. For host, the keys host and host:1 match but hostname does not. The whole map may be
// scanned.
qvProperties::map_type::const_iterator qvProperties::findQualified(const std::string& inPrefix) const
{
	for (auto theIt = itsMap.begin(); theIt != itsMap.end(); ++theIt)
	{
		const std::string& theKey = theIt->first;
		if (qvStringUtils::stringCompare(theKey.c_str(), inPrefix.c_str(), false) == 0)
			return theIt;
		// The size test comes first so that the character after the prefix exists when it is
		// looked at.
		if (theKey.size() > inPrefix.size() && theKey[inPrefix.size()] == ':' &&
		    qvStringUtils::startsWith(theKey, inPrefix, false))
			return theIt;
	}
	return itsMap.end();
}

bool qvProperties::findStartsWith(const std::string& inPrefix, std::string* outKey) const
{
	const auto theIt = findQualified(inPrefix);
	if (theIt == itsMap.end())
		return false;
	if (outKey)
		*outKey = theIt->first;
	return true;
}

bool qvProperties::getStringStartingWith(const std::string& inPrefix, std::string& outValue) const
{
	const auto theIt = findQualified(inPrefix);
	if (theIt == itsMap.end())
		return false;
	outValue = theIt->second;
	return true;
}

// Changes the value of the entry that findQualified picks, under its full key: if host:1 is the
// first match for host, its value is replaced and no entry named host is added. Without a match
// the prefix becomes the key.
void qvProperties::putStringStartingWith(const std::string& inPrefix, const std::string& inValue)
{
	const auto theIt = findQualified(inPrefix);
	// Copied: the key may be the one replaced.
	const std::string theKey = theIt == itsMap.end() ? inPrefix : theIt->first;
	putString(theKey, inValue);
}

void qvProperties::eraseStartingWith(const std::string& inPrefix)
{
	// At most one entry is removed, even if several match.
	const auto theIt = findQualified(inPrefix);
	if (theIt != itsMap.end())
	{
		const std::string theKey = theIt->first;
		erase(theKey);
	}
}

bool qvProperties::getSubProperties(const std::string& inName, qvProperties& outSub, bool inInsertionOrder) const
{
	// The output is cleared before the search, so it must be a different object from this set, and
	// it is left empty when nothing is found.
	outSub.clear();
	outSub.itsName = inName;
	checkFailed(!inName.empty(), __FILE__, __LINE__, "!keyStr.empty()");
	const std::string thePrefix = inName + ':';
	// Keys that share the prefix lie together in the sorted map, so the search can start here and
	// stop at the first key without it.
	auto theIt = itsMap.lower_bound(thePrefix);
	if (theIt == itsMap.end())
		return false;
	auto theTake = [&](const std::string& inKey, const std::string& inValue) {
		// For the name db, the entry db:host is stored in the sub-set as host.
		const std::string theSubKey = inKey.substr(thePrefix.size());
		checkFailed(!theSubKey.empty(), __FILE__, __LINE__, "!subKey.empty()");
		outSub.putString(theSubKey, inValue);
	};
	if (inInsertionOrder)
	{
		// The order list is not sorted, so it has to be looked through to its end.
		for (const auto& theEntry : itsOrder)
			if (qvStringUtils::startsWith(theEntry->first, thePrefix, false))
				theTake(theEntry->first, theEntry->second);
	}
	else
	{
		for (; theIt != itsMap.end() && qvStringUtils::startsWith(theIt->first, thePrefix, false); ++theIt)
			theTake(theIt->first, theIt->second);
	}
	return outSub.count() > 0;
}

void qvProperties::setSubProperties(const qvProperties& inSub)
{
	// A set given as its own sub-set is copied first, since erasing would change it.
	if (&inSub == this)
	{
		const qvProperties theCopy(inSub);
		setSubProperties(theCopy);
		return;
	}
	// The old sub-set goes first, so entries missing from the new one disappear instead of staying
	// behind. The new entries are placed at the end of the order.
	eraseSubProperties(inSub.itsName);
	const std::string thePrefix = inSub.itsName + ':';
	for (const auto& theEntry : inSub.itsOrder)
		putString(thePrefix + theEntry->first, theEntry->second);
}

void qvProperties::eraseSubProperties(const std::string& inName)
{
	checkFailed(!inName.empty(), __FILE__, __LINE__, "!keyStr.empty()");
	const std::string thePrefix = inName + ':';
	auto theIt = itsMap.lower_bound(thePrefix);
	while (theIt != itsMap.end() && qvStringUtils::startsWith(theIt->first, thePrefix, false))
	{
		eraseFromOrder(theIt);
		// The iterator returned by erase is the next entry; the old one can no longer be advanced.
		theIt = itsMap.erase(theIt);
	}
	// Set even when no entry had the prefix.
	itsModified = true;
}

bool qvProperties::write(std::ostream& inStream, bool inNewlines) const
{
	std::string theLine;
	for (const auto& theEntry : itsOrder)
	{
		theLine.assign(1, '<');
		theLine += theEntry->first;
		theLine += " value=\"";
		// The value is encoded but the key is written as it stands, so a key needs to consist of
		// characters that readKey accepts if it is to be read back.
		qvEntityCoder::encode(theEntry->second, theLine, false, true);
		theLine += "\" />";
		inStream << theLine;
		if (inNewlines)
		{
			inStream << '\n';
			inStream.flush();
		}
	}
	// Writing does not reset the modified flag; qvPreferences does that itself once its file is in
	// place.
	return inStream.good();
}

bool qvProperties::write(std::string& outText, bool inNewlines) const
{
	std::ostringstream theStream;
	if (!write(theStream, inNewlines))
		return false;
	outText = theStream.str();
	return true;
}

// Adds to the entries already held instead of replacing them, and those read before a malformed
// one stay when it gives false. A caller that needs all or nothing reads into a separate set and
// swaps, as qvPreferences does.
bool qvProperties::read(std::istream& inStream)
{
	itsModified = false;
	for (;;)
	{
		skipWhiteSpace(inStream);
		if (inStream.bad())
			return false;
		// The end of input or any other character ends the set successfully, and what follows is
		// left unread.
		if (inStream.peek() != '<')
			return !inStream.bad();
		inStream.get();
		if (inStream.peek() == '!')
		{
			// The '<' is put back because readComment expects the whole opening mark.
			inStream.unget();
			if (!readComment(inStream))
				return false;
			continue;
		}
		if (!isKeyChar(inStream.peek()))
		{
			// The closing element of the list form ends the set.
			inStream.unget();
			// With the '<' back in the stream, readPropertiesList can match the closing element
			// from its start.
			return !inStream.bad();
		}
		const std::string theKey = readKey(inStream);
		skipWhiteSpace(inStream);
		if (!expect(inStream, "value"))
			return false;
		skipWhiteSpace(inStream);
		if (!expect(inStream, "="))
			return false;
		skipWhiteSpace(inStream);
		std::string theValue;
		if (!readValue(inStream, theValue))
			return false;
		skipWhiteSpace(inStream);
		// The slash and the bracket must be adjacent, though white space is allowed before them.
		if (!expect(inStream, "/>"))
			return false;
		putString(theKey, theValue);
	}
}

bool qvProperties::read(const std::string& inText)
{
	std::istringstream theStream(inText);
	return read(theStream);
}

bool operator==(const qvProperties& inA, const qvProperties& inB)
{
	// Equal sizes are needed for the loop below, which tests just one iterator for the end. The
	// order of insertion and the modified flag play no part in equality.
	if (inA.itsName != inB.itsName || inA.itsMap.size() != inB.itsMap.size())
		return false;
	for (auto theA = inA.itsMap.begin(), theB = inB.itsMap.begin(); theA != inA.itsMap.end(); ++theA, ++theB)
		if (theA->first != theB->first || theA->second != theB->second)
			return false;
	return true;
}

bool writePropertiesList(std::ostream& inStream, const std::list<qvProperties>& inList, bool inNewlines)
{
	auto theLineEnd = [&]() {
		if (inNewlines)
		{
			inStream << '\n';
			inStream.flush();
		}
	};
	inStream << "<?xml version='1.0'?>";
	theLineEnd();
	for (const auto& theSet : inList)
	{
		inStream << '<' << theSet.getName() << '>';
		theLineEnd();
		// The result can be ignored here: a failure stays recorded in the stream and shows in the
		// final check.
		theSet.write(inStream, inNewlines);
		inStream << "</" << theSet.getName() << '>';
		theLineEnd();
	}
	return inStream.good();
}

// Appends each set as soon as its closing element has been read, so the sets before a fault remain
// in the list when this gives false. The head line is optional.
bool readPropertiesList(std::istream& inStream, std::list<qvProperties>& ioList)
{
	skipWhiteSpace(inStream);
	if (inStream.peek() == '<')
	{
		// Telling the head line from a first element takes the character after the '<', so the '<'
		// is consumed and put back if no '?' follows.
		inStream.get();
		if (inStream.peek() == '?')
		{
			// The head line: everything up to and including "?>".
			int thePrevious = 0;
			for (;;)
			{
				const int theChar = inStream.get();
				if (theChar == std::char_traits<char>::eof())
					return false;
				if (theChar == '>' && thePrevious == '?')
					break;
				thePrevious = theChar;
			}
			skipWhiteSpace(inStream);
		}
		else
			inStream.unget();
	}
	for (;;)
	{
		if (inStream.bad())
			return false;
		// White space was skipped before each turn of the loop, so anything but a '<' here ends
		// the list.
		if (inStream.peek() != '<')
			return !inStream.bad();
		inStream.get();
		if (inStream.peek() == '!')
		{
			inStream.unget();
			if (!readComment(inStream))
				return false;
			skipWhiteSpace(inStream);
			continue;
		}
		skipWhiteSpace(inStream);
		const std::string theName = readKey(inStream);
		if (theName.empty())
			return false;
		skipWhiteSpace(inStream);
		if (!expect(inStream, ">"))
			return false;
		qvProperties theSet;
		// Stops before the closing element, whose first two characters are matched next.
		if (!theSet.read(inStream))
			return false;
		if (!expect(inStream, "</"))
			return false;
		const std::string theClosing = readKey(inStream);
		// The closing name must match the opening one; otherwise the set just read is dropped and
		// the reading fails.
		if (qvStringUtils::stringCompare(theClosing.c_str(), theName.c_str(), false) != 0)
			return false;
		skipWhiteSpace(inStream);
		if (!expect(inStream, ">"))
			return false;
		theSet.setName(theName);
		ioList.push_back(theSet);
		skipWhiteSpace(inStream);
	}
}
