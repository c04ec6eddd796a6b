// The one exception type: an error message with its code, and the text built from it.
#pragma once

#include <exception>
#include <string>

#include "messages/qvErrorMessage.h"

// Thrown with a code and usually a template with its parameters. The text is built once, in the
// constructor, so what() has nothing to allocate and can keep its noexcept promise.
class qvException : public std::exception
{
public:
	explicit qvException(un16 inCode);
	qvException(un16 inCode, const char* inTemplate);
	qvException(un16 inCode, const char* inTemplate, char inC1, const std::string& inV1);
	qvException(un16 inCode, const char* inTemplate, char inC1, const std::string& inV1, char inC2,
	            const std::string& inV2);
	qvException(un16 inCode, const char* inTemplate, char inC1, const std::string& inV1, char inC2,
	            const std::string& inV2, char inC3, const std::string& inV3);
	explicit qvException(const qvErrorMessage& inMessage);
	qvException(const qvException&) = default;
	qvException& operator=(const qvException&) = default;
	~qvException() override = default;

	// The pointer stays valid while this object lives and is not assigned to.
	const char* what() const noexcept override { return itsText.c_str(); }
	bool is(const char* inTemplate) const { return itsMessage.is(inTemplate); }
	un16 code() const { return itsMessage.itsErrorCode; }
	const qvErrorMessage& message() const { return itsMessage; }

	// Changing this after construction does not change what(), which returns the text built
	// earlier.
	qvErrorMessage itsMessage;

private:
	std::string itsText;
};
