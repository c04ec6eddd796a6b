/*
 * Runs a server that answers registered request types from a fixture file and carries out the
 * faults the fixture asks for. preRun loads the data, the key and the journal and registers
 * makeResponse for the types; makeResponse refreshes the fixture and picks a response object,
 * which comes back through serve to answer. There the call is counted, a fault applied or the
 * type's handler run, and the result journaled. itsDataMutex guards the data set, the call
 * counters and the table of connections; it is free during a delay and while the connection
 * handler is changed.
 */
#include "sxServer.h"

#include <sys/stat.h>

#include <algorithm>
#include <iostream>
#include <stdexcept>

#include "debug/qvInfoLog.h"
#include "handlers/sxDHCPHandlers.h"
#include "handlers/sxDNSServerHandlers.h"
#include "handlers/sxHistoryHandlers.h"
#include "handlers/sxIPAMHandlers.h"
#include "handlers/sxIPAMOrganisationHandlers.h"
#include "handlers/sxIPAMServerHandlers.h"
#include "handlers/sxLoadingHandlers.h"
#include "handlers/sxSessionHandlers.h"
#include "handlers/sxZoneHandlers.h"
#include "handlers/sxXMLCommandHandlers.h"
#include "messages/qvException.h"
#include "net/qvNetEndpoint.h"
#include "netobjects/qvNetObjectHandler.h"
#include "netobjects/qvNetReader.h"
#include "netobjects/qvThreadedNetResponse.h"
#include "sxFixture.h"
#include "sxKeyFile.h"
#include "sxResponse.h"
#include "threads/qvStMutex.h"
#include "threads/qvThread.h"
#include "util/qvStream.h"
#include "util/qvStringUtils.h"

namespace
{
// Steps of a fault's delay, so that a stop ends it soon.
constexpr un32 kDelayStep = 100;

// Joins the connect entry and the handler families' tables into one list ordered by type number. A
// new family must be added here, or its types are neither found by findType nor registered in
// preRun.
std::vector<sxRequestType> makeTypes()
{
	std::vector<sxRequestType> theTypes{{2, "qvNOT_Connect", "Connect", sxAccess::beforeLogOn, &sxConnectResponse::answer}};
	for (const auto* theFamily : {&sxSessionHandlers::types(), &sxZoneHandlers::types(), &sxDNSServerHandlers::types(),
	                              &sxHistoryHandlers::types(), &sxXMLCommandHandlers::types(),
	                              &sxDHCPHandlers::types(), &sxLoadingHandlers::types(), &sxIPAMHandlers::types(),
	                              &sxIPAMServerHandlers::types(), &sxIPAMOrganisationHandlers::types()})
		theTypes.insert(theTypes.end(), theFamily->begin(), theFamily->end());
	std::sort(theTypes.begin(), theTypes.end(),
	          [](const sxRequestType& inA, const sxRequestType& inB) { return inA.itsType < inB.itsType; });
	return theTypes;
}

// What a read-only user is answered for a request that changes data.
constexpr un16 kReadOnlyCode = 1028;
constexpr const char* kReadOnly = "The user \"$u\" may not change this object.";

const sxRequestType* findType(un16 inType)
{
	for (const sxRequestType& theType : sxServer::requestTypes())
		if (theType.itsType == inType)
			return &theType;
	return nullptr;
}

bool modificationTime(const std::string& inPath, timespec& outTime)
{
	struct stat theStat{};
	if (::stat(inPath.c_str(), &theStat) != 0)
		return false;
	outTime = theStat.st_mtim;
	return true;
}
}

sxServer::sxServer(const qv::project& inProject) : qvServer(inProject, kDefaultPort, kConnectionLimit)
{
	// Loopback only, unless -a says otherwise.
	itsListenAddress = qvIPv6(127, 0, 0, 1);
}

sxServer::~sxServer() = default;

sxServer* sxServer::getCurrentStandin()
{
	return dynamic_cast<sxServer*>(qvServer::getCurrentServer());
}

// Built at the first call and not changed afterwards, since response objects and findType hold
// references and pointers to its elements.
const std::vector<sxRequestType>& sxServer::requestTypes()
{
	static const std::vector<sxRequestType> sTypes = makeTypes();
	return sTypes;
}

