/*
 * Answers requests about the appliance's configuration by running scripts and translating between
 * their text and the network format. The generic get and set handlers pass whole XML documents
 * through, while services and SNMP are converted between XML and key=value lines. A handler that
 * runs a script first decodes its request, then calls logRequest, which asserts that the request
 * is used up, and fills itsWriter only after the script has succeeded. Failures leave as
 * qvException, so no later step runs.
 */
#include "common/netobjects/yqNetResponseAppliance.h"

#include <sstream>

#include <tinyxml.h>

#include "common/yqBuildSettings.h"
#include "common/yqCommand.h"
#include "debug/qvInfoLog.h"
#include "messages/qvException.h"
#include "messages/qvMessage.h"
#include "messages/qvStandardTexts.h"
#include "util/qvStream.h"
#include "util/qvStringUtils.h"
#include "util/qvXMLNetWriter.h"
#include "util/qvXMLTinyWriter.h"
#include "util/qvXMLUtil.h"

// Searched in both directions, by script key and by XML element name. A service missing here is
// left out of GetServices and cannot be changed through SetServices. The bound of 5 is repeated in
// the header's declaration, so a new entry needs both changed.
const yqKnownService kKnownServices[5] = {{"QV_SERVICE_SSH", "ssh"},
                                          {"QV_SERVICE_DNS", "dns"},
                                          {"QV_SERVICE_DHCP", "dhcp"},
                                          {"QV_SERVICE_CENTRAL", "central"},
                                          {"QV_SERVICE_WEB", "web"}};

namespace
{
constexpr const char* kServicesScript = "/opt/qv/update_services";
constexpr const char* kSNMPScript = "/usr/local/bin/update_snmp";

// Returns null for a key that is not in the table, which the caller uses to skip the service. The
// match is exact, including case.
const char* shortNameOf(const std::string& inKey)
{
	for (const yqKnownService& theService : kKnownServices)
		if (inKey == theService.itsKey)
			return theService.itsName;
	return nullptr;
}

const char* keyOf(const std::string& inShortName)
{
	for (const yqKnownService& theService : kKnownServices)
		if (inShortName == theService.itsName)
			return theService.itsKey;
	return nullptr;
}

std::vector<std::string> outputLines(const std::string& inOutput)
{
	std::vector<std::string> theLines;
	qvStringUtils::strToStrVector(inOutput, theLines, '\n', false, 0xFFFFFFFF);
	return theLines;
}

void writeTextElement(qvXMLNetWriter& ioWriter, const char* inName, const std::string& inText)
{
	ioWriter.doWriteStartElement(inName);
	ioWriter.doWriteText(inText.c_str(), false);
	ioWriter.doWriteEndElement();
}
}

// The order key, value, description is the wire format; operator>> has to read the same three
// strings in the same order.
qvNetWriter& operator<<(qvNetWriter& ioWriter, const qvAppService& inService)
{
	ioWriter.putString(inService.itsKey);
	ioWriter.putString(inService.itsValue);
	ioWriter.putString(inService.itsDescription);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, qvAppService& outService)
{
	outService.itsKey = ioReader.getConstStrPtr();
	outService.itsValue = ioReader.getConstStrPtr();
	outService.itsDescription = ioReader.getConstStrPtr();
	return ioReader;
}

// ---- shared

std::string yqApplianceResponse::runScriptWithEvent(const std::string& inScript, const std::vector<std::string>& inWords,
                                                    const std::string& inInput, const char* inErrorText,
                                                    bool inOutputAsMessage, qvEvent* inAbortEvent)
{
	// The abort event is a parameter because this function is static, and so are readServices and
	// readSNMPConfig, which call it without an object.
	std::ostringstream theOutput;
	const yqCommand::result theRun = yqCommand::run(yqBuildSettings::systemPath(inScript), inWords, &inInput,
	                                                &theOutput, kScriptTimeout, inAbortEvent);
	std::string theText = theOutput.str();
	if (theRun.succeeded())
		return theText;
	theText = qvStringUtils::strip(theText);
	// Trimming comes before the empty test: a script that fails after printing just a newline gets
	// the fallback text with its code, while "bad address" and a newline is thrown as "bad
	// address".
	if (inOutputAsMessage && !theText.empty())
	{
		qvErrorMessage theMessage(262);
		theMessage.setMessage(theText.c_str());
		throw qvException(theMessage);
	}
	throw qvException(262, inErrorText, 'i', yqCommand::codeText(theRun.itsCode));
}

