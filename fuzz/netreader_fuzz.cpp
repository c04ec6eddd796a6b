// The value reader over hostile bytes: the first byte says how many values to read, the next bytes
// which kinds, the rest is the buffer. A short buffer is std::out_of_range and bad content a
// qvException; nothing may read outside the buffer or allocate for a count the buffer cannot hold.
// Compound values must be stable: writing what was read and reading it again writes the same bytes.
#include <cstring>
#include <stdexcept>
#include <vector>

#include "datastruct/qvFieldDef.h"
#include "datastruct/qvFieldValue.h"
#include "datastruct/qvGUID.h"
#include "datastruct/qvResourceRecord.h"
#include "dhcp/qvClientIdentifier.h"
#include "dhcp/qvLease.h"
#include "dhcp/qvPool.h"
#include "dhcp/qvReservation.h"
#include "dhcp/qvScope.h"
#include "dhcp/qvScopeGroup.h"
#include "dhcp/qvScopeInfo.h"
#include "messages/qvErrorMessage.h"
#include "messages/qvException.h"
#include "netobjects/qvDynamicNetWriter.h"
#include "netobjects/qvNetReader.h"
#include "qvFuzz.h"
#include "util/qvDate.h"
#include "util/qvDateTime.h"
#include "util/qvIPv6.h"
#include "util/qvProperties.h"
#include "util/qvTime.h"

