/*
 * Runs a listening server from its options to its shutdown. preRun finds the data directory and
 * the preference file, applies the log settings and options found there and starts the log
 * checker; run then sets up the listener's keys and accepts connections, passing each to
 * serveAccepted, which gives it a handler or refuses it. postRun stops the workers, then the
 * connections, then deletes the listener. itsServerMutex guards the lists of workers, connections
 * and refusals, and the preference store has a mutex of its own, because the log checker reads it
 * from another thread.
 */
#include "netobjects/server/qvServer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

#include <cryptopp/filters.h>
#include <cryptopp/hex.h>
#include <cryptopp/rsa.h>

#include "debug/qvInfoLog.h"
#include "debug/qvLogThrottle.h"
#include "messages/qvException.h"
#include "net/qvNetEndpoint.h"
#include "net/qvSecureTCPEndpoint.h"
#include "qvBuildInfo.h"
#include "qvPlatform.h"
#include "threads/qvStMutex.h"
#include "threads/qvThread.h"
#include "threads/qvTimerThread.h"
#include "util/qvProperties.h"
#include "util/qvStream.h"
#include "util/qvStringUtils.h"

namespace
{
constexpr const char* kRequiresArgument = "Option \"$a\" requires an argument.";
constexpr const char* kIncorrectArgument = "Incorrect argument for option \"$a\".";
constexpr const char* kMask = "*****";

void logMessage(int inLevel, const qvMessage& inMessage)
{
	// The level is tested after the caller has built the message, which is why callers on busy
	// paths ask wants themselves first.
	if (qvInfoLog::wants(inLevel))
		qvInfoLog::slog(inLevel, inMessage);
}

char lowerChar(char inChar)
{
	// tolower is undefined for negative values, and a plain char above 127 may be negative, hence
	// the cast to unsigned char.
	return static_cast<char>(std::tolower(static_cast<unsigned char>(inChar)));
}

std::string lowerText(const std::string& inText)
{
	std::string theText = inText;
	for (char& theChar : theText)
		theChar = lowerChar(theChar);
	return theText;
}

// Creates a directory with mode 0755 unless it exists; throws 1546 when that fails.
bool decodeHex(const std::string& inText, std::string& outBytes)
{
	// Crypto++'s HexDecoder skips characters that are not hexadecimal digits instead of failing,
	// so the text is checked beforehand: "301f" gives the bytes 0x30 0x1F, while "301" (odd
	// length), "3g" and an empty text return false and leave outBytes as it was.
	if (inText.empty() || inText.size() % 2 != 0)
		return false;
	for (const char theChar : inText)
		if (!std::isxdigit(static_cast<unsigned char>(theChar)))
			return false;
	outBytes.clear();
	// The source pumps the whole text through in its constructor and owns the filters made with
	// new. The sink appends to outBytes, so it had to be cleared first.
	CryptoPP::StringSource theSource(inText, true, new CryptoPP::HexDecoder(new CryptoPP::StringSink(outBytes)));
	return true;
}

std::string encodeHex(const std::string& inBytes)
{
	std::string theText;
	CryptoPP::StringSource theSource(inBytes, true, new CryptoPP::HexEncoder(new CryptoPP::StringSink(theText), true));
	return theText;
}

void makeDirectory(const std::string& inPath, mode_t inMode)
{
	if (qvStream::dirExist(inPath))
		return;
	// mkdir makes one level only, so the parent must exist. When it fails, the directory is looked
	// for again: another process may have made it since the first look, and that counts as
	// success.
	if (::mkdir(inPath.c_str(), inMode) != 0 && !qvStream::dirExist(inPath))
		throw qvException(1546, "Error creating directory \"$f\".", 'f', inPath);
}
}

qvServer::qvServer(const qv::project& inProject, un16 inPort, un32 inConnectionLimit)
    : qvDaemon(inProject), itsDefaultConnectionLimit(inConnectionLimit), itsPort(inPort)
{
}

qvServer::~qvServer()
{
	// Normally gone after postRun already.
	cleanupAllWorkerThreads();
	closeAllConnections();
	delete itsListener;
	itsListener = nullptr;
}

qvServer* qvServer::getCurrentServer()
{
	return dynamic_cast<qvServer*>(qvProcess::getCurrentInstance());
}

// ---- options

