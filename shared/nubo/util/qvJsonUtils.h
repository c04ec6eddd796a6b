// Helpers over JsonCpp values: parsing a text, writing a value, and conversions to the system's
// own types. JsonCpp reports its errors as exceptions of its own; every call into it from here
// turns them into qvException 261 with JsonCpp's text (a logic error, such as asking a string for
// a number, is also reported as a failed check first).
#pragma once

#include <string>
#include <vector>

#include <json/json.h>

#include "qvTypes.h"

class qvIPRange;

class qvJsonUtils
{
public:
	qvJsonUtils() = delete;

	// Strict JSON, except that any value may be the whole text, an element left out between commas
	// (or before the end of an array: "[1,]") reads as null, and strings may be single-quoted; an
	// extra comma in an object is refused, and so is nesting deeper than 1000 levels (261).
	// A malformed text throws qv::ex::JsonParseError (1793) with the reader's report; the value may
	// then hold what was read before the error.
	static void strToJson(const std::string& inText, Json::Value& outValue);
	static Json::Value strToJson(const std::string& inText);
	// The reader settings of strToJson: JsonCpp's strict mode with those three exceptions. JsonCpp
	// has no '#' comments, and its strict "allowTrailingCommas" is what refuses extra commas.
	static void setReaderSettings(Json::CharReaderBuilder& ioBuilder);
	// JsonCpp's default stream writer settings.
	static std::string jsonToStr(const Json::Value& inValue);

	// An unsigned integer value up to 4294967295; otherwise false and the output untouched.
	static bool jsonToUn32(const Json::Value& inValue, un32& outValue);
	static un32 jsonToUn32Def(const Json::Value& inValue, un32 inDefault);
	// As above; anything else throws std::invalid_argument.
	static un32 jsonToUn32(const Json::Value& inValue);

	// The elements of an array as texts (null, numbers, booleans and strings convert); false for a
	// value that is no array, or at the first element that does not convert, with the texts of the
	// elements before it kept.
	static bool jsonArrayToStrVector(const Json::Value& inValue, std::vector<std::string>& outValues);
	// The element texts joined by the separator; on failure the output is untouched.
	static bool jsonArrayToStr(const Json::Value& inValue, const std::string& inSeparator, std::string& outText);

	// Runs a call into JsonCpp with its exceptions turned into qvException 261.
	template <typename F>
	static auto call(F&& inCall) -> decltype(inCall())
	{
		try
		{
			return inCall();
		}
		catch (const Json::LogicError& inError)
		{
			throwLogicError(inError.what());
		}
		catch (const Json::RuntimeError& inError)
		{
			throwRuntimeError(inError.what());
		}
	}

	[[noreturn]] static void throwLogicError(const char* inText);
	[[noreturn]] static void throwRuntimeError(const char* inText);
};

// The value becomes a JSON string with the text.
Json::Value& operator<<(Json::Value& ioValue, const std::string& inText);
// The value becomes a JSON string with the range's text; an invalid range throws 261 "Invalid range."
// and leaves the value unchanged.
Json::Value& operator<<(Json::Value& ioValue, const qvIPRange& inRange);