namespace
{
// A copy, so the bytes can be compared and read again independently of the writer.
std::vector<un8> bytesOf(const qvNetWriter& inWriter)
{
	return std::vector<un8>(inWriter.getBuffer(), inWriter.getBuffer() + inWriter.count());
}

// Two digits per byte, high half first: 175 becomes "AF". Only the first 400 bytes are shown, to
// keep a report short, so two forms that differ later look alike in it.
std::string hexOf(const std::vector<un8>& inBytes)
{
	static const char kDigits[] = "0123456789ABCDEF";
	std::string theText;
	for (size_t i = 0; i < inBytes.size() && i < 400; ++i)
	{
		theText += kDigits[inBytes[i] >> 4];
		theText += kDigits[inBytes[i] & 15];
	}
	return theText;
}

// Reads one value with the operator, writes it, reads that back and writes it again.
template <typename T, typename Read, typename Write>
void stable(qvNetReader& ioReader, Read inRead, Write inWrite, const char* inKind)
{
	// The input's own bytes are never compared, since hostile input may spell a value differently
	// from the writer. The first written form is the reference: reading it back and writing again
	// must reproduce it.
	T theValue;
	inRead(ioReader, theValue);
	qvDynamicNetWriter theWriter(64);
	inWrite(theWriter, theValue);
	const std::vector<un8> theFirst = bytesOf(theWriter);
	// This reader is given the bytes of theFirst, which must stay unchanged as they are also the
	// reference below.
	qvNetReader theAgainReader(theFirst.data(), static_cast<un32>(theFirst.size()));
	T theAgain;
	inRead(theAgainReader, theAgain);
	// The reading must take exactly what the writing put; a leftover would shift every value that
	// follows in a real message.
	QV_FUZZ_CHECK(theAgainReader.remaining() == 0, std::string(inKind) + ": bytes left after reading back");
	qvDynamicNetWriter theSecond(64);
	inWrite(theSecond, theAgain);
	QV_FUZZ_CHECK(bytesOf(theSecond) == theFirst, std::string(inKind) + ": written form not stable\n  " +
	                                                  hexOf(theFirst) + "\n  " + hexOf(bytesOf(theSecond)));
}

template <typename T>
void stable(qvNetReader& ioReader, const char* inKind)
{
	// Passes the stream operators to the four-argument form; kinds read and written by named
	// methods call that form directly.
	stable<T>(
	    ioReader, [](qvNetReader& r, T& v) { r >> v; }, [](qvNetWriter& w, const T& v) { w << v; }, inKind);
}

// Reads from wherever the previous value left the reader. An exception skips the remaining reads
// of the kind and goes to the caller's loop.
void readOne(qvNetReader& ioReader, un8 inKind)
{
	// Bytes 0 to 255 fold onto 20 kinds: 39 gives 19, the default branch, and 40 gives 0 again.
	switch (inKind % 20)
	{
	case 0:
		(void)ioReader.getBool();
		(void)ioReader.getInt16();
		(void)ioReader.getUn32();
		(void)ioReader.getInt64();
		break;
	case 1:
	{
		(void)ioReader.getConstStrPtr();
		// Kept tiny so that even short strings from the input meet the size limit passed with it.
		char theSmall[8];
		(void)ioReader.getStrPtr(theSmall, sizeof theSmall);
		// Owns the new string, which is released with delete[] when the case ends.
		std::unique_ptr<char[]> theCopy(ioReader.getNewStrPtr());
		break;
	}
	case 2:
	{
		std::string theBlob;
		ioReader.getData(theBlob);
		break;
	}
	case 3:
		stable<qvProperties>(
		    ioReader, [](qvNetReader& r, qvProperties& v) { r.getProperties(v); },
		    [](qvNetWriter& w, const qvProperties& v) { w.putProperties(v); }, "properties");
		break;
	case 4:
		stable<qvMessage>(
		    ioReader, [](qvNetReader& r, qvMessage& v) { r.getMessage(v); },
		    [](qvNetWriter& w, const qvMessage& v) { w.putMessage(v); }, "message");
		break;
	case 5:
	{
		// Only read, not written back; building the text runs the formatting over whatever the
		// buffer supplied.
		qvErrorMessage theMessage;
		ioReader.getErrorMessage(theMessage);
		(void)theMessage.buildMessage();
		break;
	}
	case 6:
		stable<qvResourceRecord>(ioReader, "record");
		break;
	case 7:
		stable<qvResourceRecord>(
		    ioReader, [](qvNetReader& r, qvResourceRecord& v) { r.getResourceRecord(v); },
		    [](qvNetWriter& w, const qvResourceRecord& v) { w.putResourceRecord(v); }, "record body");
		break;
	case 8:
		stable<qvGUID>(ioReader, "GUID");
		break;
	case 9:
		stable<qvFieldValue>(ioReader, "field value");
		break;
	case 10:
		stable<qvFieldDef>(ioReader, "field definition");
		break;
	case 11:
		stable<qvLease>(ioReader, "lease");
		break;
	case 12:
		stable<qvLeaseEx>(ioReader, "extended lease");
		break;
	case 13:
		stable<qvPool>(ioReader, "pool");
		break;
	case 14:
		stable<qv::Reservation>(ioReader, "reservation");
		break;
	case 15:
		stable<std::vector<qv::Reservation>>(ioReader, "reservations");
		break;
	case 16:
		stable<qvScope>(ioReader, "scope");
		break;
	case 17:
		stable<qvScopeGroup>(ioReader, "scope group");
		break;
	case 18:
		stable<qvScopeInfo>(ioReader, "scope information");
		break;
	default:
		stable<qv::ClientIdentifier>(ioReader, "client identifier");
		(void)ioReader.getDate();
		(void)ioReader.getTime();
		(void)ioReader.getDateTime();
		(void)ioReader.getIPv6();
		// The argument comes from the buffer too, 0 to 255, so it can exceed what was read so far;
		// the caller's position check follows.
		ioReader.unGet(ioReader.getUn8());
		break;
	}
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
	qvFuzzSetUp();
	qvFuzzData theData(inData, inSize);
	// Gives 1 to 8, the size of theKinds: a first byte of 7 gives 8 and one of 8 gives 1 again.
	// With a first byte of 2, three kind bytes follow and the buffer starts at byte 4.
	const un8 theCount = static_cast<un8>(1 + theData.takeUn8() % 8);
	un8 theKinds[8];
	for (un8 i = 0; i < theCount; ++i)
		theKinds[i] = theData.takeUn8();
	const std::string theBuffer = theData.takeRest();
	qvNetReader theReader(theBuffer.data(), static_cast<un32>(theBuffer.size()));
	for (un8 i = 0; i < theCount; ++i)
	{
		// The try is inside the loop so that a failed value does not end the input: the next kind
		// goes on with the same reader in the state the failure left.
		try
		{
			readOne(theReader, theKinds[i]);
		}
		catch (const std::out_of_range&)
		{
			QV_FUZZ_CHECK(!theReader.good() || theReader.remaining() <= theBuffer.size(), "reader state");
		}
		catch (const qvException&)
		{
		}
		// Checked after every value, whether it was read or refused, so a position that ran past
		// the end is caught before the next read uses it.
		QV_FUZZ_CHECK(theReader.count() <= theBuffer.size(), "read position beyond the buffer");
	}
	return 0;
}