bool qvServer::parseMainArgs(std::vector<argument>& ioArguments)
{
	// Ends the parse at the first bad option and marks the process as failed.
	// parsePreferenceArguments puts the exit code back afterwards, so this outcome counts for the
	// command line only.
	auto theRefuse = [this](const char* inTemplate, char inOption) {
		logMessage(0, qvMessage(inTemplate, 'a', std::string(1, inOption)));
		itsExitCode = kExitFailure;
		return false;
	};
	for (size_t i = 0; i < ioArguments.size(); ++i)
	{
		argument& theArgument = ioArguments[i];
		const std::string& theText = theArgument.itsText;
		if (theArgument.itsUsed || theText.size() < 2 || theText[0] != '-')
			continue;
		// Only the second character picks the option, in either case. The length test below tells
		// the log level from a directory: "-dl" and "-dl5" are passed over, while "-dlib" has five
		// characters and is read as the data directory option.
		const char theOption = lowerChar(theText[1]);
		// -dl with its level belongs to the shared options.
		if (theOption == 'd' && theText.size() >= 3 && theText.size() <= 4 && lowerChar(theText[2]) == 'l')
			continue;
		std::string theValue;
		switch (theOption)
		{
		case '4':
			theArgument.itsUsed = true;
			// 2 means IPv4 only and 10 means IPv6 only, as run reports them; 0, the initial value,
			// means neither was chosen. With both options given, the later one wins.
			itsAddressFamily = 2;
			break;
		case '6':
			theArgument.itsUsed = true;
			itsAddressFamily = 10;
			break;
		case 'a':
		{
			if (!getArgumentData(2, ioArguments, i, theValue))
				return theRefuse(kRequiresArgument, theOption);
			qvIPv6 theAddress;
			if (!theAddress.set(theValue) || !theAddress.isLegal())
				return theRefuse(kIncorrectArgument, theOption);
			itsListenAddress = theAddress;
			break;
		}
		case 'p':
		{
			if (!getArgumentData(2, ioArguments, i, theValue))
				return theRefuse(kRequiresArgument, theOption);
			un32 thePort = 0;
			// The number is checked while it still has 32 bits: cast first, 70000 would turn into
			// port 4464.
			if (!qvStringUtils::strToUn32(theValue.c_str(), thePort) || thePort < 1 || thePort > 65535)
				return theRefuse(kIncorrectArgument, theOption);
			itsPort = static_cast<un16>(thePort);
			break;
		}
		case 'd':
			if (!getArgumentData(2, ioArguments, i, theValue))
				return theRefuse(kRequiresArgument, theOption);
			itsDataDirectory = theValue;
			break;
		default:
			break;
		}
	}
	return qvProcess::parseMainArgs(ioArguments);
}

// ---- preferences

void qvServer::findDataDirectory()
{
	// A relative directory (-d) is taken from where the server started, whatever folder it is in
	// later.
	if (!itsDataDirectory.empty())
		itsDataDirectory = qvStream::absPath(itsDataDirectory);
	else if (itsShortName.empty())
		itsDataDirectory = getAppDataDirectory();
	else
	{
		const std::string theBase = getAppDataDirectory();
		// The common directory has to exist before the server's own can be made inside it. It is
		// open to other users for reading and passing through, whereas the server's own directory
		// is made with mode 0700.
		makeDirectory(theBase, 0755);
		itsDataDirectory = qvStream::addPath(theBase, itsShortName);
	}
	makeDirectory(itsDataDirectory, 0700);
}

void qvServer::findPreferenceFile()
{
	findDataDirectory();
	itsPreferences.setFileName(qvStream::addPath(itsDataDirectory, kPreferenceFileName));
	// It holds the fingerprint that admits a peer, and other secrets.
	itsPreferences.setPrivate(true);
}

bool qvServer::isSecretKey(const std::string& inKey)
{
	// The words are looked for anywhere in the key and without regard to case, so "DbPassword" is
	// masked, and so is "KeyboardLayout", because it contains "key".
	const std::string theKey = lowerText(inKey);
	for (const char* theWord : {"password", "passwd", "secret", "key", "fingerprint"})
		if (theKey.find(theWord) != std::string::npos)
			return true;
	return false;
}

std::string qvServer::maskedPreferences(const qvProperties& inProperties)
{
	// The masks go into a copy, since the server still needs the real values. The keys are
	// collected before the loop, so that putString does not change the properties while they are
	// being walked.
	qvProperties theCopy(inProperties);
	std::vector<std::string> theKeys;
	theCopy.keys(theKeys);
	for (const std::string& theKey : theKeys)
		if (isSecretKey(theKey))
			theCopy.putString(theKey, kMask);
	std::string theText;
	theCopy.write(theText, true);
	return theText;
}

