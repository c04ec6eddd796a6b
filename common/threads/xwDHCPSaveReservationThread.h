// Saves changed reservations; with a source reservation its options and option 81 are copied onto
// them, and a flagged option 81 value is set on each.
#pragma once

#include <string>
#include <vector>

#include "datastruct/qvFieldValue.h"
#include "threads/xwRequestThread.h"
#include "voskdns/vuzNetTypes.h"

class xwDHCPSaveReservationThread : public xwRequestThread
{
public:
	static constexpr un32 kClientFQDNOption = 81;

	// The source (may be null) must outlive the thread.
	xwDHCPSaveReservationThread(const std::vector<vuzReservationInfo>& inReservations,
	                            const vuzReservationInfo* inCopyFromReservation, const qvFieldValue& inOption81,
	                            const std::string& inSaveComment);
	~xwDHCPSaveReservationThread() override;

	void run() override;

private:
	std::vector<vuzReservationInfo> itsReservations;
	const vuzReservationInfo* itsCopyFromReservation;
	qvFieldValue itsOption81;
	std::string itsSaveComment;
};
