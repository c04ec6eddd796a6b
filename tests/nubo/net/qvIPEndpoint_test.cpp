/*
 * Real sockets on the loopback addresses and in temporary directories drive qvTCPEndpoint and
 * qvUDPEndpoint through listening, connecting, accepting, reading, writing and closing. The
 * parameterised tests run once for IPv4 and once for IPv6, and the rest cover listen queues,
 * names, local sockets, datagrams and static helpers. RawSocket often plays the other side, so
 * that an endpoint is tested against plain system calls. Time limits are checked with wide
 * margins, and an event shared with the endpoint ends waits from another thread. Ports are chosen
 * by the system and read back, so parallel runs do not collide.
 */
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/qvIPEndpoint.h"
#include "net/qvLookupThread.h"
#include "support/qvLoopback.h"
#include "support/qvTempDirectory.h"
#include "support/qvTestThread.h"
#include "threads/qvEvent.h"

using qvtest::RawSocket;

namespace
{
using Clock = std::chrono::steady_clock;

// The steady clock is used because a change of the system time would otherwise distort the
// measured waits.
long long msSince(Clock::time_point inStart)
{
	return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - inStart).count();
}

qvIPv6 loopback(int inFamily)
{
	return qvIPv6(qvtest::loopbackText(inFamily));
}

// Raises an event from another thread after a delay.
class DelayedRaise
{
public:
	// The thread keeps a reference to the event, so the event must be declared before this object
	// and outlive it.
	DelayedRaise(qvEvent& inEvent, int inDelayMs)
	    : itsThread([&inEvent, inDelayMs] {
		      std::this_thread::sleep_for(std::chrono::milliseconds(inDelayMs));
		      inEvent.raise();
	      })
	{
	}
	// Joining is required, since destroying a std::thread that is still joinable ends the process.
	// It also means that the event has been raised by the time the enclosing block is left.
	~DelayedRaise() { itsThread.join(); }

private:
	std::thread itsThread;
};

class qvIPEndpointFamily : public ::testing::TestWithParam<int>
{
protected:
	void SetUp() override
	{
		qvTestInitThreads();
		// Skipping in SetUp keeps the test body from running, so a machine without IPv6 reports a
		// skip and not a failure.
		if (GetParam() == AF_INET6 && !qvtest::hasIPv6Loopback())
			GTEST_SKIP() << "no ::1 on this machine";
	}
	int family() const { return GetParam(); }
};

// googletest puts this text into the test name, so it must be unique per parameter and may contain
// only letters, digits and underscores.
std::string familyName(const ::testing::TestParamInfo<int>& inInfo)
{
	return inInfo.param == AF_INET6 ? "IPv6" : "IPv4";
}
}

