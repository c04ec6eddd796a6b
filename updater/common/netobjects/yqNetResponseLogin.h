// The first two requests of every connection: the connect handshake, which tells the peer what
// the daemon is, and the log-on, which binds the appliance to the first central server that logs
// on (its fingerprint is kept in the preference file) and admits only that one afterwards.
#pragma once

#include "netobjects/qvNetResponse.h"
#include "netobjects/qvNetResConnect.h"

// Connect (2): protocol version 0x0301, always the first flag, updatable as the server says.
class yqNResConnect : public qvNetResConnect
{
public:
	static constexpr un16 yqNResConnect_type = 2;
	static constexpr un16 kProtocolVersion = 0x0301;
	static qvNetResponse* Make_yqNResConnect(un16 inType) { return new yqNResConnect; }

	yqNResConnect();

	un16 getType() const override { return yqNResConnect_type; }
	std::string getTypeAsString() const override { return "qvNOT_Connect"; }
	std::string getName() const override { return "Connect"; }
};

// Login (1). Request: user name, password, fingerprint (C strings), hello interval and time-out
// (u32 ms, 0 keeps the connection's default). Reply: empty.
// A refused fingerprint (another one, or none) is answered later at each try from the same
// network (yqLogOnBackoff), and the connection ends after the answer to its
// kMaxFailuresPerConnection-th refusal.
class yqNResLogin : public qvNetResponse
{
public:
	static constexpr un16 yqNResLogin_type = 1;
	static constexpr un32 kMaxFailuresPerConnection = 3;
	static qvNetResponse* Make_yqNResLogin(un16 inType) { return new yqNResLogin; }

	un16 getType() const override { return yqNResLogin_type; }
	std::string getTypeAsString() const override { return "qvNOT_Login"; }
	std::string getName() const override { return "Login"; }
	bool needsAuthenticatedConnection() const override { return false; }
	un16 doResponse(qvNetReader& inReader) override;
	void done() override;

private:
	// Counts the refusal and waits as the address's failures say; false when it is not to be
	// answered (the connection is ending).
	bool holdBackFailure();

	bool itsEndsConnection = false;
};
