// The stand-in central server qvstandin as a child process, for every test that needs a central
// server: started in the foreground on 127.0.0.1 and a free port with a fixture, a private data
// directory and the run's test key pair, stopped with SIGTERM, all within bounds. When the test
// failed, the destructor prints the stand-in's log and its request journal.
//
//   qvtest::StandinProcess theStandin(QV_STANDIN_BINARY, qvtest::StandinOptions("fixture.json").plain());
//   ASSERT_TRUE(theStandin.start());
//   qvtest::HandlerPtr theConnection(theStandin.connect(theInfo));
//
// A test program gets QV_STANDIN_BINARY from its directory's tests.cmake.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "netobjects/qvConnectionInfo.h"
#include "netobjects/qvNetObjectHandler.h"
#include "qvTypes.h"
#include "support/qvTempDirectory.h"

namespace qvtest
{
struct StandinOptions
{
	explicit StandinOptions(std::string inFixture) : itsFixture(std::move(inFixture)) {}
	StandinOptions& plain(bool inPlain = true)
	{
		itsPlain = inPlain;
		return *this;
	}
	StandinOptions& keyBits(un16 inBits)
	{
		itsKeyBits = inBits;
		return *this;
	}
	StandinOptions& makeKey(bool inMake = true)
	{
		itsMakeKey = inMake;
		return *this;
	}
	StandinOptions& dataDirectory(const std::string& inDirectory)
	{
		itsDataDirectory = inDirectory;
		return *this;
	}
	StandinOptions& port(un16 inPort)
	{
		itsPort = inPort;
		return *this;
	}
	StandinOptions& arguments(std::vector<std::string> inArguments)
	{
		itsExtraArguments = std::move(inArguments);
		return *this;
	}

	// The fixture file (-x); required.
	std::string itsFixture;
	// -n: no encryption.
	bool itsPlain = false;
	// -k: the size of a key pair the stand-in makes. 0 gives no -k, and the run's 2048-bit test
	// key pair is copied in; otherwise the run's test key pair of that size is copied in, unless
	// itsMakeKey.
	un16 itsKeyBits = 0;
	// No key pair copied in: the stand-in makes its own.
	bool itsMakeKey = false;
	// -d: a data directory of the test's (kept after the stand-in ends); empty: a private one.
	std::string itsDataDirectory;
	// A port of the test's (a restart on the port of an earlier stand-in); 0: a free one.
	un16 itsPort = 0;
	// Further arguments, after the others.
	std::vector<std::string> itsExtraArguments;
};

class StandinProcess
{
public:
	static constexpr int kReadyTimeout = 10000;
	// How often a restart on the same port is tried while the port is taken, and the stand-in's
	// line that says so.
	static constexpr int kRestartTries = 25;
	static constexpr const char* kPortInUse = "Unable to create endpoint. Port might be in use.";
	static constexpr int kStopTimeout = 5000;
	static constexpr int kPortTries = 5;
	static constexpr const char* kLogName = "standin.log";

	StandinProcess(const std::string& inBinary, StandinOptions inOptions);
	~StandinProcess();
	StandinProcess(const StandinProcess&) = delete;
	StandinProcess& operator=(const StandinProcess&) = delete;

	// Starts the stand-in and waits for "Listening started on port [N]." (10 s); another port
	// when the port was in use (5 tries; not for a port given in the options). A key recorded
	// for the port in the default key store is forgotten first. False when it did not get ready
	// (the stand-in is then stopped).
	bool start();
	// Stops and starts it again on the same port and data directory; recorded keys are kept.
	bool restart();
	// SIGTERM, then up to 5 s for the end; after that SIGKILL and a test failure. The exit code
	// (-1 when it was killed).
	int stop();
	bool isRunning();
	// Success while the stand-in runs; otherwise a failure that carries its output, for a suite
	// whose stand-in did not start to fail with it (never to skip).
	::testing::AssertionResult running();

	un16 port() const { return itsPort; }
	const std::string& dataDirectory() const { return itsDataDirectory; }
	pid_t pid() const { return itsPid; }
	// The stand-in's standard output and error, and its journal "requests.log".
	std::string log() const;
	std::string journal() const;
	// The request names of the journal in order, XML commands by their command name.
	std::vector<std::string> journalNames() const;
	// Waits up to the time for the text in the log.
	bool waitForLog(const std::string& inText, int inTimeoutMs = kReadyTimeout) const;

	// A client connection made with the library's qvNetObjectHandler::connectToServer.
	qvNetObjectHandler* connect(qvConnectionInfo& outInfo, bool inCompress = true, un16 inRequiredVersion = 0) const;

	// The run's test key pair of that size (private key, hexadecimal DER), made once per run.
	static const std::string& testPrivateKey(un16 inBits = 2048);

private:
	bool launch();

	std::string itsBinary;
	StandinOptions itsOptions;
	std::unique_ptr<qvTempDirectory> itsDirectory;
	std::string itsDataDirectory;
	un16 itsPort = 0;
	pid_t itsPid = -1;
	int itsExitCode = -1;
	// Log text already shown by earlier runs of this object (restarts append to one log).
	size_t itsLogStart = 0;
};
}