TEST_P(qvIPEndpointFamily, ConnectAcceptAndTalkBothWays)
{
	qvTCPEndpoint theListener(nullptr, 5000);
	// Port 0 lets the system choose a free port, which is then read back from the socket.
	ASSERT_EQ(theListener.startListen(0, loopback(family())), 0);
	ASSERT_EQ(theListener.getListenSockets().size(), 1u);
	// Listening alone does not make an endpoint open; that state belongs to a connection.
	EXPECT_FALSE(theListener.isOpen());
	// RawSocket closes what it holds, so it is given a duplicate and the listener keeps its own
	// descriptor.
	RawSocket theProbe(::dup(theListener.getListenSockets()[0]));
	const un16 thePort = theProbe.port();
	ASSERT_NE(thePort, 0);

	qvTCPEndpoint theClient(nullptr, 5000);
	ASSERT_EQ(theClient.connect(loopback(family()), thePort), 0);
	EXPECT_TRUE(theClient.isOpen());
	EXPECT_EQ(theClient.getRemotePort(), thePort);
	EXPECT_EQ(theClient.getLocalHost(), loopback(family()));

	// accept hands over a new endpoint that the caller owns; null means that no connection came.
	std::unique_ptr<qvNetEndpoint> theServer(theListener.accept());
	ASSERT_TRUE(theServer);
	EXPECT_TRUE(theServer->isOpen());
	EXPECT_EQ(theServer->getRemoteHost(), loopback(family()));
	EXPECT_NE(dynamic_cast<qvTCPEndpoint*>(theServer.get()), nullptr);

	// Both values are put into the buffer and sent together by flush. Without it the server would
	// wait until its time-out.
	ASSERT_EQ(theClient.putLine("hello"), 0);
	ASSERT_EQ(theClient.putUn32(0xDEADBEEF), 0);
	ASSERT_EQ(theClient.flush(), 0);
	char theLine[32];
	// The size goes in as the capacity of the line buffer and is changed by the call.
	un32 theSize = sizeof(theLine);
	bool theComplete = false;
	ASSERT_EQ(theServer->getLine(theLine, theSize, theComplete), 0);
	EXPECT_STREQ(theLine, "hello");
	EXPECT_TRUE(theComplete);
	un32 theValue = 0;
	// The number follows the line directly, so this also shows that getLine leaves the bytes
	// behind the line end for the next read.
	ASSERT_EQ(theServer->getUn32(theValue), 0);
	EXPECT_EQ(theValue, 0xDEADBEEFu);

	// A transfer larger than the buffer goes around it, in both directions.
	std::string theBig(300000, '\0');
	// As 31 is odd, the pattern repeats only every 256 bytes, so bytes that are lost or shifted by
	// less than that show up in the comparison.
	for (size_t i = 0; i < theBig.size(); ++i)
		theBig[i] = static_cast<char>(i * 31);
	// The writer needs its own thread: 300000 bytes may not fit into the socket buffers, and the
	// write would then wait for a reader that has not started.
	std::thread theWriter([&] { EXPECT_EQ(theServer->putData(theBig.data(), static_cast<un32>(theBig.size())), 0); });
	std::string theReceived(theBig.size(), '\0');
	EXPECT_EQ(theClient.getData(theReceived.data(), static_cast<un32>(theReceived.size())), 0);
	theWriter.join();
	EXPECT_EQ(theReceived, theBig);

	EXPECT_EQ(theClient.close(), 0);
	EXPECT_FALSE(theClient.isOpen());
	EXPECT_EQ(theClient.netWrite("x", 1), qvNetStatus::kNotOpen);
}

TEST_P(qvIPEndpointFamily, ReadTimeOutsBoundTheWholeRead)
{
	RawSocket theListener = RawSocket::listenLoopback(family());
	ASSERT_TRUE(theListener.isValid());
	qvTCPEndpoint theClient(nullptr, 0);
	ASSERT_EQ(theClient.connect(loopback(family()), theListener.port()), 0);
	RawSocket thePeer = theListener.accept();
	ASSERT_TRUE(thePeer.isValid());

	// Time-out 0 only looks.
	char theBytes[100];
	un32 theCount = sizeof(theBytes);
	auto theStart = Clock::now();
	EXPECT_EQ(theClient.netRead(theBytes, theCount), qvNetStatus::kTimeout);
	EXPECT_LT(msSince(theStart), 1000);

	// 60 of 100 bytes, then nothing: 258 after about the time-out in all.
	theClient.setTimeout(300);
	ASSERT_TRUE(thePeer.sendAll(std::string(60, 'x')));
	theStart = Clock::now();
	EXPECT_EQ(theClient.getData(theBytes, 100), qvNetStatus::kTimeout);
	const long long theElapsed = msSince(theStart);
	// The lower limit stays somewhat below the 300 ms to allow for timer rounding, and the upper
	// one leaves room for a busy machine.
	EXPECT_GE(theElapsed, 250);
	EXPECT_LT(theElapsed, 3000);
	// A read that counts down its remaining time must not change the time-out set for later calls.
	EXPECT_EQ(theClient.getTimeout(), 300u);
}

