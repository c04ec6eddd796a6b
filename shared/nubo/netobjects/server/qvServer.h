// The base of a server program that listens for the suite's message protocol: a daemon with the
// server's command-line options (-4, -6, -a, -p, -d), the data directory with its preference file
// "preferences.cfg", the preferences read at run time, the start banner, a worker thread that
// re-reads the log settings every 30 seconds, and the accept loop that gives every accepted
// connection its own connection handler, up to the configured number of connections.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetObjectHandler.h"
#include "qvTypes.h"
#include "threads/qvDaemon.h"
#include "threads/qvMemMutex.h"
#include "util/qvIPv6.h"
#include "util/qvPreferences.h"

class qvProperties;
class qvSecureTCPEndpoint;
class qvThread;

class qvServer : public qvDaemon
{
public:
	typedef qvNetObjectHandler::responseFactory responseFactory;
	typedef qvNetObjectHandler::responseFactoryMap responseFactoryMap;

	// The form in which the listener sends its public key in the handshake: hexadecimal DER of an
	// X.509 SubjectPublicKeyInfo, or of a PKCS#1 RSAPublicKey (SEQUENCE {modulus, exponent}).
	enum publicKeyForm
	{
		key_subjectPublicKeyInfo = 0,
		key_pkcs1 = 1
	};

	static constexpr const char* kPreferenceFileName = "preferences.cfg";
	static constexpr un32 kLogCheckInterval = 30000;
	// Largest packet payload accepted from a peer: far above the 30010 bytes a peer sends at most.
	static constexpr un32 kMaxPacketPayload = 1024u * 1024u;
	// Connections over the limit that may be in their refusal (encrypted handshake, then error
	// 1030) at one time; beyond them a connection is closed at once.
	static constexpr size_t kMaxRefusing = 16;
	// The waits of the accept loop while descriptors or memory run out: the first, doubled at each
	// failure up to the longest.
	static constexpr un32 kAcceptBackoffFirst = 10;
	static constexpr un32 kAcceptBackoffLongest = 1000;
	// Connections from one peer network (qvIPv6::getPeerNetwork) that have not logged on yet, at
	// most; a new one beyond them takes the place of the oldest.
	static constexpr size_t kMaxWaitingPerNetwork = 4;
	static constexpr size_t kNobody = static_cast<size_t>(-1);

	qvServer(const qv::project& inProject, un16 inPort, un32 inConnectionLimit);
	~qvServer() override;

	bool parseMainArgs(std::vector<argument>& ioArguments) override;
	void preRun() override;
	// The accept loop; returns when the process is told to stop.
	void run() override;
	void postRun() override;

	// Sets the data directory, absolute: the one given, or one under /var/qvsuite. A missing one is
	// made for the server's user alone, since it holds the preference file and its secrets. Throws
	// qvException 1546 when a directory cannot be created.
	void findDataDirectory();
	// The data directory as findDataDirectory sets it, and the preference file's name in it.
	void findPreferenceFile();
	// Takes ownership of the thread, names it and starts it.
	void addWorkerThread(qvThread* inThread, const std::string& inName);
	void cleanupAllWorkerThreads();

	// The log settings of the preference file, applied when they changed.
	static void checkLogHandling();
	// False without a running server or in the foreground; else the preference "Updatable".
	static bool isUpdatable();
	static bool isTracingEnabled() { return false; }
	void initializeTracing() {}
	static std::string getAppDataDirectory() { return "/var/qvsuite"; }
	static qvServer* getCurrentServer();

	un32 getMaxCurrentConnections();
	// Whether a peer that asks for a plain connection is refused: the preference
	// "RequireEncryption", by default the server's own choice (off unless the server sets it).
	bool requiresEncryption();
	void setRequireEncryption(bool inRequire) { itsRequireEncryption = inRequire; }
	un32 getCrashDumpLevel();
	bool isCrashDumpEnabled();
	std::string getCrashDumpDirectory();
	std::string getCAFilename();

	// ---- connections (main thread)
	void addConnection(qvThread* inThread);
	bool discardConnection(qvThread* inThread);
	size_t currentConnections();
	void removeStoppedThreads();
	void closeAllConnections();
	void setBlockIncomingNetObjects(bool inBlock);

