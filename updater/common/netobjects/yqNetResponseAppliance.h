// The responses that read and change the appliance's own configuration through its scripts:
// services, SNMP, network, web server, NTP, remote access, remote logging, anycast routing, support
// information, reboot or shutdown. None of them is in the daemon's response table, so their
// requests are refused as not supported; registering one is an entry in that table.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetWriter.h"
#include "netobjects/qvThreadedNetResponse.h"

class TiXmlDocument;

// One line of the services script: key ("QV_SERVICE_SSH"), value ("1" on, "0" off), description.
struct qvAppService
{
	std::string itsKey;
	std::string itsValue;
	std::string itsDescription;
};
qvNetWriter& operator<<(qvNetWriter& ioWriter, const qvAppService& inService);
qvNetReader& operator>>(qvNetReader& ioReader, qvAppService& outService);

// The services the daemon exposes: script key and short name.
struct yqKnownService
{
	const char* itsKey;
	const char* itsName;
};
extern const yqKnownService kKnownServices[5];

// What the members share: running a script, the log lines, the XML of requests and replies.
class yqApplianceResponse : public qvThreadedNetResponse
{
public:
	static constexpr un32 kScriptTimeout = 120000;

	std::string getTypeAsString() const override { return "yqNOT_" + getName(); }

	// Runs the script (its fixed path as the appliance has it) with the words and the input, and
	// returns its output. A run that does not complete or ends with a code other than 0 throws 262:
	// the output, trimmed, when there is any, else the error text with $i the code in hexadecimal.
	std::string runScript(const std::string& inScript, const std::vector<std::string>& inWords,
	                      const std::string& inInput, const char* inErrorText, bool inOutputAsMessage = true);

	static void readServices(std::vector<qvAppService>& outServices, qvEvent* inAbortEvent = nullptr);
	static void readSNMPConfig(std::map<std::string, std::string>& outConfig, qvEvent* inAbortEvent = nullptr);

protected:
	static std::string runScriptWithEvent(const std::string& inScript, const std::vector<std::string>& inWords,
	                                      const std::string& inInput, const char* inErrorText,
	                                      bool inOutputAsMessage, qvEvent* inAbortEvent);
	// "Request from [$d]." as "<name>: <text>" above the level minus one; the debug check that the
	// request was read completely.
	void logRequest(int inLevel, qvNetReader& inReader);
	// Runs the script with "-set" and the entries as "key=value" lines on its input, logged at level 5
	// as "<inLogName> -set <lines>"; a failed run throws 262 with the error text.
	void runSetScript(const char* inScript, const char* inLogName,
	                  const std::vector<std::pair<std::string, std::string>>& inEntries, const char* inErrorText);
	void logDone();
	// Reads the request's compact XML document.
	static void readDocument(qvNetReader& inReader, TiXmlDocument& outDocument);
	// Writes the document's top-level nodes into the reply as compact XML.
	void writeDocument(const TiXmlDocument& inDocument);
	// Parses a script's output as an XML document; output that is not XML throws 262.
	static void parseOutput(const std::string& inOutput, TiXmlDocument& outDocument, const char* inErrorText);
};

// A member that runs a script and replies with the XML document it prints.
class yqApplianceGetResponse : public yqApplianceResponse
{
public:
	yqApplianceGetResponse(const char* inScript, std::vector<std::string> inWords, const char* inErrorText,
	                       const char* inLogFormat)
	    : itsScript(inScript), itsWords(std::move(inWords)), itsErrorText(inErrorText), itsLogFormat(inLogFormat)
	{
	}
	un16 doThreadedResponse(qvNetReader& inReader) override;

protected:
	// The script's output: run it with empty input and log it.
	std::string readOutput(qvNetReader& inReader);

	const char* itsScript;
	std::vector<std::string> itsWords;
	const char* itsErrorText;
	const char* itsLogFormat;
};

// A member that reads an XML document and hands it to a script as its input.
class yqApplianceSetResponse : public yqApplianceResponse
{
public:
	yqApplianceSetResponse(const char* inScript, std::vector<std::string> inWords, const char* inErrorText,
	                       const char* inLogFormat)
	    : itsScript(inScript), itsWords(std::move(inWords)), itsErrorText(inErrorText), itsLogFormat(inLogFormat)
	{
	}
	un16 doThreadedResponse(qvNetReader& inReader) override;

protected:
	const char* itsScript;
	std::vector<std::string> itsWords;
	const char* itsErrorText;
	const char* itsLogFormat;
};