TEST_P(qvIPEndpointFamily, UnblockEventEndsWaitsAtOnce)
{
	RawSocket theListener = RawSocket::listenLoopback(family());
	qvSingleEvent theUnblock;
	// Without a time-out only the event can end the waits below, so a broken unblock shows as a
	// hanging test.
	qvTCPEndpoint theClient(&theUnblock, kNoTimeout);
	ASSERT_EQ(theClient.connect(loopback(family()), theListener.port()), 0);
	RawSocket thePeer = theListener.accept();

	char theBytes[16];
	auto theStart = Clock::now();
	{
		// The block ends with the join of the raising thread. The delay of 200 ms gives the read
		// time to be waiting already when the event comes.
		DelayedRaise theRaise(theUnblock, 200);
		EXPECT_EQ(theClient.getData(theBytes, 16), qvNetStatus::kUnblocked);
	}
	EXPECT_LT(msSince(theStart), 5000);

	// Raised already: every wait returns 257 without waiting.
	un32 theCount = 16;
	EXPECT_EQ(theClient.getAnyData(theBytes, theCount), qvNetStatus::kUnblocked);
	qvTCPEndpoint theOther(&theUnblock, kNoTimeout);
	// The raised event also stops a connect, although the listener is there and would answer.
	EXPECT_EQ(theOther.connect(loopback(family()), theListener.port()), qvNetStatus::kUnblocked);
	EXPECT_FALSE(theOther.isOpen());
	// The event stays raised until it is lowered; otherwise the accept below would end through the
	// old signal and not the new one.
	theUnblock.lower();

	// A listening endpoint's accept ends too.
	qvTCPEndpoint theServer(&theUnblock, kNoTimeout);
	ASSERT_EQ(theServer.startListen(0, loopback(family())), 0);
	theStart = Clock::now();
	{
		DelayedRaise theRaise(theUnblock, 200);
		// accept has no status to return, so an interrupted wait appears as a null pointer, just
		// like a time-out.
		EXPECT_EQ(theServer.accept(), nullptr);
	}
	EXPECT_LT(msSince(theStart), 5000);
}

// Bytes already there are read without a wait, yet a raised unblock event still comes first.
TEST_P(qvIPEndpointFamily, BytesThereComeAtOnceUnlessUnblocked)
{
	RawSocket theListener = RawSocket::listenLoopback(family());
	qvSingleEvent theUnblock;
	qvTCPEndpoint theClient(&theUnblock, 0);
	ASSERT_EQ(theClient.connect(loopback(family()), theListener.port()), 0);
	RawSocket thePeer = theListener.accept();
	ASSERT_TRUE(thePeer.sendAll("abcdef"));
	// The endpoint has time-out 0, so the test first waits until the bytes have really arrived.
	// Without this the read below could come too early and report a time-out.
	pollfd theWait{theClient.getSocket(), POLLIN, 0};
	ASSERT_EQ(::poll(&theWait, 1, 5000), 1);

	char theBytes[16];
	un32 theCount = sizeof(theBytes);
	theUnblock.raise();
	EXPECT_EQ(theClient.netRead(theBytes, theCount), qvNetStatus::kUnblocked);
	// A refused read sets the count to 0 and takes nothing from the socket: all six bytes are
	// still there for the next read.
	EXPECT_EQ(theCount, 0u);
	theUnblock.lower();
	// The count is both capacity and result, so it has to be set again before each read.
	theCount = sizeof(theBytes);
	ASSERT_EQ(theClient.netRead(theBytes, theCount), qvNetStatus::kOK);
	EXPECT_EQ(std::string(theBytes, theCount), "abcdef");
	theCount = sizeof(theBytes);
	EXPECT_EQ(theClient.netRead(theBytes, theCount), qvNetStatus::kTimeout);
	EXPECT_EQ(theCount, 0u);
}

TEST_P(qvIPEndpointFamily, PeerThatCloses)
{
	RawSocket theListener = RawSocket::listenLoopback(family());
	qvTCPEndpoint theClient(nullptr, 2000);
	ASSERT_EQ(theClient.connect(loopback(family()), theListener.port()), 0);
	{
		// The accepted socket is closed at the end of this block, which gives the client the end
		// of the stream.
		RawSocket thePeer = theListener.accept();
		ASSERT_TRUE(thePeer.isValid());
	}
	char theBytes[16];
	un32 theCount = sizeof(theBytes);
	// The end of the stream is reported as a broken connection, not as a successful read of 0
	// bytes.
	EXPECT_EQ(theClient.netRead(theBytes, theCount), qvNetStatus::kBroken);

	// Writes fail with 514 as soon as the system notices; no SIGPIPE ends the process.
	const std::string theChunk(65536, 'w');
	un16 theStatus = 0;
	// The first writes may still succeed, because the system takes them into its buffer before the
	// peer's refusal is known. The loop therefore repeats, with a limit so that it cannot run
	// forever.
	for (int i = 0; i < 200 && theStatus == 0; ++i)
		theStatus = theClient.netWrite(theChunk.data(), static_cast<un32>(theChunk.size()));
	EXPECT_EQ(theStatus, qvNetStatus::kBroken);
	EXPECT_NE(theClient.getLastError(), 0);
	// One byte only goes into the buffer, so putData still succeeds; the error appears when flush
	// writes to the socket.
	EXPECT_EQ(theClient.putData("x", 1), 0);
	EXPECT_EQ(theClient.flush(), qvNetStatus::kBroken);
}