std::string yqApplianceResponse::runScript(const std::string& inScript, const std::vector<std::string>& inWords,
                                           const std::string& inInput, const char* inErrorText, bool inOutputAsMessage)
{
	return runScriptWithEvent(inScript, inWords, inInput, inErrorText, inOutputAsMessage, getAbortEvent());
}

// Call this after the last field has been read, because the assert compares the amount read with
// the request's size.
void yqApplianceResponse::logRequest(int inLevel, qvNetReader& inReader)
{
	if (qvInfoLog::wants(inLevel))
		qvInfoLog::slog(inLevel, "%s: %s", getName().c_str(),
		                qvMessage("Request from [$d].", 'd', getConnectionDescription()).buildMessage().c_str());
	qvAssert(inReader.good() && (inReader.count() == inReader.size()));
}

// Builds one line per entry in the order given, so the pair "SNMP_TRAP_PORT" and "162" becomes
// "SNMP_TRAP_PORT=162". runScript is called with its default inOutputAsMessage, so what a failing
// script prints takes precedence over inErrorText.
void yqApplianceResponse::runSetScript(const char* inScript, const char* inLogName,
                                       const std::vector<std::pair<std::string, std::string>>& inEntries,
                                       const char* inErrorText)
{
	std::string theInput;
	for (const auto& [theKey, theValue] : inEntries)
		theInput += theKey + "=" + theValue + "\n";
	if (qvInfoLog::wants(5))
		qvInfoLog::slog(5, "%s -set %s", inLogName, qvInfoLog::peerText(theInput).c_str());
	runScript(inScript, {"-set"}, theInput, inErrorText);
}

// Comes last in a handler, so a request that throws leaves a request line in the log without its
// "done" line.
void yqApplianceResponse::logDone()
{
	if (qvInfoLog::wants(5))
		qvInfoLog::slog(5, "%s: %s", getName().c_str(),
		                qvMessage("Request from [$d] done.", 'd', getConnectionDescription()).buildMessage().c_str());
}

// Consumes the XML from inReader, so it has to come before logRequest and its check for a fully
// read request.
void yqApplianceResponse::readDocument(qvNetReader& inReader, TiXmlDocument& outDocument)
{
	qvXMLTinyWriter theWriter(outDocument);
	theWriter.read(inReader);
}

void yqApplianceResponse::writeDocument(const TiXmlDocument& inDocument)
{
	itsWriter.clear();
	qvXMLNetWriter theWriter(itsWriter);
	theWriter.writeTinyXMLChildren(inDocument);
	theWriter.doWriteEndDocument();
}

// Here $i is filled with TinyXML's error description, whereas a failed script run puts its code
// there.
void yqApplianceResponse::parseOutput(const std::string& inOutput, TiXmlDocument& outDocument, const char* inErrorText)
{
	qvXMLUtil::parse(outDocument, inOutput, TIXML_ENCODING_UTF8);
	if (outDocument.Error())
		throw qvException(262, inErrorText, 'i', outDocument.ErrorDesc());
}

// Reads lines of the form key=value#description: "QV_SERVICE_SSH=1#Secure shell" gives the key
// "QV_SERVICE_SSH", the value "1" and the description "Secure shell". Script order and duplicates
// are kept. A failed run throws before the clear, so outServices then keeps its old content.
void yqApplianceResponse::readServices(std::vector<qvAppService>& outServices, qvEvent* inAbortEvent)
{
	// Passes false for inOutputAsMessage: this output is configuration data, so a failure reports
	// the code instead of quoting it.
	const std::string theOutput = runScriptWithEvent(kServicesScript, {"-get"}, std::string(),
	                                                 "Error while reading service config. Got error: $i.", false,
	                                                 inAbortEvent);
	outServices.clear();
	for (const std::string& theLine : outputLines(theOutput))
	{
		std::vector<std::string> theSides;
		// A line that does not split into exactly two parts, here or at the '#' below, is skipped
		// without an error.
		if (qvStringUtils::strToStrVector(theLine, theSides, '=', false, 0xFFFFFFFF) != 2)
			continue;
		std::vector<std::string> theParts;
		if (qvStringUtils::strToStrVector(theSides[1], theParts, '#', false, 0xFFFFFFFF) != 2)
			continue;
		outServices.push_back({qvStringUtils::strip(theSides[0]), qvStringUtils::strip(theParts[0]),
		                       qvStringUtils::strip(theParts[1])});
	}
}