un32 qvServer::getMaxCurrentConnections()
{
	// The lock spans both the read and the lookup, because the log checker's thread reads into the
	// same properties. The other preference getters follow the same pattern, each with its own
	// fallback for a file that cannot be read.
	qvStMutex theLock(itsPreferences.itsMutex);
	if (!itsPreferences.readPreferences())
		return itsDefaultConnectionLimit;
	return itsPreferences.itsProperties.getUn32Def("MaxCurrentConnections", itsDefaultConnectionLimit, 1, 0xFFFFFFFF);
}

bool qvServer::requiresEncryption()
{
	qvStMutex theLock(itsPreferences.itsMutex);
	if (!itsPreferences.readPreferences())
		return itsRequireEncryption;
	return itsPreferences.itsProperties.getBoolDef("RequireEncryption", itsRequireEncryption);
}

un32 qvServer::getCrashDumpLevel()
{
	qvStMutex theLock(itsPreferences.itsMutex);
	if (!itsPreferences.readPreferences())
		return 0;
	return itsPreferences.itsProperties.getUn32Def("CrashDumpLevel", 0, 0, 0xFFFFFFFF);
}

bool qvServer::isCrashDumpEnabled()
{
	qvStMutex theLock(itsPreferences.itsMutex);
	if (!itsPreferences.readPreferences())
		return true;
	return itsPreferences.itsProperties.getBoolDef("CrashDumpEnabled", true);
}

std::string qvServer::getCrashDumpDirectory()
{
	// The fallback is the data directory, so it is of use only after findDataDirectory has run;
	// before that it may be empty or still relative.
	qvStMutex theLock(itsPreferences.itsMutex);
	if (!itsPreferences.readPreferences())
		return itsDataDirectory;
	return itsPreferences.itsProperties.getStringDef("CrashDumpDirectory", itsDataDirectory);
}

std::string qvServer::getCAFilename()
{
	qvStMutex theLock(itsPreferences.itsMutex);
	if (!itsPreferences.readPreferences())
		return std::string();
	return itsPreferences.itsProperties.getStringDef("CAFile", std::string());
}

bool qvServer::isUpdatable()
{
	// This is static and so works on the running server's store. A preference file that cannot be
	// read counts as permission to update, just like one without the entry.
	qvServer* const theServer = getCurrentServer();
	if (!theServer || theServer->isForeground())
		return false;
	qvStMutex theLock(theServer->itsPreferences.itsMutex);
	if (!theServer->itsPreferences.readPreferences())
		return true;
	return theServer->itsPreferences.itsProperties.getBoolDef("Updatable", true);
}

// ---- the listener's handshake

bool qvServer::publicKeyText(const std::string& inKey, publicKeyForm inForm, std::string& outText)
{
	std::string theDer;
	if (!decodeHex(inKey, theDer))
		return false;
	CryptoPP::RSA::PublicKey thePublic;
	try
	{
		// The private form is tried first. The two cannot be confused: a PKCS#8 key starts with a
		// version number inside its outer sequence, a SubjectPublicKeyInfo with another sequence,
		// so a public key fails here and falls through to the second attempt.
		CryptoPP::RSA::PrivateKey thePrivate;
		CryptoPP::StringSource theSource(theDer, true);
		thePrivate.BERDecode(theSource);
		thePublic = CryptoPP::RSA::PublicKey(thePrivate);
	}
	catch (const CryptoPP::Exception&)
	{
		try
		{
			// A fresh source is needed, since the failed attempt has already consumed part of the
			// first one.
			CryptoPP::StringSource theSource(theDer, true);
			thePublic.BERDecode(theSource);
		}
		catch (const CryptoPP::Exception&)
		{
			return false;
		}
	}
	std::string theOut;
	CryptoPP::StringSink theSink(theOut);
	if (inForm == key_pkcs1)
		thePublic.DEREncodePublicKey(theSink);
	else
		thePublic.DEREncode(theSink);
	// Written last, when inKey is no longer needed: run passes the same string as input and
	// output. On failure outText keeps its old value.
	outText = encodeHex(theOut);
	return true;
}

bool qvServer::setListenerKeyPair(const std::string& inPrivateKey)
{
	std::string theDer;
	if (!decodeHex(inPrivateKey, theDer))
		return false;
	// The key is decoded only to prove that it is one. What is kept is the text as given, from
	// which run derives the public half; a refused text leaves an earlier key in place.
	try
	{
		CryptoPP::RSA::PrivateKey thePrivate;
		CryptoPP::StringSource theSource(theDer, true);
		thePrivate.BERDecode(theSource);
	}
	catch (const CryptoPP::Exception&)
	{
		return false;
	}
	itsPrivateKey = inPrivateKey;
	return true;
}

