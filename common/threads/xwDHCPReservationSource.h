// The reservation whose options new or saved reservations receive: reads its option definitions,
// option values and (when asked) option 81 once, then copies them onto other reservations, never
// onto the source's own first address on its own server.
#pragma once

#include <string>

#include "datastruct/qvFieldUtil.h"
#include "voskdns/vuzNetTypes.h"

class xwRequestThread;

class xwDHCPReservationSource
{
public:
	explicit xwDHCPReservationSource(const vuzReservationInfo* inSource) : itsSource(inSource) {}

	void read(xwRequestThread& inThread, bool inWithOption81);
	// Sets the source's options on the reservation (and its option 81 when one was read), unless
	// it is the source's own address on the same server.
	void copyTo(xwRequestThread& inThread, const vuzReservationInfo& inReservation, const std::string& inSaveComment);

private:
	const vuzReservationInfo* itsSource;
	qvFieldDefList itsDefinitions;
	qvFieldValueList itsOptions;
	qvFieldValueList itsOption81;
};