std::map<un16, std::vector<std::string>> sxServer::payloadFieldNames()
{
	std::map<un16, std::vector<std::string>> theFields;
	for (const sxRequestType& theType : requestTypes())
		if (theType.itsPayloadFields)
			theFields[theType.itsType] = qvStringUtils::split(theType.itsPayloadFields, ',');
	return theFields;
}

// Both spellings lead to the same number: "Connect" and "qvNOT_Connect" each give 2.
std::map<std::string, un16> sxServer::requestTypeNames()
{
	std::map<std::string, un16> theNames;
	for (const sxRequestType& theType : requestTypes())
	{
		theNames[theType.itsName] = theType.itsType;
		theNames[theType.itsTypeName] = theType.itsType;
	}
	return theNames;
}

// ---- options and start

bool sxServer::parseMainArgs(std::vector<argument>& ioArguments)
{
	auto theRefuse = [this](const char* inTemplate, const char* inOption) {
		qvInfoLog::slog(0, qvMessage(inTemplate, 'a', inOption));
		itsExitCode = kExitFailure;
		return false;
	};
	for (size_t i = 0; i < ioArguments.size(); ++i)
	{
		argument& theArgument = ioArguments[i];
		const std::string& theText = theArgument.itsText;
		// Options not known here are left unused for the base class; what is still unused after it
		// is refused below.
		if (theArgument.itsUsed || theText.size() != 2 || theText[0] != '-')
			continue;
		std::string theValue;
		switch (theText[1])
		{
		case 'x':
			if (!getArgumentData(2, ioArguments, i, theValue))
				return theRefuse("Option \"$a\" requires an argument.", "x");
			itsFixturePath = theValue;
			break;
		case 'k':
		{
			if (!getArgumentData(2, ioArguments, i, theValue))
				return theRefuse("Option \"$a\" requires an argument.", "k");
			un32 theBits = 0;
			// The range is tested on the 32-bit number before it is narrowed: 66560 would become
			// 1024 as un16 and pass.
			if (!qvStringUtils::strToUn32(theValue.c_str(), theBits) || theBits < sxKeyFile::kMinBits ||
			    theBits > sxKeyFile::kMaxBits)
				return theRefuse("Incorrect argument for option \"$a\".", "k");
			itsKeyBits = static_cast<un16>(theBits);
			break;
		}
		case 'n':
			theArgument.itsUsed = true;
			itsEncryption = false;
			break;
		default:
			break;
		}
	}
	if (!qvServer::parseMainArgs(ioArguments))
		return false;
	for (const argument& theArgument : ioArguments)
		if (!theArgument.itsUsed)
			return theRefuse("Unknown argument option \"$a\".", theArgument.itsText.c_str());
	if (itsFixturePath.empty() && !itsStatusMode)
		return theRefuse("Option \"$a\" requires an argument.", "x");
	return true;
}

void sxServer::print_help()
{
	qvServer::print_help();
	std::cout << "usage: qvstandin -f -x <fixture.json> [-p <port>] [-a <address>] [-d <datadir>] [-k <bits>] [-n]\n"
	          << "        x <file>    The data set to answer from (JSON); re-read when it changes.\n"
	          << "        p <port>    Port to listen on (default " << kDefaultPort << ").\n"
	          << "        a <address> Address to listen on (default 127.0.0.1).\n"
	          << "        d <dir>     Data directory: key pair and request journal.\n"
	          << "        k <bits>    Size of a key pair made on the first start (1024 to 4096, default "
	          << kDefaultKeyBits << ").\n"
	          << "        n           No encryption (tests only).\n"
	          << std::endl;
}

void sxServer::preRun()
{
	qvServer::preRun();
	{
		qvStMutex theLock(itsDataMutex);
		// The time is taken before the load: a file changed while it is being read then shows a
		// different time at the next refreshFixture and is loaded again.
		if (!modificationTime(itsFixturePath, itsFixtureTime))
			throw qvException(2049, "Fixture \"$f\" cannot be read.", 'f', itsFixturePath);
		itsData = sxFixture::load(itsFixturePath, requestTypeNames(), payloadFieldNames());
	}
	const std::string theKey = sxKeyFile::loadOrMake(getDataDirectory(), itsKeyBits);
	// loadOrMake does not check what it read, so a key file with unusable text is first noticed
	// here.
	if (!setListenerKeyPair(theKey))
		throw qvException(272, "The key file \"$f\" holds no RSA private key.", 'f',
		                  qvStream::addPath(getDataDirectory(), sxKeyFile::kFileName));
	setListenerKeyForm(key_pkcs1);
	setListenerEncryption(itsEncryption);
	if (!itsEncryption)
		qvInfoLog::log(1, "Encryption is off: every connection runs in plain text.");
	if (!itsJournal.open(getDataDirectory()))
		throw qvException(1546, "Unable to open the request journal in \"$f\".", 'f', getDataDirectory());
	for (const sxRequestType& theType : requestTypes())
		itsResponseFactory[theType.itsType] = &sxServer::makeResponse;
	addWorkerThread(new sxMessagePusher(itsPushQueue), "MessagePusher");
}

