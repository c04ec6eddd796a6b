// Logs the user on to the central server. The payload is written when the request is queued, as it
// carries the keep-alive interval and time-out of the connection it runs on. The password goes out
// only over a connection whose encryption the server agreed to: on any other connection the
// request sends nothing and fails with 516. The reply gives a text and a flag into the caller's
// targets (the log-on result).
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"

enum vuzClientType : un32
{
	vuzClientType_window = 1,
	vuzClientType_commandLine = 2
};

class vuzNReqLogin : public qvNetRequest
{
public:
	static constexpr un16 kType = 1;
	static constexpr un16 kNotEncryptedError = 516;

	vuzNReqLogin(const std::string& inUserName, const std::string& inPassword, vuzClientType inClientType,
	             bool inSingleSignOn, std::string& outReplyText, bool& outReplyFlag);
	~vuzNReqLogin() override;

	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "qvNOT_Login"; }
	std::string getName() const override { return "Login"; }
	// Throws qvException 516 (the request then fails) when the connection is not encrypted.
	void prepareForWrite() override;
	un16 doResponse(qvNetReader& inReader) override;

	// Whether the connection runs encrypted after the server agreed to it.
	static bool isEncrypted(const qvNetObjectHandler* inHandler);

private:
	std::string itsUserName;
	std::string itsPassword;
	vuzClientType itsClientType;
	bool itsSingleSignOn;
	std::string& itsReplyText;
	bool& itsReplyFlag;
};