// Works like readServices but does not split values at '#', and fills a map, so the later line
// wins when a key occurs twice.
void yqApplianceResponse::readSNMPConfig(std::map<std::string, std::string>& outConfig, qvEvent* inAbortEvent)
{
	const std::string theOutput = runScriptWithEvent(kSNMPScript, {"-get"}, std::string(),
	                                                 "Error while reading SNMP config. Got error: $i.", false,
	                                                 inAbortEvent);
	outConfig.clear();
	for (const std::string& theLine : outputLines(theOutput))
	{
		std::vector<std::string> theSides;
		if (qvStringUtils::strToStrVector(theLine, theSides, '=', false, 0xFFFFFFFF) == 2)
			outConfig[qvStringUtils::strip(theSides[0])] = qvStringUtils::strip(theSides[1]);
	}
}

// ---- the reading and changing members

std::string yqApplianceGetResponse::readOutput(qvNetReader& inReader)
{
	// Nothing has been read yet, so the check in logRequest holds only for a request without a
	// body.
	logRequest(4, inReader);
	const std::string theOutput = runScript(itsScript, itsWords, std::string(), itsErrorText);
	// itsLogFormat serves as the format string itself, so it needs exactly one conversion, a %s.
	if (qvInfoLog::wants(5))
		qvInfoLog::slog(5, itsLogFormat, theOutput.c_str());
	return theOutput;
}

un16 yqApplianceGetResponse::doThreadedResponse(qvNetReader& inReader)
{
	const std::string theOutput = readOutput(inReader);
	TiXmlDocument theDocument;
	// Output that is not XML throws here, before writeDocument touches the reply.
	parseOutput(theOutput, theDocument, itsErrorText);
	writeDocument(theDocument);
	logDone();
	return 0;
}

un16 yqApplianceSetResponse::doThreadedResponse(qvNetReader& inReader)
{
	TiXmlDocument theDocument;
	readDocument(inReader, theDocument);
	logRequest(3, inReader);
	// The script receives XML text rebuilt from the parsed document, not the compact form in which
	// the request arrived.
	const std::string theText = qvXMLUtil::xmlToStr(theDocument, false, false, false);
	if (qvInfoLog::wants(5))
		qvInfoLog::slog(5, itsLogFormat, qvInfoLog::peerText(theText).c_str());
	runScript(itsScript, itsWords, theText, itsErrorText);
	itsWriter.clear();
	logDone();
	return 0;
}

// Sends the script's text as one string without parsing it, unlike the base class, which requires
// XML.
un16 yqNResGetAnycastStatus::doThreadedResponse(qvNetReader& inReader)
{
	const std::string theOutput = readOutput(inReader);
	itsWriter.clear();
	itsWriter.putString(theOutput);
	logDone();
	return 0;
}

// Runs the same "-get" as GetAnycastConfig but reduces the document to two bytes, BGP first and
// OSPF second: BGP on with OSPF off gives 1, 0.
un16 yqNResGetAnycastState::doThreadedResponse(qvNetReader& inReader)
{
	const std::string theOutput = readOutput(inReader);
	TiXmlDocument theDocument;
	parseOutput(theOutput, theDocument, itsErrorText);
	const TiXmlElement* const theConfig = theDocument.FirstChildElement("anycastConfig");
	const bool theBGP = qvXMLUtil::boolValueDef(qvXMLUtil::psuedoXPath(theConfig, "bgpConfig/enabled"), false);
	const bool theOSPF = qvXMLUtil::boolValueDef(qvXMLUtil::psuedoXPath(theConfig, "ospfConfig/enabled"), false);
	itsWriter.clear();
	itsWriter.putUn8(theBGP ? 1 : 0);
	itsWriter.putUn8(theOSPF ? 1 : 0);
	logDone();
	return 0;
}

// ---- services

