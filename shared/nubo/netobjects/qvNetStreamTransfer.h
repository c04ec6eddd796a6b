// Bodies that do not pass through the object's writer: a request or reply body read chunk by chunk
// from an input stream into the packets, and a request or reply body written chunk by chunk from
// the packets into an output stream, so that a body of any length takes one packet's memory. The
// streams are not owned. A stream that fails part-way ends the object with error 1538 and the
// system's error number, so that a cut body is never taken for a whole one.
#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "netobjects/qvNetRequest.h"
#include "netobjects/qvNetResponse.h"

// A request whose body follows the writer's content (a request header) from an input stream.
class qvNetReqStreamToNet : public qvNetRequest
{
public:
	// Every packet is filled up with the stream's bytes, the header's packet too, so the packets
	// are those of one buffer holding the writer's content and the body.
	un32 copyToNet(un8* outDestination, un32 inRoom, un16& outError, bool& outLast) override;
	// Also starts a body of a given length from its first byte again (the stream is where the
	// caller left it).
	void prepareForWrite() override;
	// The body is the stream's bytes up to its end.
	void setInputStream(std::istream* inStream)
	{
		itsStream = inStream;
		itsBodyLength = kToTheEnd;
	}
	// The body is exactly the next inLength bytes of the stream, read as the packets go out; the
	// last of them is the last packet. A stream that fails or ends before fails the request
	// (failStream).
	void setInputStream(std::istream* inStream, un32 inLength)
	{
		itsStream = inStream;
		itsBodyLength = inLength;
	}
	// The name that an error of the stream gives (empty: no name).
	virtual std::string getStreamName() const { return std::string(); }
	// The header and a body of a given length count as the payload; a body to the stream's end is
	// not known beforehand and does not.
	bool compressesFramesAhead() const override
	{
		return itsWriter.count() + (itsBodyLength == kToTheEnd ? 0 : itsBodyLength) >= kAheadFrom;
	}

protected:
	// Throws the error of a body of a given length whose stream failed or ended before it was
	// whole; inError is the system's error number of the last read (0 when none). By default
	// 1538 with the stream's name.
	[[noreturn]] virtual void failStream(int inError);

	std::istream* itsStream = nullptr;

private:
	static constexpr un64 kToTheEnd = ~static_cast<un64>(0);

	un64 itsBodyLength = kToTheEnd;
	// The bytes of a body of a given length that are still to go.
	un64 itsBodyLeft = 0;
};

// A request whose reply body goes into an output stream.
class qvNetReqNetToStream : public qvNetRequest
{
public:
	un16 copyFromNet(const un8* inData, un32 inLength, bool inLast) override;
	// Reads a header at the start of the first reply packet; returns the bytes it consumed.
	virtual un32 readFirstPacketFromNet(const un8* inData, un32 inLength, bool inLast) { return 0; }
	void setOutputStream(std::ostream* inStream) { itsStream = inStream; }
	virtual std::string getStreamName() const { return std::string(); }

protected:
	// Called at the end of the body, before the reply; throws qvException when the stream failed.
	virtual void finishStream();

	std::ostream* itsStream = nullptr;
};

// A response whose reply body follows the writer's content (a reply header) from an input stream.
class qvNetResStreamToNet : public qvNetResponse
{
public:
	un32 copyToNet(un8* outDestination, un32 inRoom, un16& outError, bool& outLast) override;
	void setInputStream(std::istream* inStream) { itsStream = inStream; }
	// The name that an error of the stream gives (empty: no name).
	virtual std::string getStreamName() const { return std::string(); }

protected:
	std::istream* itsStream = nullptr;
};

// A response whose request body goes into an output stream; the writer's content is the reply.
class qvNetResNetToStream : public qvNetResponse
{
public:
	un16 copyFromNet(const un8* inData, un32 inLength, bool inLast) override;
	virtual un32 readFirstPacketFromNet(const un8* inData, un32 inLength, bool inLast) { return 0; }
	void setOutputStream(std::ostream* inStream) { itsStream = inStream; }
	virtual std::string getStreamName() const { return std::string(); }

protected:
	// Called at the end of the body, before the reply; throws qvException when the stream failed.
	virtual void finishStream();

	std::ostream* itsStream = nullptr;
};