// ---- the fixture

void sxServer::refreshFixture()
{
	// The caller holds itsDataMutex, as the data set and the counters are replaced here.
	timespec theTime{};
	// Any difference counts, not only a later time, so an older copy put in place is read too.
	// While the file is missing, the loaded data stays in use.
	if (!modificationTime(itsFixturePath, theTime) ||
	    (theTime.tv_sec == itsFixtureTime.tv_sec && theTime.tv_nsec == itsFixtureTime.tv_nsec))
		return;
	// Stored before the load, so a faulty file is reported once and not again at every request.
	itsFixtureTime = theTime;
	try
	{
		itsData = sxFixture::load(itsFixturePath, requestTypeNames(), payloadFieldNames());
		// The faults count from the start again: the next request of each type is call 1 of the
		// new fixture.
		itsCalls.clear();
		itsCommandCalls.clear();
		qvInfoLog::slog(3, "Fixture \"%s\" read again.", itsFixturePath.c_str());
	}
	catch (const qvException& theException)
	{
		// The data set before stays in use until the file changes again.
		qvInfoLog::slog(0, theException.message());
	}
}

// ---- connections

void sxServer::connectionSeen(qvNetObjectHandler* inHandler)
{
	sxServer* const theServer = getCurrentStandin();
	if (!theServer || !inHandler)
		return;
	{
		qvStMutex theLock(theServer->itsDataMutex);
		// Responses report their handler each time they are given one, so a connection already
		// listed keeps its serial and session.
		if (theServer->itsConnections.count(inHandler) != 0)
			return;
		theServer->itsConnections[inHandler].itsSerial = ++theServer->itsLastSerial;
	}
	inHandler->setOnDone(&sxServer::connectionEnded);
}

void sxServer::connectionEnded(qvNetObjectHandler* inHandler)
{
	if (sxServer* const theServer = getCurrentStandin())
	{
		qvStMutex theLock(theServer->itsDataMutex);
		// The table is keyed by address. An entry left behind could give a later handler at the
		// same address the old session and its log-on.
		theServer->itsConnections.erase(inHandler);
	}
}

// ---- requests

qvNetResponse* sxServer::makeResponse(un16 inType)
{
	sxServer* const theServer = getCurrentStandin();
	const sxRequestType* const theType = findType(inType);
	if (!theServer || !theType)
		return nullptr;
	sxServerSettings theSettings;
	bool theThreaded = false;
	{
		// A new request checks the fixture here, so an edited file takes effect without a restart.
		// The settings are copied because another request may replace the data set once the mutex
		// is let go.
		qvStMutex theLock(theServer->itsDataMutex);
		theServer->refreshFixture();
		theSettings = theServer->itsData.itsServer;
		theThreaded = theServer->itsData.hasDelay(inType);
	}
	if (inType == 2)
		return new sxConnectResponse(*theType, theSettings);
	if (theThreaded)
		return new sxThreadedResponse(*theType);
	return new sxPlainResponse(*theType);
}

un16 sxServer::serve(qvNetResponse& ioResponse, const sxRequestType& inType, qvNetReader& inReader,
                     qvThreadedNetResponse* inThreaded)
{
	sxServer* const theServer = getCurrentStandin();
	if (!theServer)
		return 771;
	return theServer->answer(ioResponse, inType, inReader, inThreaded);
}

