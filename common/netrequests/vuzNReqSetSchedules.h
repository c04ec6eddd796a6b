// Saves schedules. No reply is read.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

// One-way request whose payload is a single list of schedules, fixed by the constructor; it
// overrides only the type and name getters, not doResponse().
class vuzNReqSetSchedules : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20DF;

	explicit vuzNReqSetSchedules(const std::vector<yixSchedule>& inSchedules);
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_SetSchedules"; }
	std::string getName() const override { return "SetSchedules"; }
};