// ---- log settings

void qvServer::checkLogHandling()
{
	if (qvServer* const theServer = getCurrentServer())
		theServer->_checkLogHandling();
}

void qvServer::_checkLogHandling()
{
	qvStMutex theCheckLock(itsLogCheckMutex);
	bool theHasLevel = false;
	bool theHasFile = false;
	bool theHasDestination = false;
	un32 theLevel = 0;
	un32 theDestination = 0;
	std::string theFile;
	{
		// The store is locked only while the values are copied out; the log itself is changed
		// after the lock is gone.
		qvStMutex theLock(itsPreferences.itsMutex);
		if (!itsPreferences.fileExist() || !itsPreferences.readPreferences())
			return;
		const qvProperties& theProperties = itsPreferences.itsProperties;
		// A value out of range is treated like a missing one: LogLevel 9 leaves the current level
		// alone.
		theHasLevel = theProperties.getUn32("LogLevel", theLevel) && theLevel <= 7;
		theHasFile = theProperties.getString("LogFileName", theFile);
		theHasDestination = theProperties.getUn32("LogDestination", theDestination) && theDestination <= 3;
	}
	// The comparison is with the level last taken from the file, not with the one in force. If the
	// file says 3 and something else later sets the log to 5, the next check finds 3 equal to 3
	// and leaves the 5 standing until the file names another level.
	if (theHasLevel && theLevel != itsLogLevel)
	{
		itsLogLevel = theLevel;
		qvInfoLog::itsCurrentLogLevel.store(static_cast<int>(theLevel));
	}
	if (theHasFile && qvStringUtils::stringCompare(theFile.c_str(), itsLogFileName.c_str(), false) != 0)
	{
		itsLogFileName = theFile;
		qvInfoLog::setLogFileName(theFile);
	}
	if (theHasDestination && theDestination != itsLogDestination)
	{
		itsLogDestination = theDestination;
		qvInfoLog::setDestination(static_cast<qvInfoLog::destination>(theDestination));
	}
}

// ---- worker threads

void qvServer::addWorkerThread(qvThread* inThread, const std::string& inName)
{
	{
		qvStMutex theLock(itsServerMutex);
		// The list owns its threads, so a thread entered twice would be deleted twice.
		qvAssert(std::find(itsWorkerThreads.begin(), itsWorkerThreads.end(), inThread) == itsWorkerThreads.end());
		itsWorkerThreads.push_back(inThread);
		inThread->setName(inName);
	}
	if (qvInfoLog::wants(5))
		qvInfoLog::slog(5, "Starting %s", inName.c_str());
	// Started after it was entered in the list and with the mutex free: should the start throw,
	// cleanupAllWorkerThreads still finds the thread and deletes it.
	inThread->start();
	if (qvInfoLog::wants(5))
		qvInfoLog::slog(5, "%s started", inName.c_str());
}

void qvServer::cleanupAllWorkerThreads()
{
	std::vector<qvThread*> theThreads;
	{
		qvStMutex theLock(itsServerMutex);
		// The list is emptied under the lock but the threads are joined without it, so a worker
		// that needs the server's mutex on its way out can still finish. A second call finds
		// nothing to do. The workers go in the reverse order of their start.
		theThreads.swap(itsWorkerThreads);
	}
	for (auto theIt = theThreads.rbegin(); theIt != theThreads.rend(); ++theIt)
	{
		// Also a worker that stopped by itself: it is joined before it goes.
		(*theIt)->stopAndWait(qvThread::stopReason_none);
		delete *theIt;
	}
}

// ---- life cycle

void qvServer::logBanner()
{
	if (!qvInfoLog::wants(5))
		return;
	qvInfoLog::slog(5, "Starting %s, version %s", itsName.c_str(), itsFullVersion.c_str());
	qvInfoLog::slog(5, "Build date: %s", qv::build_info::getDate().c_str());
	qvInfoLog::slog(5, "Platform: %s", qvGetCurrentPlatformDescription().c_str());
	qvInfoLog::slog(5, "Data path: \"%s\"", itsDataDirectory.c_str());
	qvInfoLog::slog(5, "Preference file: \"%s\"", itsPreferences.getFileName().c_str());
	// Held until the masked text has been built, since the log checker or another reader could
	// otherwise change the properties in the middle of it.
	qvStMutex theLock(itsPreferences.itsMutex);
	if (!itsPreferences.fileExist())
		qvInfoLog::log(5, "Preference file does not exist");
	else if (!itsPreferences.readPreferences())
		qvInfoLog::log(5, "Preference file unable to read content");
	else
		qvInfoLog::slog(5, "Preference file content: \n%s", maskedPreferences(itsPreferences.itsProperties).c_str());
}