// Works in two locked stretches: the first counts the call and looks for a fault, the second runs
// the handler. A fault is carried out between them without the mutex, so a delay does not hold up
// other connections. The data set and the connection's state may change meanwhile, so no pointer
// from the first stretch may be used after it.
un16 sxServer::answer(qvNetResponse& ioResponse, const sxRequestType& inType, qvNetReader& inReader,
                      qvThreadedNetResponse* inThreaded)
{
	qvNetObjectHandler* const theHandler = ioResponse.getNetObjectHandler();
	const un32 thePayloadSize = inReader.size();
	const sxRequestDetail theDetail = inType.itsInspect ? inType.itsInspect(inReader) : sxRequestDetail();
	un32 theSerial = 0;
	std::string theUser;
	sxFault theFault;
	bool theHasFault = false;
	un32 theCall = 0;
	{
		qvStMutex theLock(itsDataMutex);
		theCall = ++itsCalls[inType.itsType];
		const auto theConnection = itsConnections.find(theHandler);
		if (theConnection != itsConnections.end())
		{
			theSerial = theConnection->second.itsSerial;
			if (theConnection->second.itsLoggedOn)
				theUser = theConnection->second.itsSession.itsUserName;
		}
		// The type and the command have separate counters: if the third request of the type is the
		// first with its command name, findCommandFault gets 1 and findFault, when asked, gets 3.
		const sxFault* theFound = nullptr;
		// A fault of the XML command wins over one of every XML command.
		if (!theDetail.itsCommand.empty())
			theFound =
			    itsData.findCommandFault(theDetail.itsCommand, ++itsCommandCalls[theDetail.itsCommand], theUser);
		if (!theFound)
			theFound = itsData.findFault(inType.itsType, theCall, theUser);
		if (theFound)
		{
			// Copied, since the pointer leads into itsData, which a reload may replace after the
			// unlock.
			theFault = *theFound;
			theHasFault = true;
		}
		else if (refusedAsReadOnly(inType, theDetail, theUser))
		{
			theFault.itsCode = kReadOnlyCode;
			theFault.itsMessage = kReadOnly;
			theFault.itsParameters['u'] = theUser;
			theHasFault = true;
		}
	}

	if (theHasFault && theFault.itsKind == sxFault::fault_delay)
	{
		if (!inThreaded)
			// The fixture gained the delay after this request's response was made.
			qvInfoLog::slog(3, "%s: the delay applies from the next request on.", inType.itsName);
		else
		{
			// Waits in steps of at most 100 ms: a delay of 250 sleeps 100, 100 and 50. Unless a
			// stop comes, the request is then served as usual.
			const un32 theDelay = std::min(theFault.itsDelay, sxFault::kMaxDelay);
			for (un32 theWaited = 0; theWaited < theDelay && !inThreaded->needsToStop(); theWaited += kDelayStep)
				qvThread::sleep(std::min(kDelayStep, theDelay - theWaited), inThreaded->getAbortEvent());
			if (inThreaded->needsToStop())
				return 0;
		}
	}
	if (theHasFault && theFault.itsKind == sxFault::fault_close)
	{
		itsJournal.write(theSerial, theUser, inType.itsType, inType.itsName, thePayloadSize, -1, theDetail);
		// Closed under the handler: its next read or write fails and the connection ends, with
		// no reply for this request.
		if (theHandler && theHandler->getNetEndpoint())
			theHandler->getNetEndpoint()->close();
		return 0;
	}
	if (theHasFault && theFault.itsKind == sxFault::fault_error)
	{
		qvErrorMessage theMessage(theFault.itsCode, theFault.itsMessage.c_str());
		for (const auto& [theLetter, theValue] : theFault.itsParameters)
			theMessage.setParam(theLetter, theValue);
		ioResponse.getErrorMessage() = theMessage;
		itsJournal.write(theSerial, theUser, inType.itsType, inType.itsName, thePayloadSize, theFault.itsCode,
		                 theDetail);
		return theFault.itsCode;
	}

	un16 theResult = 0;
	sxLogOn theLogOn;
	std::string theNote;
	bool thePush = false;
	std::string thePushText;
	{
		qvStMutex theLock(itsDataMutex);
		sxConnection& theConnection = itsConnections[theHandler];
		// An entry just created by the lookup above has serial 0 and is numbered here, as
		// connectionSeen does.
		if (theConnection.itsSerial == 0)
			theConnection.itsSerial = ++itsLastSerial;
		// Filled by position, in the order sxRequest declares its members; a member added there
		// before itsType needs its place here too. The references into the data set and the
		// connection may be used only while the mutex is held.
		sxRequest theRequest{itsData,   itsConnections, theConnection, ioResponse, inReader, ioResponse.getWriter(),
		                     {},        {},             false,         {}};
		theRequest.itsType = inType.itsType;
		theRequest.itsCall = theCall;
		try
		{
			theResult = inType.itsHandler(theRequest);
		}
		catch (const std::out_of_range&)
		{
			// The payload ended before its last field.
			theResult = 772;
		}
		theLogOn = theRequest.itsLogOn;
		theNote = theRequest.itsNote;
		thePush = theRequest.itsPush;
		thePushText = std::move(theRequest.itsPushText);
		// Read again after the handler: a log-on is journaled under its new user, and after a
		// log-off the name found in the first stretch stays.
		theSerial = theConnection.itsSerial;
		if (theConnection.itsLoggedOn)
			theUser = theConnection.itsSession.itsUserName;
	}
	// Drops a partly written reply, so that an error does not go out with half an answer.
	if (theResult != 0)
		ioResponse.getWriter().clear();
	// The handler's own mutex is taken only after the data mutex was let go.
	if (theLogOn.itsWanted && theHandler)
	{
		if (theLogOn.itsHelloValue != 0)
			theHandler->setHelloValue(theLogOn.itsHelloValue);
		if (theLogOn.itsTimeoutValue != 0)
			theHandler->setTimeoutValue(theLogOn.itsTimeoutValue);
		// The name is set before the flag, because from the flag on the connection counts as
		// logged on for pushToLoggedOn, which runs on another thread.
		theHandler->setUserName(theLogOn.itsUserName);
		theHandler->setConnectionAuthenticated(true);
		if (qvInfoLog::wants(4))
			qvInfoLog::slog(4, qvMessage("Logged on \"$u\" from [$d]: keep-alive $h ms, time-out $t ms.", 'u',
			                             theLogOn.itsUserName, 'd', theHandler->getPeerAddress().dottedFormat(true),
			                             'h', std::to_string(theHandler->getHelloValue()), 't',
			                             std::to_string(theHandler->getTimeoutValue())));
	}
	// A message whose request failed is not pushed. Queuing takes only the queue's short lock; the
	// sending is left to the pusher.
	if (thePush && theResult == 0)
		itsPushQueue.add(thePushText);
	itsJournal.write(theSerial, theUser, inType.itsType, inType.itsName, thePayloadSize, theResult, theDetail, theNote);
	return theResult;
}

