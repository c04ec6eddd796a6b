// One value of one field: the field's identifier and the value text.
#pragma once

#include <string>

class qvNetWriter;
class qvNetReader;

class qvFieldValue
{
public:
	qvFieldValue() = default;
	qvFieldValue(const std::string& inID, const std::string& inValue, bool inFlag = false)
	    : itsID(inID), itsValue(inValue), itsFlag(inFlag)
	{
	}

	const std::string& getID() const { return itsID; }
	const std::string& getValue() const { return itsValue; }
	// Only flagged values are expanded by qvFieldUtil::fixFieldArray.
	bool getFlag() const { return itsFlag; }
	void setID(const std::string& inID) { itsID = inID; }
	void setValue(const std::string& inValue) { itsValue = inValue; }
	void setFlag(bool inFlag) { itsFlag = inFlag; }

	bool operator==(const qvFieldValue& inOther) const = default;

private:
	std::string itsID;
	std::string itsValue;
	bool itsFlag = false;
};

// Identifier, value, flag (u8).
qvNetWriter& operator<<(qvNetWriter& ioWriter, const qvFieldValue& inValue);
qvNetReader& operator>>(qvNetReader& ioReader, qvFieldValue& outValue);