void qvServer::parsePreferenceArguments()
{
	std::string theText;
	{
		// The lock ends with this block, before the words are parsed. Only the copied text is used
		// from there on.
		qvStMutex theLock(itsPreferences.itsMutex);
		if (!itsPreferences.readPreferences() || !itsPreferences.itsProperties.getString("Arguments", theText))
			return;
	}
	// The words go through the same parser as the command line, and later than it, so an option
	// here replaces an earlier choice: "-6" in the file overrides a "-4" given at the start. run
	// has not yet opened the port at this point, so the port, address and family still take
	// effect.
	std::vector<argument> theArguments;
	for (const std::string& theWord : qvStringUtils::split(theText))
		if (!theWord.empty())
			theArguments.emplace_back(theWord);
	if (theArguments.empty())
		return;
	// A bad value is reported by the parser; it does not change how the server ends.
	const int theExitCode = itsExitCode;
	parseMainArgs(theArguments);
	itsExitCode = theExitCode;
	for (const argument& theArgument : theArguments)
		if (!theArgument.itsUsed)
			logMessage(0, qvMessage("Unknown argument option \"$a\" found in preference file.", 'a',
			                        theArgument.itsText));
}

void qvServer::preRun()
{
	findPreferenceFile();
	// The settings in force are noted before the first check, so that _checkLogHandling acts only
	// on real differences. The check comes before the banner, which therefore already goes to the
	// log the preferences ask for.
	itsLogLevel = static_cast<un32>(qvInfoLog::itsCurrentLogLevel.load());
	itsLogDestination = static_cast<un32>(qvInfoLog::getDestination());
	itsLogFileName = qvInfoLog::getLogFileName();
	_checkLogHandling();
	logBanner();
	parsePreferenceArguments();
	addWorkerThread(new qvTimerThread(&qvServer::checkLogHandling, itsLogCheckInterval), "LogCheckerThread");
}

