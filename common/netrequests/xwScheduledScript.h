// A script that the central server runs on a schedule: its ID, the script, a flag, three numbers
// and two times. On the wire the second number and the second time come before the first ones.
#pragma once

#include <string>

#include "qvTypes.h"
#include "util/qvDateTime.h"

struct xwScheduledScript
{
	un32 scriptID = 0xFFFFFFFF;
	std::string script;
	bool flag = false;
	un32 n1 = 0;
	un32 n2 = 0;
	qvDateTime t1;
	qvDateTime t2;
	un32 n3 = 0;
};
