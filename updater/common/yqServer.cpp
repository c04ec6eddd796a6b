#include "common/yqServer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "common/netobjects/yqNetResponseLogin.h"
#include "common/netobjects/yqNetResponseUpdate.h"
#include "common/yqBuildSettings.h"
#include "debug/qvInfoLog.h"
#include "messages/qvException.h"
#include "netobjects/qvNetCrashDump.h"
#include "util/qvStream.h"

namespace
{
// Refuses (263) a data directory or preference file that is not of its kind, not the daemon's
// user's own (root's: the daemon refuses any other user) or that group or others may write: it
// names who may log on and the files written as root. A missing preference file is no fault.
void checkTrusted(const std::string& inPath, bool inDirectory)
{
	const char* const theWhat = inDirectory ? "data directory" : "preference file";
	struct stat theStat;
	if (::stat(inPath.c_str(), &theStat) != 0)
	{
		if (!inDirectory && errno == ENOENT)
			return;
		throw qvException(263, "Unable to use the $w \"$f\": $e", 'w', theWhat, 'f', inPath, 'e',
		                  std::strerror(errno));
	}
	if ((inDirectory ? !S_ISDIR(theStat.st_mode) : !S_ISREG(theStat.st_mode)) || theStat.st_uid != ::geteuid() ||
	    (theStat.st_mode & (S_IWGRP | S_IWOTH)) != 0)
		throw qvException(263, "Refusing the $w \"$f\": it must be root's own and no one else may write it", 'w',
		                  theWhat, 'f', inPath);
}
}

yqServer::yqServer(const qv::project& inProject, un16 inPort, un32 inConnectionLimit)
    : qvServer(inProject, inPort, inConnectionLimit)
{
	itsFullVersion += "[3.1]";
	// The log-on fingerprint and the packages must not travel in clear; an operator may allow a
	// plain peer with "RequireEncryption=0" in the preference file.
	setRequireEncryption(true);
	setLogOnTimeLimit(yqBuildSettings::logOnTimeLimit(kLogOnTimeLimit));
	// Anyone who reaches the port may connect: until a peer has logged on, its connection may
	// hold little and is closed after a few refused requests.
	setGuardBeforeLogOn(true);
}

yqServer::~yqServer() = default;

yqServer* yqServer::getCurrentUpdater()
{
	return dynamic_cast<yqServer*>(qvServer::getCurrentServer());
}

qvIPv6 yqServer::countedAddress(const qvIPv6& inPeer) const
{
	return yqBuildSettings::countedAddress(inPeer);
}

int yqServer::execute(int inArgc, char* inArgv[])
{
	return qvServer::execute(inArgc, inArgv);
}

bool yqServer::needsToStop() const
{
	return qvServer::needsToStop();
}

bool yqServer::parseMainArgs(std::vector<argument>& ioArguments)
{
	return qvServer::parseMainArgs(ioArguments);
}

void yqServer::print_help()
{
	qvServer::print_help();
	const std::string& theProgram = qvStream::getStartupFileName();
	std::cout << "usage: " << theProgram << " [-ll <level>][-p <port>][-v][-h]\n"
	          << "where:  ll <level> Sets log level. Possible levels from 0 - 5 (default 3).\n"
	          << "                   Log level 0 logs only errors, level 5 logs everything.\n"
	          << "        p <port>   Set port number to listen to (default " << kDefaultPort << ")\n"
	          << "        v          Prints out version information.\n"
	          << "        h          Prints this help screen.\n"
	          << "\n"
	          << "example: " << theProgram << " -p 9876 -ll 5\n"
	          << "\n";
	std::cout.flush();
}

int yqServer::statusHealth()
{
	return qvServer::statusHealth();
}

bool yqServer::initialize()
{
	return qvServer::initialize();
}

void yqServer::preRun()
{
	if (getUserID() != 0)
		throw qvException(263, "$n must be run as root", 'n', getName());
	// The data directory, made for root alone when it is missing, and the preference file in it
	// are taken only when no one but root may write them (checked before the preference file's
	// mode is narrowed).
	findDataDirectory();
	checkTrusted(itsDataDirectory, true);
	checkTrusted(qvStream::addPath(itsDataDirectory, kPreferenceFileName), false);
	// The map is kept in the data directory while the daemon runs; taken up before any other
	// thread of the daemon runs (the map file's reader switches a setting of the XML library).
	findPreferenceFile();
	keepMapIn(getDataDirectory());
	removeLeftInstallDirectories();
	qvServer::preRun();

	const std::pair<un16, qvNetObjectHandler::responseFactory> theTable[] = {
	    {yqNResLogin::yqNResLogin_type, &yqNResLogin::Make_yqNResLogin},
	    {yqNResConnect::yqNResConnect_type, &yqNResConnect::Make_yqNResConnect},
	    {qvNetObjectType::kCrashDump, &qvNetResCrashDump::Make_qvNetResCrashDump},
	    {yqNResUpdate::yqNResUpdate_type, &yqNResUpdate::Make_yqNResUpdate},
	    {yqNResUploadToServer::yqNResUploadToServer_type, &yqNResUploadToServer::Make_yqNResUploadToServer},
	    {yqNResUploadPackageInfo::yqNResUploadPackageInfo_type,
	     &yqNResUploadPackageInfo::Make_yqNResUploadPackageInfo},
	    {yqNResUpdateServer::yqNResUpdateServer_type, &yqNResUpdateServer::Make_yqNResUpdateServer},
	    {yqNResGetWebAppVersion::yqNResGetWebAppVersion_type, &yqNResGetWebAppVersion::Make_yqNResGetWebAppVersion},
	};
	for (const auto& [theType, theFactory] : theTable)
	{
		qvAssert(itsResponseFactory.find(theType) == itsResponseFactory.end());
		itsResponseFactory[theType] = theFactory;
	}
}

void yqServer::run()
{
	qvServer::run();
}

void yqServer::postRun()
{
	qvServer::postRun();
}

void yqServer::handleException(const std::exception& inException)
{
	qvServer::handleException(inException);
}

void yqServer::stop()
{
	qvServer::stop();
}