void qvServer::run()
{
	if (qvInfoLog::wants(4))
		logMessage(4, qvMessage("Starting listening on port [$p].", 'p', std::to_string(itsPort)));
	// The endpoint is held by the member rather than by this function, so postRun or the
	// destructor deletes it even when one of the throws below leaves run early. It is given the
	// stop event so that waiting on it can end with the process.
	itsListener = new qvSecureTCPEndpoint(getStopEvent(), kNoTimeout, itsCompress);
	itsListener->setFamily(itsAddressFamily);
	itsListener->setEncrypt(itsEncrypt);
	un16 theStatus = qvNetStatus::kOK;
	// A configured private key is used with the public key derived from it; without one, a fresh
	// pair is made for this run.
	if (!itsPrivateKey.empty())
	{
		itsListener->itsCryptor.itsPrivateKey = itsPrivateKey;
		if (!publicKeyText(itsPrivateKey, key_subjectPublicKeyInfo, itsListener->itsCryptor.itsPublicKey))
			theStatus = qvNetStatus::kCryptoFailed;
	}
	else if (!itsListener->itsCryptor.generateKeys(qvSecureTCPEndpoint::kKeyBits))
		theStatus = qvNetStatus::kCryptoFailed;
	// At this point the public key is in its SubjectPublicKeyInfo form, so only the other form
	// needs a conversion, done in place.
	if (theStatus == qvNetStatus::kOK && itsKeyForm != key_subjectPublicKeyInfo &&
	    !publicKeyText(itsListener->itsCryptor.itsPublicKey, itsKeyForm, itsListener->itsCryptor.itsPublicKey))
		theStatus = qvNetStatus::kCryptoFailed;
	if (theStatus == qvNetStatus::kOK)
		theStatus = itsListener->startListen(itsPort, itsListenAddress);
	if (theStatus == qvNetStatus::kCryptoFailed)
		throw qvException(272, "Unable to initialize crypting library. Random device not readable.");
	if (theStatus != qvNetStatus::kOK)
		throw qvException(515, "Unable to create endpoint. Port might be in use.");
	logMessage(1, qvMessage("Listening started on port [$p].", 'p', std::to_string(itsPort)));
	// postRun reports the end of listening only when this was set, so a start that failed logs no
	// such line.
	itsListening = true;
	if (qvInfoLog::wants(5))
	{
		if (itsAddressFamily == 2)
			qvInfoLog::log(5, "Endpoint is listening to IPv4 only.");
		else if (itsAddressFamily == 10)
			qvInfoLog::log(5, "Endpoint is listening to IPv6 only.");
		else
			qvInfoLog::log(5, "Endpoint is not listening to any specific IP stack, presumably listening to both IPv4 "
			                  "and IPv6");
	}

	qvThread* const theMain = qvThread::getMainThread();
	// Out of descriptors or memory, an accept fails at once for as long as the shortage lasts and
	// the connection stays pending; an accepted connection may not get what its handler needs (its
	// control pipe, its thread) and is closed. Either way the loop waits before it tries again,
	// longer each time up to kAcceptBackoffLongest, and says so once per such wait at most once a
	// second.
	un32 theBackoff = 0;
	qvLogThrottle theShortageLines(kAcceptBackoffLongest);
	auto theShortage = [&](const char* inWhat, const std::string& inReason) {
		// The waits run 10, 20, 40 and so on to 640 ms; the next doubling would give 1280 and is
		// cut to 1000, where it stays until a connection is served. The throttle limits only the
		// log line, not the wait.
		theBackoff = theBackoff == 0 ? kAcceptBackoffFirst : std::min(theBackoff * 2, kAcceptBackoffLongest);
		un32 theShortFailures = 0;
		if (theShortageLines.occurred(theShortFailures))
			qvInfoLog::slog(1, "Unable to %s (%s, %u time(s) since the last report); trying again in %u ms.", inWhat,
			                inReason.c_str(), theShortFailures, theBackoff);
		qvThread::sleep(theBackoff, getStopEvent());
	};
	while (!needsToStop())
	{
		// The encrypted layer is set up later, on the connection's own thread: a peer that
		// connects and sends nothing must not keep others from being accepted.
		qvNetEndpoint* const theAccepted = itsListener->qvTCPEndpoint::accept();
		// A failed accept and an endpoint of another kind both end up null here; the delete below
		// covers the second and does nothing for the first.
		qvSecureTCPEndpoint* const theEndpoint = dynamic_cast<qvSecureTCPEndpoint*>(theAccepted);
		if (!theEndpoint)
		{
			delete theAccepted;
			// An accept that ended because the server is stopping is no error and is not reported.
			if (needsToStop())
				break;
			const int theError = itsListener->getLastError();
			if (!qvIPEndpoint::isResourceShortage(theError))
			{
				qvInfoLog::log(1, "Unexpected error while accepting endpoint. Unable to establish a connection.");
				continue;
			}
			theShortage("accept a connection", qvIPEndpoint::getErrorString(theError));
			continue;
		}
		try
		{
			serveAccepted(theEndpoint, theMain);
			// Reset only when serveAccepted returns normally. An accept that succeeds but is
			// followed by a failed setup therefore keeps lengthening the wait.
			theBackoff = 0;
		}
		catch (const std::exception& theException)
		{
			// Whatever the connection could not get (its control pipe, its thread, memory), it is
			// closed already; the report names the failure.
			std::string theReason = theException.what();
			// An exception without a text is reported by its code, or as error 0 when it is not a
			// qvException.
			if (theReason.empty())
			{
				const qvException* const theOwn = dynamic_cast<const qvException*>(&theException);
				theReason = "error " + std::to_string(theOwn ? theOwn->code() : 0);
			}
			theShortage("set up an accepted connection", theReason);
		}
	}
}

