// A text template with '$' placeholders and per-letter parameter values.
#pragma once

#include <map>
#include <string>

#include "qvTypes.h"

// The base of the messages that carry a code. It keeps the template unchanged beside the values,
// and clear, empty and buildMessage are virtual so that a derived class can bring in its own
// state.
class qvMessage
{
public:
	qvMessage() = default;
	// Not explicit, so a plain C string can be passed where a message is expected. A null pointer
	// gives an empty template.
	qvMessage(const char* inTemplate);
	qvMessage(const std::string& inTemplate);
	// This and the following constructors take one to eight pairs of a placeholder letter and its
	// value.
	qvMessage(const char* inTemplate, char inC1, const std::string& inV1);
	qvMessage(const char* inTemplate, char inC1, const std::string& inV1, char inC2, const std::string& inV2);
	qvMessage(const char* inTemplate, char inC1, const std::string& inV1, char inC2, const std::string& inV2,
	          char inC3, const std::string& inV3);
	qvMessage(const char* inTemplate, char inC1, const std::string& inV1, char inC2, const std::string& inV2,
	          char inC3, const std::string& inV3, char inC4, const std::string& inV4);
	qvMessage(const char* inTemplate, char inC1, const std::string& inV1, char inC2, const std::string& inV2,
	          char inC3, const std::string& inV3, char inC4, const std::string& inV4, char inC5,
	          const std::string& inV5);
	qvMessage(const char* inTemplate, char inC1, const std::string& inV1, char inC2, const std::string& inV2,
	          char inC3, const std::string& inV3, char inC4, const std::string& inV4, char inC5,
	          const std::string& inV5, char inC6, const std::string& inV6);
	qvMessage(const char* inTemplate, char inC1, const std::string& inV1, char inC2, const std::string& inV2,
	          char inC3, const std::string& inV3, char inC4, const std::string& inV4, char inC5,
	          const std::string& inV5, char inC6, const std::string& inV6, char inC7, const std::string& inV7);
	qvMessage(const char* inTemplate, char inC1, const std::string& inV1, char inC2, const std::string& inV2,
	          char inC3, const std::string& inV3, char inC4, const std::string& inV4, char inC5,
	          const std::string& inV5, char inC6, const std::string& inV6, char inC7, const std::string& inV7,
	          char inC8, const std::string& inV8);
	qvMessage(const qvMessage&) = default;
	qvMessage& operator=(const qvMessage&) = default;
	virtual ~qvMessage() = default;

	// Drops template and parameters; an override with state of its own resets that as well and
	// calls this one.
	virtual void clear();
	virtual bool empty() const;
	virtual void buildMessage(std::string& outText) const;
	virtual std::string buildMessage() const;

	// Replaces the template and keeps the parameters, so the same values can fill another text.
	// Null makes it empty.
	void setMessage(const char* inTemplate);
	// The raw template with its placeholders, not the built text.
	const std::string& getMessage() const { return itsMessage; }

	// Adds a parameter; a letter that already has a value keeps its first value.
	void addParam(char inParamCode, const std::string& inValue);
	// Stored as decimal text, with the same rule that the first value stays.
	void addParam(char inParamCode, un32 inValue);
	void addParam(char inParamCode, int32 inValue);
	// Inserts the parameter or overwrites the value the letter has.
	void setParam(char inParamCode, const std::string& inValue);
	void setParam(char inParamCode, un32 inValue);
	void setParam(char inParamCode, int32 inValue);

	bool hasParam(char inParamCode) const;
	const std::string& getParam(char inParamCode) const;
	// Gives 0, after a debug check, when the parameter is missing or is not wholly a number in
	// range.
	un32 getParamAsUn32(char inParamCode) const;
	int32 getParamAsInt32(char inParamCode) const;
	unsigned count() const { return static_cast<unsigned>(itsParams.size()); }
	// False, with both outputs untouched, when the index is not below count().
	bool getIndParam(unsigned inIndex, char& outParamCode, std::string& outValue) const;
	std::string getParamsAsStr(char inSeparator) const;
	const std::map<char, std::string>& getParams() const { return itsParams; }

	// True when the template contains '$' followed by this letter.
	bool wantsParam(char inParamCode) const;
	// The template equals the text, ASCII letters compared without case.
	bool is(const char* inTemplate) const;

	bool operator==(const qvMessage& inOther) const;
	bool operator!=(const qvMessage& inOther) const { return !(*this == inOther); }
	bool operator<(const qvMessage& inOther) const;

protected:
	// The template with every parameter's placeholders replaced.
	void substitute(std::string& outText) const;

	// The template as given; building works on a copy.
	std::string itsMessage;
	// Ordered by letter, which fixes the order of getIndParam, getParamsAsStr and operator<.
	std::map<char, std::string> itsParams;
};
