// A message with a 16-bit error code, finished as a sentence when built.
#pragma once

#include "messages/qvMessage.h"

class qvErrorMessage : public qvMessage
{
public:
	qvErrorMessage() = default;
	explicit qvErrorMessage(un16 inCode, const char* inTemplate = nullptr);
	qvErrorMessage(un16 inCode, const char* inTemplate, char inC1, const std::string& inV1);
	qvErrorMessage(un16 inCode, const char* inTemplate, char inC1, const std::string& inV1, char inC2,
	               const std::string& inV2);
	qvErrorMessage(un16 inCode, const char* inTemplate, char inC1, const std::string& inV1, char inC2,
	               const std::string& inV2, char inC3, const std::string& inV3);
	qvErrorMessage(const qvErrorMessage&) = default;
	qvErrorMessage& operator=(const qvErrorMessage&) = default;

	void clear() override;
	bool empty() const override;
	void buildMessage(std::string& outText) const override;
	std::string buildMessage() const override;

	// Removes trailing spaces and ends a non-empty text with '.', unless it already ends a sentence.
	static void finishSentence(std::string& ioText);

	un16 itsErrorCode = 0;
};
