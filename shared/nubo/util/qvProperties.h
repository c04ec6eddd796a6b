// A named set of text key/value pairs: keys compared without regard to case, insertion order
// remembered, typed getters with defaults and bounds, and a text form of one element per entry.
#pragma once

#include <iosfwd>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "qvTypes.h"
#include "util/qvStringUtils.h"

class qvProperties
{
public:
	typedef std::map<std::string, std::string, qvStringUtils::lowercase_compare> map_type;

	qvProperties() = default;
	// Keys and values alternately, separated by TAB characters.
	explicit qvProperties(const std::string& inText);
	explicit qvProperties(const map_type& inMap);
	qvProperties(const qvProperties& inOther);
	qvProperties(qvProperties&& inOther) noexcept;
	qvProperties& operator=(qvProperties inOther) noexcept;
	~qvProperties() = default;

	void assign(const qvProperties& inOther);
	// Splits the text at the separator; pieces 0, 2, 4 ... are keys, each following piece its value.
	void assign(const std::string& inText, bool inClearFirst, char inSeparator);
	void swap(qvProperties& ioOther) noexcept;
	void append(const qvProperties& inOther);
	void clear();
	size_t count() const { return itsMap.size(); }
	bool empty() const { return itsMap.empty(); }
	// Puts the insertion order into key order.
	void sort();
	void keys(std::vector<std::string>& outKeys) const;

	const std::string& getName() const { return itsName; }
	void setName(const std::string& inName) { itsName = inName; }
	bool isModified() const { return itsModified; }
	void setModified(bool inModified) { itsModified = inModified; }

	// ---- Lookup (keys without regard to case) ----
	bool find(const std::string& inKey) const;
	bool getString(const std::string& inKey, std::string& outValue) const;
	const std::string& getString(const std::string& inKey) const;
	std::string getStringDef(const std::string& inKey, const std::string& inDefault) const;
	// The entry at that place of the insertion order.
	bool getItem(unsigned int inIndex, std::string& outKey, std::string& outValue) const;
	bool getStringList(const std::string& inKey, std::list<std::string>& outList, char inSeparator) const;
	bool getStringVector(const std::string& inKey, std::vector<std::string>& outVector, char inSeparator) const;

	// ---- Typed getters: false or the default when the key is absent or the value does not parse ----
	bool getInt32(const std::string& inKey, int& outValue) const;
	int getInt32Def(const std::string& inKey, int inDefault, int inMin, int inMax) const;
	bool getUn32(const std::string& inKey, un32& outValue) const;
	un32 getUn32Def(const std::string& inKey, un32 inDefault, un32 inMin, un32 inMax) const;
	bool getUn16(const std::string& inKey, un16& outValue) const;
	un16 getUn16Def(const std::string& inKey, un16 inDefault, un16 inMin, un16 inMax) const;
	bool getBool(const std::string& inKey, bool& outValue) const;
	bool getBoolDef(const std::string& inKey, bool inDefault) const;
	// True whenever the key exists; the value is true for "yes", "true" or a number other than 0.
	bool getYesNo(const std::string& inKey, bool& outValue) const;
	bool getYesNoDef(const std::string& inKey, bool inDefault) const;

	// ---- Changes ----
	void putString(const std::string& inKey, const std::string& inValue);
	bool erase(const std::string& inKey);

	// ---- Qualified keys: the first key (in key order) that equals the prefix or begins with it and ':' ----
	bool findStartsWith(const std::string& inPrefix, std::string* outKey = nullptr) const;
	bool getStringStartingWith(const std::string& inPrefix, std::string& outValue) const;
	void putStringStartingWith(const std::string& inPrefix, const std::string& inValue);
	void eraseStartingWith(const std::string& inPrefix);

	// ---- Sub-sets: the entries whose keys begin with the name and ':' ----
	bool getSubProperties(const std::string& inName, qvProperties& outSub, bool inInsertionOrder) const;
	void setSubProperties(const qvProperties& inSub);
	void eraseSubProperties(const std::string& inName);

	// ---- Text form ----
	bool write(std::ostream& inStream, bool inNewlines) const;
	// Replaces outText only when writing succeeded.
	bool write(std::string& outText, bool inNewlines) const;
	// Adds the entries of a text; entries read before a malformed one stay in the set.
	bool read(std::istream& inStream);
	bool read(const std::string& inText);

	friend bool operator==(const qvProperties& inA, const qvProperties& inB);
	friend bool operator!=(const qvProperties& inA, const qvProperties& inB) { return !(inA == inB); }

private:
	map_type::const_iterator findQualified(const std::string& inPrefix) const;
	void eraseFromOrder(map_type::iterator inEntry);

	map_type itsMap;
	std::vector<map_type::iterator> itsOrder;
	std::string itsName;
	bool itsModified = false;
};

// The list form: a head line, then each set as an element named after the set holding its text form.
bool writePropertiesList(std::ostream& inStream, const std::list<qvProperties>& inList, bool inNewlines);
// Appends the sets of the text to the list; sets read before a malformed one stay in it.
bool readPropertiesList(std::istream& inStream, std::list<qvProperties>& ioList);