#define YQ_APPLIANCE_RESPONSE_NAMES(inClass, inType, inName)               \
	static constexpr un16 inClass##_type = inType;                         \
	static qvNetResponse* Make_##inClass(un16 inTypeCode) { return new inClass; } \
	un16 getType() const override { return inClass##_type; }               \
	std::string getName() const override { return inName; }

class yqNResGetServices : public yqApplianceResponse
{
public:
	YQ_APPLIANCE_RESPONSE_NAMES(yqNResGetServices, 0x8000, "GetServices")
	un16 doThreadedResponse(qvNetReader& inReader) override;
};

class yqNResSetServices : public yqApplianceResponse
{
public:
	YQ_APPLIANCE_RESPONSE_NAMES(yqNResSetServices, 0x8001, "SetServices")
	un16 doThreadedResponse(qvNetReader& inReader) override;
};

class yqNResGetSNMPConfig : public yqApplianceResponse
{
public:
	YQ_APPLIANCE_RESPONSE_NAMES(yqNResGetSNMPConfig, 0x8002, "GetSNMPConfig")
	un16 doThreadedResponse(qvNetReader& inReader) override;
};

class yqNResSetSNMPConfig : public yqApplianceResponse
{
public:
	YQ_APPLIANCE_RESPONSE_NAMES(yqNResSetSNMPConfig, 0x8003, "SetSNMPConfig")
	un16 doThreadedResponse(qvNetReader& inReader) override;
};

class yqNResGetNetworkConfig : public yqApplianceGetResponse
{
public:
	YQ_APPLIANCE_RESPONSE_NAMES(yqNResGetNetworkConfig, 0x8004, "GetNetworkConfig")
	yqNResGetNetworkConfig()
	    : yqApplianceGetResponse("/usr/local/sbin/qvNetGet.py", {},
	                             "Error while reading network configuration. Got error: $i.",
	                             "getting network config: %s")
	{
	}
};

class yqNResSetNetworkConfig : public yqApplianceSetResponse
{
public:
	YQ_APPLIANCE_RESPONSE_NAMES(yqNResSetNetworkConfig, 0x8005, "SetNetworkConfig")
	yqNResSetNetworkConfig()
	    : yqApplianceSetResponse("/usr/local/sbin/qvNetSet.py", {},
	                             "Error while setting network configuration. Got error: $i.",
	                             "setting network config: %s")
	{
	}
};

class yqNResGetWebServerConfig : public yqApplianceGetResponse
{
public:
	YQ_APPLIANCE_RESPONSE_NAMES(yqNResGetWebServerConfig, 0x8006, "GetWebServerConfig")
	yqNResGetWebServerConfig()
	    : yqApplianceGetResponse("/usr/local/sbin/qvWebGet.py", {},
	                             "Error while reading webserver configuration. Got error: $i.",
	                             "getting webserver config: %s")
	{
	}
};

class yqNResSetWebServerConfig : public yqApplianceSetResponse
{
public:
	YQ_APPLIANCE_RESPONSE_NAMES(yqNResSetWebServerConfig, 0x8007, "SetWebServerConfig")
	yqNResSetWebServerConfig()
	    : yqApplianceSetResponse("/usr/local/sbin/qvWebSet.py", {},
	                             "Error while setting webserver configuration. Got error: $i.",
	                             "setting webserver config: %s")
	{
	}
};

class yqNResGetRemoteAccessConfig : public yqApplianceGetResponse
{
public:
	YQ_APPLIANCE_RESPONSE_NAMES(yqNResGetRemoteAccessConfig, 0x8008, "GetRemoteAccessConfig")
	yqNResGetRemoteAccessConfig()
	    : yqApplianceGetResponse("/usr/local/sbin/qvGetAccessStatus.py", {},
	                             "Error while reading remote access configuration. Got error: $i.",
	                             "getting remote access config: %s")
	{
	}
};

class yqNResGetSupportInfo : public yqApplianceResponse
{
public:
	YQ_APPLIANCE_RESPONSE_NAMES(yqNResGetSupportInfo, 0x800b, "GetSupportInfo")
	un16 doThreadedResponse(qvNetReader& inReader) override;
};

class yqNResGetNTPConfig : public yqApplianceGetResponse
{
public:
	YQ_APPLIANCE_RESPONSE_NAMES(yqNResGetNTPConfig, 0x800c, "GetNTPConfig")
	yqNResGetNTPConfig()
	    : yqApplianceGetResponse("/usr/local/sbin/qvNTPGet.py", {},
	                             "Error while reading NTP configuration. Got error: $i.", "getting NTP config: %s")
	{
	}
};

class yqNResSetNTPConfig : public yqApplianceSetResponse
{
public:
	YQ_APPLIANCE_RESPONSE_NAMES(yqNResSetNTPConfig, 0x800d, "SetNTPConfig")
	yqNResSetNTPConfig()
	    : yqApplianceSetResponse("/usr/local/sbin/qvNTPSet.py", {},
	                             "Error while setting NTP configuration. Got error: $i.", "setting NTP config: %s")
	{
	}
};

class yqNResSetRemoteAccessConfig : public yqApplianceSetResponse
{
public:
	YQ_APPLIANCE_RESPONSE_NAMES(yqNResSetRemoteAccessConfig, 0x800e, "SetRemoteAccessConfig")
	yqNResSetRemoteAccessConfig()
	    : yqApplianceSetResponse("/usr/local/sbin/qvSetRemoteAccess.py", {},
	                             "Error while setting remote access configuration. Got error: $i.",
	                             "setting remote access config: %s")
	{
	}
};

class yqNResApplianceRebootOrShutdown : public yqApplianceResponse
{
public:
	YQ_APPLIANCE_RESPONSE_NAMES(yqNResApplianceRebootOrShutdown, 0x8015, "ApplianceRebootOrShutdown")
	un16 doThreadedResponse(qvNetReader& inReader) override;
};

class yqNResGetAnycastConfig : public yqApplianceGetResponse
{
public:
	YQ_APPLIANCE_RESPONSE_NAMES(yqNResGetAnycastConfig, 0x8030, "GetAnycastConfig")
	yqNResGetAnycastConfig()
	    : yqApplianceGetResponse("/usr/local/sbin/qvAnyCast.py", {"-get"},
	                             "Error while reading Anycast configuration. Got error: $i.",
	                             "getting Anycast config: %s")
	{
	}
};

class yqNResSetAnycastConfig : public yqApplianceSetResponse
{
public:
	YQ_APPLIANCE_RESPONSE_NAMES(yqNResSetAnycastConfig, 0x8031, "SetAnycastConfig")
	yqNResSetAnycastConfig()
	    : yqApplianceSetResponse("/usr/local/sbin/qvAnyCast.py", {"-set"},
	                             "Error while setting Anycast configuration. Got error: $i.",
	                             "setting Anycast config: %s")
	{
	}
};

class yqNResGetAnycastStatus : public yqApplianceGetResponse
{
public:
	YQ_APPLIANCE_RESPONSE_NAMES(yqNResGetAnycastStatus, 0x8032, "GetAnycastStatus")
	yqNResGetAnycastStatus()
	    : yqApplianceGetResponse("/usr/local/sbin/qvAnyCast.py", {"-status"},
	                             "Error while reading Anycast state. Got error: $i.", "getting Anycast status: %s")
	{
	}
	un16 doThreadedResponse(qvNetReader& inReader) override;
};

class yqNResGetAnycastState : public yqApplianceGetResponse
{
public:
	YQ_APPLIANCE_RESPONSE_NAMES(yqNResGetAnycastState, 0x8033, "GetAnycastState")
	yqNResGetAnycastState()
	    : yqApplianceGetResponse("/usr/local/sbin/qvAnyCast.py", {"-get"},
	                             "Error while reading Anycast state. Got error: $i.", "getting Anycast state: %s")
	{
	}
	un16 doThreadedResponse(qvNetReader& inReader) override;
};

class yqNResGetRemoteLoggingConfig : public yqApplianceGetResponse
{
public:
	YQ_APPLIANCE_RESPONSE_NAMES(yqNResGetRemoteLoggingConfig, 0x8040, "GetRemoteLoggingConfig")
	yqNResGetRemoteLoggingConfig()
	    : yqApplianceGetResponse("/usr/local/sbin/qvGetRemoteLogging.py", {},
	                             "Error while reading remote logging configuration. Got error: $i.",
	                             "getting remote logging config: %s")
	{
	}
};

class yqNResSetRemoteLoggingConfig : public yqApplianceSetResponse
{
public:
	YQ_APPLIANCE_RESPONSE_NAMES(yqNResSetRemoteLoggingConfig, 0x8041, "SetRemoteLoggingConfig")
	yqNResSetRemoteLoggingConfig()
	    : yqApplianceSetResponse("/usr/local/sbin/qvSetRemoteLogging.py", {},
	                             "Error while setting remote logging configuration. Got error: $i.",
	                             "setting remote logging config: %s")
	{
	}
};

#undef YQ_APPLIANCE_RESPONSE_NAMES
