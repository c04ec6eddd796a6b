// The abstract byte-stream endpoint under the message transport: buffered reads and writes over
// two raw operations that the concrete endpoints supply. No operation throws for an I/O
// condition; each returns a status (see qvNetStatus).
#pragma once

#include <vector>

#include "qvTypes.h"
#include "util/qvIPv6.h"

class qvEvent;

// Status codes of endpoint operations (the library's error codes of the same numbers).
namespace qvNetStatus
{
constexpr un16 kOK = 0;
constexpr un16 kUnblocked = 257;      // the unblock event was raised while the call waited
constexpr un16 kTimeout = 258;        // the time-out ran out, or a read found no data
constexpr un16 kCryptoFailed = 272;   // no key pair, or a cryptographic step of the handshake failed
constexpr un16 kNoPeer = 513;         // a datagram endpoint was asked to read before it wrote
constexpr un16 kBroken = 514;         // the connection is broken
constexpr un16 kNotOpen = 515;        // not open, cannot connect or bind, bad secure-layer header
constexpr un16 kSocketError = 516;    // error on the socket, an option could not be set
constexpr un16 kNotSupported = 517;   // not supported by this kind of endpoint
constexpr un16 kUnresolvable = 518;   // the host name could not be resolved
constexpr un16 kNotImplemented = 2310;
}

// Time-out without limit.
constexpr un32 kNoTimeout = 0xFFFFFFFF;

class qvNetEndpoint
{
public:
	enum Protocol : un32
	{
		protocol_raw = 0,
		protocol_datagram = 1,
		protocol_stream = 2
	};

	static constexpr un32 kDefaultBufferSize = 10240;

	qvNetEndpoint(qvEvent* inUnblockEvent, un32 inTimeout);
	virtual ~qvNetEndpoint();
	qvNetEndpoint(const qvNetEndpoint&) = delete;
	qvNetEndpoint& operator=(const qvNetEndpoint&) = delete;

	virtual un16 connect(const qvIPv6& inAddress, un16 inPort) = 0;
	virtual un16 connectByName(const char* inHost, un16 inPort) = 0;
	virtual un16 connectLocal(const char* inPath);
	virtual un16 startListen(un16 inPort, const qvIPv6& inAddress) = 0;
	virtual un16 startListenLocal(const char* inPath);
	// A new connected endpoint owned by the caller, or null.
	virtual qvNetEndpoint* accept() = 0;
	virtual un16 close() = 0;
	// Reads exactly inCount bytes; the time-out bounds the whole read.
	virtual un16 getData(void* outData, un32 inCount);
	// Delivers up to ioCount bytes (the room on entry); 0 bytes with status 0 is possible.
	virtual un16 getAnyData(void* outData, un32& ioCount);
	virtual un16 putData(const void* inData, un32 inCount);
	virtual un16 flush();
	virtual bool setRemoteHost(const qvIPv6& inAddress);
	virtual qvIPv6 getLocalHost() const;
	virtual bool isOpen() const = 0;
	virtual bool setUnblockEvent(qvEvent* inEvent);
	// Completes the server side of a connection that already exists.
	virtual un16 connectAsDaemon();
	// A new, unconnected endpoint of the same class, owned by the caller.
	virtual qvNetEndpoint* createEndpoint(qvEvent* inUnblockEvent, un32 inTimeout) = 0;
	// Writes all bytes or fails.
	virtual un16 netWrite(const void* inData, un32 inCount) = 0;
	// One raw read of at most ioCount bytes; ioCount returns the number read.
	virtual un16 netRead(void* outData, un32& ioCount) = 0;

	// Integers in big-endian byte order.
	un16 putInt16(std::int16_t inValue);
	un16 putUn16(un16 inValue);
	un16 putInt32(int32 inValue);
	un16 putUn32(un32 inValue);
	un16 getInt16(std::int16_t& outValue);
	un16 getUn16(un16& outValue);
	un16 getInt32(int32& outValue);
	un16 getUn32(un32& outValue);

	// The text's bytes, and its terminating NUL when inWithNul is true.
	un16 putString(const char* inText, bool inWithNul);
	// The text followed by CR LF.
	un16 putLine(const char* inText);
	// Reads one line into outBuffer (ioSize: its size on entry, the characters stored on return);
	// CR is dropped, LF ends the line and sets outComplete.
	un16 getLine(char* outBuffer, un32& ioSize, bool& outComplete);

	void setBufferSize(un32 inSize);
	un32 getBufferSize() const { return itsBufferSize; }

	un32 getTimeout() const { return itsTimeout; }
	void setTimeout(un32 inTimeout) { itsTimeout = inTimeout; }
	qvEvent* getUnblockEvent() const { return itsUnblockEvent; }
	un32 getProtocol() const { return itsProtocol; }
	const qvIPv6& getRemoteHost() const { return itsRemoteHost; }
	un16 getRemotePort() const { return itsRemotePort; }
	un16 getLocalPort() const { return itsLocalPort; }
	un32 getBytesWritten() const { return itsBytesWritten; }
	un32 getBytesRead() const { return itsBytesRead; }

	static bool isDaemon() { return false; }

protected:
	// True when the unblock event is given and raised.
	bool isUnblocked() const;

	qvIPv6 itsRemoteHost;
	un16 itsRemotePort = 0;
	qvIPv6 itsLocalHost;
	un16 itsLocalPort = 0;
	un32 itsProtocol = protocol_raw;
	un32 itsTimeout;
	qvEvent* itsUnblockEvent;
	un32 itsBytesWritten = 0;
	un32 itsBytesRead = 0;
	un32 itsBufferSize = kDefaultBufferSize;
	std::vector<un8> itsReadBuffer;
	un32 itsReadPosition = 0;
	un32 itsReadEnd = 0;
	std::vector<un8> itsWriteBuffer;
	un32 itsWritePosition = 0;
};
