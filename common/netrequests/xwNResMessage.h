// A text for the user that the central server sends unasked (type 0x20B4): the one object the
// client accepts without having asked for it. The log-on gives the connection a response factory
// with this type alone. The text is reported to the user at level 4, with control characters
// shown escaped, so that the server's text cannot drive the user's terminal.
#pragma once

#include <string>

#include "netobjects/qvNetResponse.h"

class xwNResMessage : public qvNetResponse
{
public:
	static constexpr un16 kType = 0x20B4;

	xwNResMessage() = default;
	~xwNResMessage() override = default;

	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_Message"; }
	std::string getName() const override { return "Message"; }
	un16 doResponse(qvNetReader& inReader) override;

	// The response factory of the pushed message; the connection's handler owns the object.
	static qvNetResponse* Make_xwNResMessage(un16 inType);

	// The text as the user sees it: bytes below 0x20 other than tab and line feed, and 0x7F,
	// written as \xHH.
	static std::string terminalText(const std::string& inText);
};