un16 yqNResGetServices::doThreadedResponse(qvNetReader& inReader)
{
	logRequest(4, inReader);
	std::vector<qvAppService> theServices;
	readServices(theServices, getAbortEvent());
	itsWriter.clear();
	{
		qvXMLNetWriter theWriter(itsWriter);
		theWriter.doWriteStartElement("services");
		// Services without a short name are dropped and descriptions are not sent:
		// "QV_SERVICE_DNS" with the value "1" becomes a dns element containing 1.
		for (const qvAppService& theService : theServices)
			if (const char* theName = shortNameOf(theService.itsKey))
				writeTextElement(theWriter, theName, theService.itsValue);
		theWriter.doWriteEndElement();
		theWriter.doWriteEndDocument();
	}
	logDone();
	return 0;
}

un16 yqNResSetServices::doThreadedResponse(qvNetReader& inReader)
{
	TiXmlDocument theDocument;
	readDocument(inReader, theDocument);
	logRequest(3, inReader);
	// Holds the requested values by script key. Unknown element names are ignored, and a repeated
	// element replaces the earlier one.
	std::map<std::string, std::string> theWanted;
	if (const TiXmlElement* theServicesElement = theDocument.FirstChildElement("services"))
		for (const TiXmlElement* theElement = theServicesElement->FirstChildElement(); theElement;
		     theElement = theElement->NextSiblingElement())
			if (const char* theKey = keyOf(theElement->ValueStr()))
				theWanted[theKey] = qvXMLUtil::strValueDef(theElement, "");

	std::vector<qvAppService> theServices;
	readServices(theServices, getAbortEvent());
	bool theChanged = false;
	for (qvAppService& theService : theServices)
	{
		const auto theIt = theWanted.find(theService.itsKey);
		// Equal values are skipped before the web check, so repeating "1" for a web service that
		// is already on passes; only a change to "1" is refused.
		if (theIt == theWanted.end() || theIt->second == theService.itsValue)
			continue;
		// Throwing inside the loop leaves the appliance unchanged, since the script runs with
		// "-set" only after the loop has ended.
		if (theService.itsKey == "QV_SERVICE_WEB" && theIt->second == "1")
			throw qvException(1028, "The web service functionality has been disabled. Please contact $e.", 'e',
			                  qvStandardTexts::supportAddress());
		theService.itsValue = theIt->second;
		theChanged = true;
	}
	// The script gets the complete list, so services that the request did not name, or that have
	// no short name, go back with their current values. Without a change it is not run with
	// "-set".
	if (theChanged)
	{
		std::vector<std::pair<std::string, std::string>> theEntries;
		for (const qvAppService& theService : theServices)
			theEntries.emplace_back(theService.itsKey, theService.itsValue);
		runSetScript(kServicesScript, "update_service", theEntries, "Error while writing service config. Got error: $i.");
	}
	itsWriter.clear();
	logDone();
	return 0;
}

// ---- SNMP

un16 yqNResGetSNMPConfig::doThreadedResponse(qvNetReader& inReader)
{
	logRequest(4, inReader);
	std::map<std::string, std::string> theConfig;
	readSNMPConfig(theConfig, getAbortEvent());
	// The default stands in only for a missing key; a key that is present with an empty value is
	// sent as empty.
	auto theValue = [&](const char* inKey, const char* inDefault) {
		const auto theIt = theConfig.find(inKey);
		return theIt == theConfig.end() ? std::string(inDefault) : theIt->second;
	};
	itsWriter.clear();
	{
		qvXMLNetWriter theWriter(itsWriter);
		theWriter.doWriteStartElement("snmp");
		theWriter.doWriteStartElement("agent");
		writeTextElement(theWriter, "enabled", theValue("SNMP_AGENT_ENABLED", "0"));
		writeTextElement(theWriter, "community", theValue("SNMP_AGENT_COMMUNITY", ""));
		writeTextElement(theWriter, "syscontact", theValue("SNMP_AGENT_SYSCONTACT", ""));
		theWriter.doWriteEndElement();
		theWriter.doWriteStartElement("traps");
		writeTextElement(theWriter, "enabled", theValue("SNMP_TRAP_ENABLED", "0"));
		writeTextElement(theWriter, "port", theValue("SNMP_TRAP_PORT", ""));
		writeTextElement(theWriter, "host", theValue("SNMP_TRAP_HOST", ""));
		writeTextElement(theWriter, "community", theValue("SNMP_TRAP_COMMUNITY", ""));
		theWriter.doWriteEndElement();
		theWriter.doWriteEndElement();
		theWriter.doWriteEndDocument();
	}
	logDone();
	return 0;
}

