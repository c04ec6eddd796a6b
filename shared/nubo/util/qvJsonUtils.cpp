/*
 * Moves data between JSON text, Json::Value and plain types. Work on JsonCpp values runs inside
 * call, which translates the library's exceptions, while failures found by this code are returned
 * as false or thrown outside it. The throwing, defaulting and joining variants build on a form
 * that returns a bool, so the rule for what converts stands in one place.
 */
#include "util/qvJsonUtils.h"

#include <memory>
#include <stdexcept>

#include "debug/qvInfoLog.h"
#include "messages/qvException.h"
#include "qvExceptions.h"
#include "util/qvFastJsonReaderFactory.h"
#include "util/qvIPRange.h"
#include "util/qvStringUtils.h"

void qvJsonUtils::throwLogicError(const char* inText)
{
	if (qvInfoLog::checksEnabled())
		qvInfoLog::assertionFailed(__FILE__, __LINE__, inText);
	throw qvException(261, inText);
}

void qvJsonUtils::throwRuntimeError(const char* inText)
{
	throw qvException(261, inText);
}

void qvJsonUtils::strToJson(const std::string& inText, Json::Value& outValue)
{
	qvFastJsonReaderFactory theFactory;
	std::string theErrors;
	const bool theRead = call([&]() {
		setReaderSettings(theFactory.builder());
		const std::unique_ptr<Json::CharReader> theReader(theFactory.newCharReader());
		return theReader->parse(inText.data(), inText.data() + inText.size(), &outValue, &theErrors);
	});
	// A malformed text makes parse return false, while an exception from JsonCpp has already left
	// through call; this keeps the two kinds of error apart.
	if (!theRead)
		throw qv::ex::JsonParseError(theErrors);
}

void qvJsonUtils::setReaderSettings(Json::CharReaderBuilder& ioBuilder)
{
	call([&]() {
		// Must come first, because strictMode assigns these settings itself and would undo the
		// exceptions below.
		Json::CharReaderBuilder::strictMode(&ioBuilder.settings_);
		ioBuilder["strictRoot"] = false;
		ioBuilder["allowDroppedNullPlaceholders"] = true;
		ioBuilder["allowSingleQuotes"] = true;
	});
}

Json::Value qvJsonUtils::strToJson(const std::string& inText)
{
	Json::Value theValue;
	strToJson(inText, theValue);
	return theValue;
}

std::string qvJsonUtils::jsonToStr(const Json::Value& inValue)
{
	return call([&]() { return Json::writeString(Json::StreamWriterBuilder(), inValue); });
}

bool qvJsonUtils::jsonToUn32(const Json::Value& inValue, un32& outValue)
{
	return call([&]() {
		// Tested before asUInt, which throws on values out of range. A whole number written as 3.0
		// passes; -1, 2.5 and the string "7" do not.
		if (!inValue.isUInt())
			return false;
		outValue = inValue.asUInt();
		return true;
	});
}

un32 qvJsonUtils::jsonToUn32Def(const Json::Value& inValue, un32 inDefault)
{
	un32 theValue = inDefault;
	return jsonToUn32(inValue, theValue) ? theValue : inDefault;
}

un32 qvJsonUtils::jsonToUn32(const Json::Value& inValue)
{
	un32 theValue = 0;
	if (!jsonToUn32(inValue, theValue))
		throw std::invalid_argument("Unable to convert a Json value to integer.");
	return theValue;
}

bool qvJsonUtils::jsonArrayToStrVector(const Json::Value& inValue, std::vector<std::string>& outValues)
{
	// Cleared before the array test, so a value that is no array leaves an empty list.
	outValues.clear();
	return call([&]() {
		if (!inValue.isArray())
			return false;
		for (const Json::Value& theElement : inValue)
		{
			// An array or object as element ends the conversion with false here; asString would
			// throw on it.
			if (!theElement.isConvertibleTo(Json::stringValue))
				return false;
			outValues.push_back(theElement.asString());
		}
		return true;
	});
}

bool qvJsonUtils::jsonArrayToStr(const Json::Value& inValue, const std::string& inSeparator, std::string& outText)
{
	// Collected locally, so a partial list never reaches outText.
	std::vector<std::string> theValues;
	if (!jsonArrayToStrVector(inValue, theValues))
		return false;
	outText = qvStringUtils::strVectorToStr(theValues, inSeparator);
	return true;
}

Json::Value& operator<<(Json::Value& ioValue, const std::string& inText)
{
	qvJsonUtils::call([&]() { ioValue = Json::Value(inText); });
	return ioValue;
}

Json::Value& operator<<(Json::Value& ioValue, const qvIPRange& inRange)
{
	// Checked here because toString would still produce a text for an invalid range.
	if (!inRange.isValid())
		throw qvException(261, "Invalid range.");
	return ioValue << inRange.toString();
}
