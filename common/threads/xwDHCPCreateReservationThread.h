// Creates reservations and writes their new IDs into the owner's list; with a source reservation
// its options are copied to every new one (not onto the source's own address on its server), and
// a non-empty option 81 value is set on each.
#pragma once

#include <string>
#include <vector>

#include "datastruct/qvFieldValue.h"
#include "threads/xwRequestThread.h"
#include "voskdns/vuzNetTypes.h"

class xwDHCPCreateReservationThread : public xwRequestThread
{
public:
	static constexpr un32 kClientFQDNOption = 81;

	// The owner's list and the source (may be null) must outlive the thread; the owner leaves the
	// list alone until the thread is done.
	xwDHCPCreateReservationThread(std::vector<vuzReservationInfo>& ioReservations,
	                              const vuzReservationInfo* inCopyFromReservation, const qvFieldValue& inOption81,
	                              const std::string& inSaveComment);
	~xwDHCPCreateReservationThread() override;

	void run() override;

private:
	std::vector<vuzReservationInfo>& itsReservations;
	const vuzReservationInfo* itsCopyFromReservation;
	qvFieldValue itsOption81;
	std::string itsSaveComment;
};