un16 yqNResSetSNMPConfig::doThreadedResponse(qvNetReader& inReader)
{
	TiXmlDocument theDocument;
	readDocument(inReader, theDocument);
	logRequest(3, inReader);
	const TiXmlElement* const theSNMP = theDocument.FirstChildElement("snmp");
	const TiXmlElement* const theAgent = theSNMP ? theSNMP->FirstChildElement("agent") : nullptr;
	const TiXmlElement* const theTraps = theSNMP ? theSNMP->FirstChildElement("traps") : nullptr;
	// Both helpers accept a null parent, so a request without the snmp, agent or traps element
	// yields "" and "0" instead of a null dereference.
	auto theText = [](const TiXmlElement* inParent, const char* inName) {
		return qvXMLUtil::strValueDef(inParent ? inParent->FirstChildElement(inName) : nullptr, "");
	};
	auto theFlag = [](const TiXmlElement* inParent, const char* inName) {
		return std::string(
		    qvXMLUtil::boolValueDef(inParent ? inParent->FirstChildElement(inName) : nullptr, false) ? "1" : "0");
	};
	// Holds all seven keys and is not merged with the current configuration: a request that names
	// only the trap host sets the port to "" and both flags to "0". The map sorts by key, so
	// SNMP_AGENT_COMMUNITY is the first line written.
	const std::map<std::string, std::string> theConfig = {
	    {"SNMP_AGENT_ENABLED", theFlag(theAgent, "enabled")},
	    {"SNMP_AGENT_COMMUNITY", theText(theAgent, "community")},
	    {"SNMP_AGENT_SYSCONTACT", theText(theAgent, "syscontact")},
	    {"SNMP_TRAP_ENABLED", theFlag(theTraps, "enabled")},
	    {"SNMP_TRAP_PORT", theText(theTraps, "port")},
	    {"SNMP_TRAP_HOST", theText(theTraps, "host")},
	    {"SNMP_TRAP_COMMUNITY", theText(theTraps, "community")}};
	runSetScript(kSNMPScript, "update_snmp",
	             std::vector<std::pair<std::string, std::string>>(theConfig.begin(), theConfig.end()),
	             "Error while writing SNMP config. Got error: $i.");
	itsWriter.clear();
	logDone();
	return 0;
}

// ---- support information, reboot or shutdown

un16 yqNResGetSupportInfo::doThreadedResponse(qvNetReader& inReader)
{
	logRequest(4, inReader);
	const std::string thePath = qvStream::getTempFilename(qvStream::getTempPath());
	if (thePath.empty())
		throw qvException(1538, "Error opening file \"$f\".", 'f', qvStream::getTempPath());
	// Set up before the script runs, so that it covers the throwing paths below as well as
	// success.
	qvStream::autoDeleter theDeleter(thePath);
	// Calls yqCommand directly because the result arrives in the file named by the script's only
	// argument. No output is collected, so an error can report just the code.
	const yqCommand::result theRun = yqCommand::run(yqBuildSettings::systemPath("/opt/qv/qvCreateSupportInfo.sh"),
	                                                {thePath}, nullptr, nullptr, kScriptTimeout, getAbortEvent());
	if (!theRun.succeeded())
		throw qvException(262, "Error while getting support info. Got error: $i.", 'i',
		                  yqCommand::codeText(theRun.itsCode));
	std::string theBytes;
	if (!qvStream::readFile(thePath, theBytes, true))
		throw qvException(1540, "Error reading from file \"$f\".", 'f', thePath);
	// The file name goes first, then the bytes, and the receiver has to read them in that order.
	// The name is fixed and unrelated to the temporary file's.
	itsWriter.clear();
	itsWriter.putString("qvSupportInfo.tgz");
	itsWriter.putData(theBytes);
	logDone();
	return 0;
}

un16 yqNResApplianceRebootOrShutdown::doThreadedResponse(qvNetReader& inReader)
{
	inReader.getInt8();
	itsWriter.clear();
	return 0;
}