TEST_P(qvIPEndpointFamily, ConnectFailuresAndTheirTime)
{
	// Nothing listens on the port: 515 and still closed.
	int thePort = 0;
	{
		// Binding for a moment finds a port that was free; after the block nothing listens on it
		// and a connect is refused.
		RawSocket theFree = RawSocket::listenLoopback(family());
		thePort = theFree.port();
	}
	qvTCPEndpoint theClient(nullptr, 2000);
	EXPECT_EQ(theClient.connect(loopback(family()), static_cast<un16>(thePort)), qvNetStatus::kNotOpen);
	EXPECT_FALSE(theClient.isOpen());

	// A listener whose queue is full drops the handshake: the non-blocking connect ends with
	// the endpoint's time-out instead of the system's.
	RawSocket theFull = RawSocket::listenLoopback(family(), 0);
	std::vector<RawSocket> theQueued;
	// With a backlog of 0 two pending connections are enough to fill the queue, so the handshake
	// of the endpoint below gets no answer.
	for (int i = 0; i < 2; ++i)
	{
		// The socket is non-blocking because its connect might never complete and must not hold up
		// the test.
		const int theSocket = ::socket(family(), SOCK_STREAM | SOCK_NONBLOCK, 0);
		sockaddr_storage theAddress{};
		qvIPEndpoint::addressAndPortToStorage(loopback(family()), theFull.port(), theAddress);
		::connect(theSocket, reinterpret_cast<sockaddr*>(&theAddress),
		          family() == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6));
		// The sockets stay open in the vector until the end of the test and keep their places in
		// the queue.
		theQueued.emplace_back(theSocket);
	}
	qvTCPEndpoint theBounded(nullptr, 300);
	const auto theStart = Clock::now();
	EXPECT_EQ(theBounded.connect(loopback(family()), theFull.port()), qvNetStatus::kNotOpen);
	const long long theElapsed = msSince(theStart);
	EXPECT_GE(theElapsed, 250);
	EXPECT_LT(theElapsed, 5000);
}

TEST_P(qvIPEndpointFamily, AcceptTimesOutWithNull)
{
	qvTCPEndpoint theListener(nullptr, 100);
	ASSERT_EQ(theListener.startListen(0, loopback(family())), 0);
	const auto theStart = Clock::now();
	EXPECT_EQ(theListener.accept(), nullptr);
	// The limit is a little under the 100 ms of the endpoint to allow for timer rounding.
	EXPECT_GE(msSince(theStart), 80);
	theListener.close();
	EXPECT_TRUE(theListener.getListenSockets().empty());
	// After close there is no socket left to wait on, and accept answers with null as well.
	EXPECT_EQ(theListener.accept(), nullptr);
}

TEST_P(qvIPEndpointFamily, FamilyFilterOfListenAndConnect)
{
	const int theOther = family() == AF_INET ? AF_INET6 : AF_INET;
	qvTCPEndpoint theListener(nullptr, 1000);
	theListener.setFamily(static_cast<un32>(family()));
	// The unspecified address stands for all local addresses, and the family filter reduces that
	// to a single socket.
	ASSERT_EQ(theListener.startListen(0, qvIPv6()), 0);
	ASSERT_EQ(theListener.getListenSockets().size(), 1u);

	qvTCPEndpoint theClient(nullptr, 1000);
	theClient.setFamily(static_cast<un32>(theOther));
	const un16 thePort = RawSocket(::dup(theListener.getListenSockets()[0])).port();
	// A client restricted to the other family cannot reach this address.
	EXPECT_NE(theClient.connect(loopback(family()), thePort), 0);
	EXPECT_FALSE(theClient.isOpen());
}

INSTANTIATE_TEST_SUITE_P(Loopback, qvIPEndpointFamily, ::testing::Values(AF_INET, AF_INET6), familyName);

