/*
 * Rows pass through one mutex-guarded vector with an atomic flag beside it, so the taking side can
 * poll without locking; the thread id fixed at construction decides whether a row is queued or
 * refused.
 */
#include "engine/xwIPAMRowHandOver.h"

#include <utility>

#include "threads/qvStMutex.h"

xwIPAMRowHandOver::xwIPAMRowHandOver() : itsOwnThread(std::this_thread::get_id())
{
}

bool xwIPAMRowHandOver::handOver(const xwIPAMRangeListInterface::entry& inEntry)
{
	if (std::this_thread::get_id() == itsOwnThread)
		return false;
	return queue(row(std::in_place_type<xwIPAMRangeListInterface::entry>, inEntry));
}

bool xwIPAMRowHandOver::handOver(const qvIPv6& inAddress, bool inReplied)
{
	if (std::this_thread::get_id() == itsOwnThread)
		return false;
	return queue(row(std::in_place_type<pingReply>, pingReply{inAddress, inReplied}));
}

bool xwIPAMRowHandOver::queue(row&& inRow)
{
	qvStMutex theLock(itsMutex);
	itsRows.push_back(std::move(inRow));
	itsHasRows.store(true, std::memory_order_release);
	return true;
}

bool xwIPAMRowHandOver::take(std::vector<row>& outRows)
{
	outRows.clear();
	if (!itsHasRows.load(std::memory_order_acquire))
		return false;
	qvStMutex theLock(itsMutex);
	outRows.swap(itsRows);
	// Cleared while still locked: a row queued between the swap and this store would otherwise
	// lose its flag and wait unseen.
	itsHasRows.store(false, std::memory_order_release);
	return !outRows.empty();
}

void xwIPAMRowHandOver::clear()
{
	std::vector<row> theDropped;
	take(theDropped);
}
