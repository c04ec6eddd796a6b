// A JsonCpp reader factory that owns the builder whose settings its readers get.
#pragma once

#include <json/json.h>

class qvFastJsonReaderFactory : public Json::CharReader::Factory
{
public:
	qvFastJsonReaderFactory() = default;
	~qvFastJsonReaderFactory() override = default;

	// A new reader with the builder's settings; the caller owns it.
	Json::CharReader* newCharReader() const override { return itsBuilder.newCharReader(); }

	Json::CharReaderBuilder& builder() { return itsBuilder; }

private:
	Json::CharReaderBuilder itsBuilder;
};