// Connections that a listener has not accepted yet wait in its queue as far as the system allows:
// a flood of connections does not leave a peer's handshake waiting in retransmissions.
TEST(qvIPEndpoint, TheListenQueueHoldsAsManyAsTheSystemAllows)
{
	qvTestInitThreads();
	// The system's limit: the smaller of SOMAXCONN and net.core.somaxconn.
	int theSystemMax = SOMAXCONN;
	// If the file cannot be opened or read, SOMAXCONN stays as the limit.
	if (FILE* const theFile = std::fopen("/proc/sys/net/core/somaxconn", "r"))
	{
		int theValue = 0;
		// Only a positive value below the present limit is taken, so the result is the smaller of
		// the two.
		if (std::fscanf(theFile, "%d", &theValue) == 1 && theValue > 0 && theValue < theSystemMax)
			theSystemMax = theValue;
		std::fclose(theFile);
	}
	// The daemon's connection limit is 100: its queue holds at least as many.
	const int kClients = std::min(100, theSystemMax);
	ASSERT_GT(kClients, 32) << "the system allows a listen queue of only " << theSystemMax;
	qvTempDirectory theDir;
	for (const int theFamily : {AF_INET, AF_INET6, AF_UNIX})
	{
		SCOPED_TRACE(theFamily == AF_UNIX ? "local" : qvtest::loopbackText(theFamily));
		if (theFamily == AF_INET6 && !qvtest::hasIPv6Loopback())
			continue;
		// The short time-out ends the accept loop below once the queue is empty.
		qvTCPEndpoint theListener(nullptr, 100);
		sockaddr_storage theAddress{};
		socklen_t theLength = 0;
		if (theFamily == AF_UNIX)
		{
			const std::string thePath = theDir / "queue.sock";
			ASSERT_EQ(theListener.startListenLocal(thePath.c_str()), 0);
			sockaddr_un* const theLocal = reinterpret_cast<sockaddr_un*>(&theAddress);
			theLocal->sun_family = AF_UNIX;
			// At most size - 1 characters are copied into storage that was set to zero, so the
			// path is always terminated.
			std::strncpy(theLocal->sun_path, thePath.c_str(), sizeof(theLocal->sun_path) - 1);
			theLength = sizeof(sockaddr_un);
		}
		else
		{
			ASSERT_EQ(theListener.startListen(0, loopback(theFamily)), 0);
			ASSERT_EQ(theListener.getListenSockets().size(), 1u);
			theLength = sizeof(theAddress);
			// This gives the port that the system chose. The length goes in as the capacity and
			// comes back as the real size of the address, which connect needs.
			ASSERT_EQ(::getsockname(theListener.getListenSockets()[0], reinterpret_cast<sockaddr*>(&theAddress),
			                        &theLength),
			          0);
		}
		// Connections that are not accepted meanwhile; one beyond the queue would wait (its SYN
		// dropped) or be refused at once (a local one).
		std::vector<RawSocket> theClients;
		for (int i = 0; i < kClients; ++i)
		{
			RawSocket theClient(::socket(theFamily, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
			ASSERT_TRUE(theClient.isValid());
			const int theResult = ::connect(theClient.get(), reinterpret_cast<const sockaddr*>(&theAddress), theLength);
			// For TCP the handshake may still be under way. A local socket reports EAGAIN when the
			// queue is full; that passes here, but the count of accepted connections below then
			// falls short.
			EXPECT_TRUE(theResult == 0 || errno == EINPROGRESS || errno == EAGAIN) << i << ": " << std::strerror(errno);
			theClients.push_back(std::move(theClient));
		}
		int theAccepted = 0;
		// There are eight more attempts than clients, so surplus connections would be noticed too;
		// the loop normally ends at the first null.
		for (int i = 0; i < kClients + 8; ++i)
		{
			std::unique_ptr<qvNetEndpoint> theServer(theListener.accept());
			if (!theServer)
				break;
			++theAccepted;
		}
		EXPECT_EQ(theAccepted, kClients);
	}
}

TEST(qvIPEndpoint, WildcardListenOpensBothFamilies)
{
	qvTestInitThreads();
	qvTCPEndpoint theListener(nullptr, 2000);
	ASSERT_EQ(theListener.startListen(0, qvIPv6()), 0);
	// Port 0 gives each socket a port of its own; what counts is one socket per family.
	const size_t theExpected = qvtest::hasIPv6Loopback() ? 2u : 1u;
	EXPECT_EQ(theListener.getListenSockets().size(), theExpected);

	qvTCPEndpoint theIPv4Only(nullptr, 2000);
	theIPv4Only.setFamily(AF_INET);
	ASSERT_EQ(theIPv4Only.startListen(0, qvIPv6()), 0);
	EXPECT_EQ(theIPv4Only.getListenSockets().size(), 1u);

	// A connection of the filtered family is accepted.
	const un16 thePort = RawSocket(::dup(theIPv4Only.getListenSockets()[0])).port();
	qvTCPEndpoint theClient(nullptr, 2000);
	// The connection proves that the single remaining socket really is the IPv4 one.
	ASSERT_EQ(theClient.connect(qvIPv6(127, 0, 0, 1), thePort), 0);
	std::unique_ptr<qvNetEndpoint> theServer(theIPv4Only.accept());
	EXPECT_TRUE(theServer);
}

TEST(qvIPEndpoint, ConnectByName)
{
	qvTestInitThreads();
	RawSocket theListener = RawSocket::listenLoopback(AF_INET);
	qvTCPEndpoint theClient(nullptr, 5000);
	// Port 0 is no valid target and is refused, although the address itself is fine.
	EXPECT_EQ(theClient.connectByName("127.0.0.1", 0), qvNetStatus::kNotOpen);
	// A literal address needs no lookup.
	ASSERT_EQ(theClient.connectByName("127.0.0.1", theListener.port()), 0);
	theClient.close();
	// A local name from the hosts file.
	ASSERT_EQ(theClient.connectByName("localhost", theListener.port()), 0);
	EXPECT_TRUE(theClient.getRemoteHost().isLocal());
	theClient.close();
	// An empty name fails in the lookup with 515.
	EXPECT_EQ(theClient.connectByName("", theListener.port()), qvNetStatus::kNotOpen);
	// No lookup may have been given up on the way, as each of the names above gets its answer in
	// time.
	EXPECT_EQ(qvLookup::abandonedCount(), 0u);
}

TEST(qvIPEndpoint, LocalSockets)
{
	qvTestInitThreads();
	// mkdtemp writes the chosen name over the six X, so this must be a writable array and not a
	// pointer to a literal.
	char theDir[] = "/tmp/qvlocalXXXXXX";
	ASSERT_NE(::mkdtemp(theDir), nullptr);
	const std::string thePath = std::string(theDir) + "/control.sock";

	qvTCPEndpoint theListener(nullptr, 2000);
	ASSERT_EQ(theListener.startListenLocal(thePath.c_str()), 0);
	EXPECT_EQ(::access(thePath.c_str(), F_OK), 0);

	// The local connect is tried without and with a time-out, and both ways must give a usable
	// connection.
	for (const un32 theTimeout : {kNoTimeout, 2000u})
	{
		qvTCPEndpoint theClient(nullptr, theTimeout);
		ASSERT_EQ(theClient.connectLocal(thePath.c_str()), 0);
		EXPECT_TRUE(theClient.getRemoteHost().isLocal());
		std::unique_ptr<qvNetEndpoint> theServer(theListener.accept());
		ASSERT_TRUE(theServer);
		// The second argument sends the terminator too, which is why the server reads five bytes
		// and may treat them as a C string.
		ASSERT_EQ(theClient.putString("ping", true), 0);
		ASSERT_EQ(theClient.flush(), 0);
		char theBytes[5];
		ASSERT_EQ(theServer->getData(theBytes, 5), 0);
		EXPECT_STREQ(theBytes, "ping");
	}

	theListener.close();
	// Closing the listener removes the socket file. The directory is then empty, as rmdir
	// requires.
	EXPECT_NE(::access(thePath.c_str(), F_OK), 0);
	qvTCPEndpoint theLate(nullptr, 500);
	EXPECT_EQ(theLate.connectLocal(thePath.c_str()), qvNetStatus::kSocketError);
	::rmdir(theDir);
}

TEST(qvIPEndpoint, LocalSocketsLeaveTheUmaskAndOtherFilesAlone)
{
	qvTestInitThreads();
	qvTempDirectory theDir;
	const std::string thePath = theDir / "control.sock";
	// umask can only be read by setting it, so this call saves the old value for the end of the
	// test. The mask belongs to the whole process, not to one thread.
	const mode_t theOldMask = ::umask(0);
	for (const mode_t theMask : {mode_t(0), mode_t(027), mode_t(077)})
	{
		::umask(theMask);
		{
			qvTCPEndpoint theListener(nullptr, 2000);
			ASSERT_EQ(theListener.startListenLocal(thePath.c_str()), 0);
			// Setting the same mask again returns the one in force, which shows that
			// startListenLocal put back whatever it changed.
			EXPECT_EQ(::umask(theMask), theMask) << "the umask changed";
			struct stat theStat;
			ASSERT_EQ(::lstat(thePath.c_str(), &theStat), 0);
			EXPECT_TRUE(S_ISSOCK(theStat.st_mode));
			// The rights must be 0660 under each mask: 077 alone would take them from the group,
			// and 0 would leave more than that. The file type bits are masked out first.
			EXPECT_EQ(theStat.st_mode & 07777, 0660u) << std::oct << theMask;
		}
		// A socket left behind by an earlier run is replaced.
		const int theLeftOver = ::socket(AF_UNIX, SOCK_STREAM, 0);
		sockaddr_un theAddress{};
		theAddress.sun_family = AF_UNIX;
		std::strncpy(theAddress.sun_path, thePath.c_str(), sizeof(theAddress.sun_path) - 1);
		// bind creates the socket file, and closing the descriptor does not delete it. That is the
		// state a process leaves when it ends without cleaning up.
		ASSERT_EQ(::bind(theLeftOver, reinterpret_cast<const sockaddr*>(&theAddress), sizeof(theAddress)), 0);
		::close(theLeftOver);
		qvTCPEndpoint theNext(nullptr, 2000);
		// Binding to an existing path fails, so success here means that the old socket file was
		// removed first.
		ASSERT_EQ(theNext.startListenLocal(thePath.c_str()), 0);
		theNext.close();
		EXPECT_NE(::access(thePath.c_str(), F_OK), 0);
	}
	::umask(theOldMask);

	// A file that is no socket is neither removed nor listened on, and close leaves it too.
	qvTempDirectory::write(thePath, "keep me");
	// The link leads to the regular file, so the second round checks that neither the link nor its
	// target is replaced.
	ASSERT_EQ(::symlink(thePath.c_str(), (theDir / "link.sock").c_str()), 0);
	for (const std::string& theTarget : {thePath, theDir / "link.sock"})
	{
		qvTCPEndpoint theListener(nullptr, 2000);
		EXPECT_EQ(theListener.startListenLocal(theTarget.c_str()), qvNetStatus::kNotOpen) << theTarget;
		theListener.close();
		EXPECT_EQ(qvTempDirectory::read(theTarget), "keep me") << theTarget;
	}
	struct stat theLink;
	// lstat describes the link itself; stat would follow it and report a regular file.
	ASSERT_EQ(::lstat((theDir / "link.sock").c_str(), &theLink), 0);
	EXPECT_TRUE(S_ISLNK(theLink.st_mode));
}

TEST(qvIPEndpoint, DatagramsNeedAPeerFirst)
{
	qvTestInitThreads();
	qvUDPEndpoint theReceiver(nullptr, 2000);
	ASSERT_EQ(theReceiver.startListen(0, qvIPv6(127, 0, 0, 1)), 0);
	ASSERT_EQ(theReceiver.getListenSockets().size(), 1u);
	const un16 thePort = RawSocket(::dup(theReceiver.getListenSockets()[0])).port();

	qvUDPEndpoint theSender(nullptr, 2000);
	ASSERT_EQ(theSender.connect(qvIPv6(127, 0, 0, 1), thePort), 0);
	char theBytes[32];
	un32 theCount = sizeof(theBytes);
	// A successful connect is not enough for reading: before the first datagram has been sent, the
	// endpoint has no peer to read from.
	EXPECT_EQ(theSender.getAnyData(theBytes, theCount), qvNetStatus::kNoPeer);
	ASSERT_EQ(theSender.putData("datagram", 8), 0);
	// The eight bytes wait in the buffer until flush sends them off.
	ASSERT_EQ(theSender.flush(), 0);
	EXPECT_TRUE(theSender.setRemoteHost(qvIPv6(127, 0, 0, 1)));

	// The listening side reads its socket directly.
	RawSocket theSocket(::dup(theReceiver.getListenSockets()[0]));
	EXPECT_EQ(theSocket.recvExact(8, 2000), "datagram");

	qvTCPEndpoint theStream(nullptr, 0);
	// Only a datagram endpoint can change its remote host; a stream endpoint refuses.
	EXPECT_FALSE(theStream.setRemoteHost(qvIPv6(127, 0, 0, 1)));
}

TEST(qvIPEndpoint, StaticHelpers)
{
	sockaddr_storage theStorage;
	// An IPv4 address gives the short AF_INET form, and the port goes in and comes out in host
	// byte order.
	qvIPEndpoint::addressAndPortToStorage(qvIPv6(10, 1, 2, 3), 4603, theStorage);
	qvIPv6 theAddress;
	un16 thePort = 0;
	ASSERT_TRUE(qvIPEndpoint::getAddressAndPort(reinterpret_cast<sockaddr*>(&theStorage), theAddress, thePort));
	EXPECT_EQ(theStorage.ss_family, AF_INET);
	EXPECT_EQ(theAddress, qvIPv6(10, 1, 2, 3));
	EXPECT_EQ(thePort, 4603);

	qvIPEndpoint::addressAndPortToStorage(qvIPv6("2001:db8::1"), 53, theStorage);
	EXPECT_EQ(theStorage.ss_family, AF_INET6);
	ASSERT_TRUE(qvIPEndpoint::getAddressAndPort(reinterpret_cast<sockaddr*>(&theStorage), theAddress, thePort));
	EXPECT_EQ(theAddress, qvIPv6("2001:db8::1"));

	// The unspecified address has no family to store, so the family becomes 0. Reading it back
	// fails and resets the port, which still held 53 from the check before.
	qvIPEndpoint::addressAndPortToStorage(qvIPv6(), 53, theStorage);
	EXPECT_EQ(theStorage.ss_family, 0);
	EXPECT_FALSE(qvIPEndpoint::getAddressAndPort(reinterpret_cast<sockaddr*>(&theStorage), theAddress, thePort));
	EXPECT_EQ(thePort, 0);

	// The word is searched for anywhere in the interface name and without regard to case.
	EXPECT_TRUE(qvIPEndpoint::isTeredoTuneling("Teredo Tunneling Pseudo-Interface"));
	EXPECT_TRUE(qvIPEndpoint::isTeredoTuneling("myTEREDO"));
	EXPECT_FALSE(qvIPEndpoint::isTeredoTuneling("eth0"));

	std::vector<qvIPv6> theDNS;
	EXPECT_EQ(qvIPEndpoint::getHostDNSServers(theDNS), qvNetStatus::kNotImplemented);

	std::vector<qvIPv6> theLocal{qvIPv6(1, 2, 3, 4)};
	// With this flag the list must hold only IPv4 addresses and no loopback address.
	qvIPEndpoint::getAllLocalIPAddresses(theLocal, true);
	for (const qvIPv6& theEntry : theLocal)
	{
		EXPECT_TRUE(theEntry.isIPv4());
		EXPECT_FALSE(theEntry.isLocal());
	}

	std::vector<qvIPv6> theAddresses;
	EXPECT_EQ(qvIPEndpoint::getHostAddresses("localhost", theAddresses), 0);
	ASSERT_FALSE(theAddresses.empty());
	for (const qvIPv6& theEntry : theAddresses)
		EXPECT_TRUE(theEntry.isLocal());
	// An empty name is a caller error with its own status, distinct from a proper name that the
	// resolver does not know.
	EXPECT_EQ(qvIPEndpoint::getHostAddresses("", theAddresses), qvNetStatus::kNotOpen);
	// The top-level name "invalid" is reserved and never resolves. The closing dot makes the name
	// absolute, so no search domain is added to it.
	EXPECT_EQ(qvIPEndpoint::getHostAddresses("no-such-host.invalid.", theAddresses), qvNetStatus::kUnresolvable);

	// An address without a name leaves the name as it was.
	std::string theName = "unchanged";
	EXPECT_EQ(qvIPEndpoint::getHostName(qvIPv6(192, 0, 2, 77), theName), 0);
	EXPECT_EQ(theName, "unchanged");

	EXPECT_TRUE(qvIPEndpoint::Init());
	EXPECT_TRUE(qvIPEndpoint::Cleanup());
}