void qvServer::serveAccepted(qvSecureTCPEndpoint* inEndpoint, qvThread* inParent)
{
	// The endpoint is this function's until a handler holds it.
	std::unique_ptr<qvSecureTCPEndpoint> theEndpoint(inEndpoint);
	// Each connection uses the listener's key pair; no new one is generated for it.
	theEndpoint->itsCryptor.itsPrivateKey = itsListener->itsCryptor.itsPrivateKey;
	theEndpoint->itsCryptor.itsPublicKey = itsListener->itsCryptor.itsPublicKey;
	// The preference is looked up for each connection, so a change applies from the next
	// connection on without a restart.
	theEndpoint->setRequireEncryption(requiresEncryption());
	_checkLogHandling();
	const std::string thePeer = theEndpoint->getRemoteHost().dottedFormat(true);
	// Finished connections are removed before the count, or they would still take up places under
	// the limit.
	removeStoppedThreads();
	const size_t theOpen = currentConnections();
	if (qvInfoLog::wants(4))
		logMessage(4, qvMessage("Connection request from [$d]. Currently $i connection(s) open.", 'd', thePeer, 'i',
		                        std::to_string(theOpen)));
	const bool theAccept = makeRoom(theEndpoint->getRemoteHost(), getMaxCurrentConnections());
	if (!theAccept)
		logMessage(0, qvMessage("Connection request from [$d] rejected.", 'd', thePeer));
	// Too many refusals under way: this one is closed without an answer.
	if (!theAccept && itsRefusing.size() >= kMaxRefusing)
		return;
	// Its control pipe is made here: out of descriptors the constructor throws 260.
	std::unique_ptr<qvNetObjectHandler> theHandler(
	    new qvNetObjectHandler(inParent, theEndpoint.get(), itsCompress, qvNetObjectHandler::kDefaultMaxDataSize,
	                           qvNetObjectHandler::handshake_server));
	// From here the handler owns the endpoint. Had its constructor thrown, the unique_ptr would
	// still hold the endpoint and close it.
	theEndpoint.release();
	theHandler->setPacketPayloadLimit(kMaxPacketPayload);
	if (theAccept)
	{
		if (qvInfoLog::wants(4))
			logMessage(4, qvMessage("Starting net handler for [$d].", 'd', thePeer));
		theHandler->setResponseFactory(itsResponseFactory);
		theHandler->setLogOnTimeLimit(itsLogOnTimeLimit);
		theHandler->setGuardBeforeLogOn(itsGuardBeforeLogOn);
		// Taking over the block flag and entering the list happen under one lock. A concurrent
		// setBlockIncomingNetObjects thus either finds the handler in the list or has already set
		// the flag read here.
		qvStMutex theLock(itsServerMutex);
		theHandler->setBlockIncomingNetObjects(itsBlockIncoming);
		itsConnections.push_back(theHandler.get());
	}
	else
	{
		// A refused peer also gets a handler, which delivers the error code. It goes into the
		// separate list, so it does not count against the connection limit.
		theHandler->setRejectCode(1030);
		qvStMutex theLock(itsServerMutex);
		itsRefusing.push_back(theHandler.get());
	}
	try
	{
		theHandler->start();
	}
	catch (const std::exception&)
	{
		// No thread for this connection: it leaves the lists and is closed by the caller.
		qvStMutex theLock(itsServerMutex);
		// The handler is in just one of the two lists, and the other erase does nothing. Both
		// entries must be gone before the rethrow, because the unique_ptr then deletes the handler
		// and a list would keep a dangling pointer.
		itsConnections.erase(std::remove(itsConnections.begin(), itsConnections.end(), theHandler.get()),
		                     itsConnections.end());
		itsRefusing.erase(std::remove(itsRefusing.begin(), itsRefusing.end(), theHandler.get()), itsRefusing.end());
		throw;
	}
	// The handler is running, and the list it was entered in is now its owner.
	theHandler.release();
}

void qvServer::postRun()
{
	// The workers end first, so that the log checker no longer runs while the connections and the
	// listener are taken down.
	cleanupAllWorkerThreads();
	if (itsListening)
		logMessage(1, qvMessage("Listening stopped on port [$p].", 'p', std::to_string(itsPort)));
	closeAllConnections();
	delete itsListener;
	itsListener = nullptr;
	itsListening = false;
}

// ---- connections

void qvServer::addConnection(qvThread* inThread)
{
	qvStMutex theLock(itsServerMutex);
	// The list takes ownership: the thread is later joined and deleted by the server unless
	// discardConnection takes it out.
	itsConnections.push_back(inThread);
}

bool qvServer::discardConnection(qvThread* inThread)
{
	qvStMutex theLock(itsServerMutex);
	const auto theIt = std::find(itsConnections.begin(), itsConnections.end(), inThread);
	if (theIt == itsConnections.end())
		return false;
	// The thread is neither stopped nor deleted; ownership goes back to the caller. False means it
	// was not in the list and nothing changed.
	itsConnections.erase(theIt);
	return true;
}

size_t qvServer::currentConnections()
{
	qvStMutex theLock(itsServerMutex);
	return itsConnections.size();
}

void qvServer::removeStoppedThreads()
{
	qvStMutex theLock(itsServerMutex);
	for (auto* theList : {&itsConnections, &itsRefusing})
		for (auto theIt = theList->begin(); theIt != theList->end();)
		{
			if ((*theIt)->getState() == qvThread::stopped)
			{
				// The thread has ended its body but may still be leaving the object: joined
				// first (quick, and it no longer needs the server's mutex).
				(*theIt)->stopAndWait(qvThread::stopReason_none);
				delete *theIt;
				theIt = theList->erase(theIt);
			}
			else
				++theIt;
		}
}