	// The preference store; its mutex guards every read and change of the preferences.
	qvPreferences& getPreferences() { return itsPreferences; }
	const std::string& getDataDirectory() const { return itsDataDirectory; }
	un16 getPort() const { return itsPort; }
	un32 getAddressFamily() const { return itsAddressFamily; }
	const qvIPv6& getListenAddress() const { return itsListenAddress; }
	bool isListening() const { return itsListening; }
	responseFactoryMap& getResponseFactory() { return itsResponseFactory; }
	// The period of the log checker (before preRun; 30000 ms by default).
	void setLogCheckInterval(un32 inMilliseconds) { itsLogCheckInterval = inMilliseconds; }
	// The time from its handshake within which a connection must log on, or it is closed (before
	// run; 0, no limit, by default).
	void setLogOnTimeLimit(un32 inMilliseconds) { itsLogOnTimeLimit = inMilliseconds; }
	// Holds every connection to the handler's bounds before a log-on until its peer has logged on
	// (before run; off by default).
	void setGuardBeforeLogOn(bool inGuard) { itsGuardBeforeLogOn = inGuard; }

	// ---- the listener's handshake (before run)
	// The listener's key pair, given as the private key's hexadecimal DER (PKCS#8, as qvRSACryptor
	// holds it); false for a text that is no RSA private key. Without one, every run makes a fresh
	// pair of qvSecureTCPEndpoint::kKeyBits bits.
	bool setListenerKeyPair(const std::string& inPrivateKey);
	// The form of the public key sent (SubjectPublicKeyInfo by default).
	void setListenerKeyForm(publicKeyForm inForm) { itsKeyForm = inForm; }
	// Whether the listener wishes to encrypt (on by default); without the wish every connection
	// runs in plain text.
	void setListenerEncryption(bool inEncrypt) { itsEncrypt = inEncrypt; }
	// The upper-case hexadecimal public-key text of an RSA private key (PKCS#8 hexadecimal) or of
	// a public key (SubjectPublicKeyInfo hexadecimal) in the form; false for a text that is neither.
	static bool publicKeyText(const std::string& inKey, publicKeyForm inForm, std::string& outText);

	// The text form of the preferences with the value of every key that names a password, a
	// secret, a key or a fingerprint replaced by "*****".
	static std::string maskedPreferences(const qvProperties& inProperties);
	static bool isSecretKey(const std::string& inKey);

	// Of the connections that have not logged on, given by their peers' addresses oldest first, the
	// place of the one that gives way to a new connection from inPeer, or kNobody. Grouped by peer
	// network: the oldest of inPeer's own network when it holds kMaxWaitingPerNetwork of them, else
	// when the connections are at their limit the oldest of the network that holds most of them
	// (of two with as many, the one with the older connection).
	static size_t givingWay(const std::vector<qvIPv6>& inWaiting, const qvIPv6& inPeer, bool inAtLimit);

protected:
	void _checkLogHandling();
	void logBanner();
	void parsePreferenceArguments();
	// Gives the accepted endpoint (taken over) its handler, or refuses it; throws what setting up
	// the handler throws, the endpoint then closed.
	void serveAccepted(qvSecureTCPEndpoint* inEndpoint, qvThread* inParent);
	// Whether a new connection from the peer finds a place under the limit. Connections that have
	// not logged on give way as givingWay chooses; a connection that has logged on is never closed
	// for a new one.
	bool makeRoom(const qvIPv6& inPeer, size_t inLimit);
	// The address under which makeRoom counts a peer's connections: the peer's own. A test server
	// may count a loopback peer as one of another network.
	virtual qvIPv6 countedAddress(const qvIPv6& inPeer) const { return inPeer; }

	std::vector<qvThread*> itsWorkerThreads;
	un32 itsLogLevel = 0;
	un32 itsLogDestination = 0;
	std::string itsLogFileName;
	bool itsListening = false;
	bool itsCompress = true;
	bool itsRequireEncryption = false;
	un32 itsDefaultConnectionLimit;
	un16 itsPort;
	un32 itsAddressFamily = 0;
	qvIPv6 itsListenAddress;
	std::string itsDataDirectory;
	qvPreferences itsPreferences{false, true};
	qvSecureTCPEndpoint* itsListener = nullptr;
	responseFactoryMap itsResponseFactory;
	std::vector<qvThread*> itsConnections;
	// Handlers that refuse a connection over the limit (not counted as connections).
	std::vector<qvThread*> itsRefusing;
	bool itsBlockIncoming = false;
	qvMemMutex itsServerMutex{qvGetFileLine(__FILE__, __LINE__).c_str()};
	// Held for a whole run of _checkLogHandling, which two threads call.
	qvMemMutex itsLogCheckMutex{nullptr};
	un32 itsLogCheckInterval = kLogCheckInterval;
	un32 itsLogOnTimeLimit = 0;
	bool itsGuardBeforeLogOn = false;
	std::string itsPrivateKey;
	publicKeyForm itsKeyForm = key_subjectPublicKeyInfo;
	bool itsEncrypt = true;
};
