// An IP address space of the central server.
#pragma once

#include <string>

struct xwAddressSpace
{
	// The object reference of the space (object type 25) in its text form, as "{#25-#1}".
	std::string itsReference;
	std::string itsName;
	std::string itsDescription;
};