// Called with itsDataMutex held, as it looks the user up in the data set.
bool sxServer::refusedAsReadOnly(const sxRequestType& inType, const sxRequestDetail& inDetail,
                                 const std::string& inUser) const
{
	if (inUser.empty())
		return false;
	const sxUser* const theUser = itsData.findUser(inUser);
	if (!theUser || !theUser->itsReadOnly)
		return false;
	// One type carries the XML commands, both reading and changing, so its access entry cannot
	// tell them apart; the command name decides.
	if (inType.itsType == sxXMLCommandHandlers::kType)
		return sxXMLCommandHandlers::changes(inDetail.itsCommand);
	return inType.itsAccess == sxAccess::changes;
}

// ---- pushed messages

void sxServer::pushToLoggedOn(const std::string& inText)
{
	// The server's mutex keeps every listed connection handler alive; the pusher holds no other
	// lock while it queues on them.
	qvStMutex theLock(itsServerMutex);
	// Qualified because sxServer has a table of the same name, which hides the base class's list
	// of threads.
	for (qvThread* const theThread : qvServer::itsConnections)
	{
		auto* const theHandler = dynamic_cast<qvNetObjectHandler*>(theThread);
		if (!theHandler || !theHandler->connectionAuthenticated() || !theHandler->isConnectionActive())
			continue;
		// Each connection gets its own object, released through the callback when it is done, so
		// two handlers do not share one.
		auto* const theMessage = new sxPushedMessage(inText);
		theMessage->setOnDone(&qvNetObject::netObjectKiller);
		// Caught for each connection by itself, so one that is ending does not keep the text from
		// the rest.
		try
		{
			theMessage->execute(theHandler);
		}
		catch (const qvException& theException)
		{
			// The connection is ending; the handler has let go of the message and freed it.
			qvInfoLog::slog(5, theException.message());
		}
	}
}