size_t qvServer::givingWay(const std::vector<qvIPv6>& inWaiting, const qvIPv6& inPeer, bool inAtLimit)
{
	// The places of the connections by peer network, oldest first.
	std::map<qvIPv6, std::vector<size_t>> theNetworks;
	// Places are added in ascending order, so the front of each group is its oldest connection.
	for (size_t i = 0; i < inWaiting.size(); ++i)
		theNetworks[qvIPv6::getPeerNetwork(inWaiting[i])].push_back(i);
	// With waiting networks A, B, B, A and a newcomer from C at the limit, A holds places 0 and 3
	// and B holds 1 and 2. The counts are equal and A's front is older, so place 0 gives way.
	// Below the limit the answer would be kNobody. A newcomer whose own network already has four
	// waiting displaces its oldest even below the limit.
	const std::vector<size_t>* theGiving = nullptr;
	const auto theOwn = theNetworks.find(qvIPv6::getPeerNetwork(inPeer));
	if (theOwn != theNetworks.end() && theOwn->second.size() >= kMaxWaitingPerNetwork)
		theGiving = &theOwn->second;
	else if (inAtLimit)
		for (const auto& [theNetwork, thePlaces] : theNetworks)
			if (!theGiving || thePlaces.size() > theGiving->size() ||
			    (thePlaces.size() == theGiving->size() && thePlaces.front() < theGiving->front()))
				theGiving = &thePlaces;
	return theGiving ? theGiving->front() : kNobody;
}

bool qvServer::makeRoom(const qvIPv6& inPeer, size_t inLimit)
{
	qvStMutex theLock(itsServerMutex);
	// The connections that have not logged on, oldest first: their peers and their places.
	std::vector<qvIPv6> theWaiting;
	// Translates a position in theWaiting back to one in itsConnections. If connection 0 has
	// logged on and 1 and 2 have not, this holds 1 and 2, and an answer of 1 from givingWay means
	// itsConnections[2].
	std::vector<size_t> thePlaces;
	for (size_t i = 0; i < itsConnections.size(); ++i)
	{
		// A thread that is not a qvNetObjectHandler is never chosen to give way, though it still
		// counts towards the limit.
		qvNetObjectHandler* const theHandler = dynamic_cast<qvNetObjectHandler*>(itsConnections[i]);
		if (theHandler && !theHandler->connectionAuthenticated())
		{
			theWaiting.push_back(countedAddress(theHandler->getPeerAddress()));
			thePlaces.push_back(i);
		}
	}
	const size_t theGiving = givingWay(theWaiting, countedAddress(inPeer), itsConnections.size() >= inLimit);
	if (theGiving != kNobody)
	{
		const auto theIt = itsConnections.begin() + static_cast<std::ptrdiff_t>(thePlaces[theGiving]);
		qvNetObjectHandler* const theClosed = dynamic_cast<qvNetObjectHandler*>(*theIt);
		qvNetObjectHandler::logBeforeLogOn(qvNetObjectHandler::line_placeTaken, 2,
		                                   "Closing a connection of [" +
		                                       theClosed->getPeerAddress().dottedFormat(true) +
		                                       "] that has not logged on: its place is taken.",
		                                   theClosed->getPeerAddress());
		itsConnections.erase(theIt);
		// Its thread waits for the peer only until it is told to stop.
		theClosed->stopAndWait(qvThread::stopReason_none);
		delete theClosed;
	}
	// Counted again after the removal: at a limit of 10 with 10 open, closing one leaves 9 and the
	// newcomer fits. If all 10 have logged on, nothing was closed and the answer is false.
	return itsConnections.size() < inLimit;
}

void qvServer::closeAllConnections()
{
	// The mutex stays held while each thread is joined, so a connection's thread must not wait for
	// this mutex on its way out, or neither side could go on. The lists are cleared at the end,
	// which makes a second call harmless.
	qvStMutex theLock(itsServerMutex);
	for (auto* theList : {&itsConnections, &itsRefusing})
	{
		for (qvThread* const theThread : *theList)
		{
			theThread->stopAndWait(qvThread::stopReason_none);
			delete theThread;
		}
		theList->clear();
	}
}

void qvServer::setBlockIncomingNetObjects(bool inBlock)
{
	qvStMutex theLock(itsServerMutex);
	// Kept for connections still to come, which serveAccepted sets up with it; the loop brings the
	// existing ones into line. Handlers that are refusing a peer are left out.
	itsBlockIncoming = inBlock;
	for (qvThread* const theThread : itsConnections)
	{
		qvNetObjectHandler* const theHandler = dynamic_cast<qvNetObjectHandler*>(theThread);
		if (!theHandler)
		{
			qvAssert(false);
			continue;
		}
		theHandler->setBlockIncomingNetObjects(inBlock);
	}
}
