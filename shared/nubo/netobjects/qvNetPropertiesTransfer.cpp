/*
 * Packs a property set into packets and unpacks it again, for requests and responses alike. The
 * sending methods put the writer's content and the pair count into the first packet, then let
 * putPairs fill the remaining room. itsIndex carries the position from one packet to the next, so
 * the set must keep its order and size until the last packet is out. The receiving methods hand
 * each chunk to getPairs, which adds the pairs to the target set.
 */
#include "netobjects/qvNetPropertiesTransfer.h"

#include <stdexcept>
#include <string>

#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetWriter.h"
#include "threads/qvProgress.h"
#include "util/qvProperties.h"

namespace
{
// Writes the pairs from ioIndex on into the writer until one does not fit. Returns false when a
// pair does not fit although the packet held nothing else: it can never be sent.
bool putPairs(const qvProperties* inProperties, un32 inCount, un32& ioIndex, qvNetWriter& ioWriter, bool inFresh,
              std::string& outTooLarge)
{
	while (inProperties && ioIndex < inCount)
	{
		std::string theKey;
		std::string theValue;
		inProperties->getItem(ioIndex, theKey, theValue);
		// If the key fits but the value does not, the key must go too: with a mark of 100 and a
		// count of 110 after the key, 10 bytes are taken back.
		const un32 theMark = ioWriter.count();
		try
		{
			ioWriter.putString(theKey);
			ioWriter.putString(theValue);
		}
		catch (const std::out_of_range&)
		{
			// The pair opens the next packet.
			ioWriter.unPut(ioWriter.count() - theMark);
			// In the first packet the writer's content and the count take up room, so a pair that
			// fails there gets another try in the next one.
			if (inFresh && theMark == 0)
			{
				outTooLarge = theKey;
				return false;
			}
			return true;
		}
		// Advanced only once both texts are in, so the index names the next pair to send.
		++ioIndex;
	}
	return true;
}

// Reads the pairs of one chunk; the first chunk begins with the count.
void getPairs(qvProperties* inProperties, const un8* inData, un32 inLength, bool inFirst, un32& ioIndex,
              un32& ioCount)
{
	qvNetReader theReader(inData, inLength);
	if (inFirst)
	{
		ioIndex = 0;
		ioCount = theReader.getUn32();
	}
	// The loop is driven by the bytes left, not by the count; a chunk that ends inside a pair
	// makes the reader throw.
	while (theReader.remaining() > 0)
	{
		const std::string theKey = theReader.getConstStrPtr();
		const std::string theValue = theReader.getConstStrPtr();
		// Without a target set the pairs are still consumed and counted.
		if (inProperties)
			inProperties->putString(theKey, theValue);
		++ioIndex;
	}
}
}

un32 qvNetReqPropertiesToNet::copyToNet(un8* outDestination, un32 inRoom, un16& outError, bool& outLast)
{
	qvNetWriter theWriter(outDestination, inRoom);
	// Relies on the packet counter already standing at 1 during the first call.
	const bool theFirst = itsPacketsSent == 1;
	if (theFirst)
	{
		itsIndex = 0;
		itsCount = itsProperties ? static_cast<un32>(itsProperties->count()) : 0;
		theWriter.putData(itsWriter.getBuffer(), itsWriter.count());
		theWriter.putUn32(itsCount);
		if (itsProgress)
			itsProgress->setValues(0, itsCount, 0);
	}
	std::string theTooLarge;
	if (!putPairs(itsProperties, itsCount, itsIndex, theWriter, !theFirst, theTooLarge))
		setErrorMessage(qvNetPropertiesBody::kPairTooLargeCode, qvNetPropertiesBody::kPairTooLargeText, 'k',
		                theTooLarge);
	// An empty or null set gives 0 >= 0, so its first packet is also its last.
	outLast = itsIndex >= itsCount;
	outError = getErrorCode();
	if (outLast)
	{
		// The modified flag is cleared only when the last pair is packed, not after a partial
		// transfer.
		if (itsProperties)
			itsProperties->setModified(false);
		setNextState(state_idle);
	}
	else
		setNextState(state_write);
	if (itsProgress)
		itsProgress->setCurValue(itsIndex);
	return theWriter.count();
}

un16 qvNetReqNetToProperties::copyFromNet(const un8* inData, un32 inLength, bool inLast)
{
	const bool theFirst = itsPacketsReceived == 1;
	getPairs(itsProperties, inData, inLength, theFirst, itsIndex, itsCount);
	if (theFirst && itsProgress)
		itsProgress->setValues(0, itsCount, 0);
	if (itsProgress)
		itsProgress->setCurValue(itsIndex);
	if (inLast)
	{
		if (itsProperties)
			itsProperties->setModified(false);
		setNextState(state_done);
	}
	return 0;
}

un32 qvNetResPropertiesToNet::copyToNet(un8* outDestination, un32 inRoom, un16& outError, bool& outLast)
{
	qvNetWriter theWriter(outDestination, inRoom);
	// A flag of its own, not the packet counter, marks the first packet here.
	const bool theFirst = !itsStarted;
	if (theFirst)
	{
		itsStarted = true;
		itsIndex = 0;
		itsCount = itsProperties ? static_cast<un32>(itsProperties->count()) : 0;
		theWriter.putData(itsWriter.getBuffer(), itsWriter.count());
		theWriter.putUn32(itsCount);
	}
	std::string theTooLarge;
	if (!putPairs(itsProperties, itsCount, itsIndex, theWriter, !theFirst, theTooLarge))
		setErrorMessage(qvNetPropertiesBody::kPairTooLargeCode, qvNetPropertiesBody::kPairTooLargeText, 'k',
		                theTooLarge);
	outLast = itsIndex >= itsCount;
	outError = getErrorCode();
	// The request goes idle after its last packet because a reply follows; the response is done.
	setNextState(outLast ? state_done : state_write);
	return theWriter.count();
}

un16 qvNetResNetToProperties::copyFromNet(const un8* inData, un32 inLength, bool inLast)
{
	getPairs(itsProperties, inData, inLength, itsPacketsReceived == 1, itsIndex, itsCount);
	// The reply may start only after the last chunk of the request body is read.
	if (inLast)
		prepareForWrite();
	return 0;
}
