// The state of a managed DNS or DHCP server as the central server reports it (a 32-bit code).
#pragma once

#include "qvTypes.h"

enum vuzServerState : un32
{
	serverState_unknown = 0,
	serverState_ok = 1,
	serverState_usable5 = 5,
	// Usable, but shown with a warning.
	serverState_warning = 6,
	serverState_disabled = 7
};
