// A value in a dialog's entry field that is not acceptable, with the number of that field.
#pragma once

#include "messages/qvException.h"

class xwEntryException : public qvException
{
public:
	// -1: no single field is at fault.
	xwEntryException(un16 inCode, const char* inTemplate, int32 inFieldIndex = -1)
	    : qvException(inCode, inTemplate), itsFieldIndex(inFieldIndex)
	{
	}
	xwEntryException(un16 inCode, const char* inTemplate, char inC1, const std::string& inV1, int32 inFieldIndex = -1)
	    : qvException(inCode, inTemplate, inC1, inV1), itsFieldIndex(inFieldIndex)
	{
	}
	xwEntryException(const qvErrorMessage& inMessage, int32 inFieldIndex = -1)
	    : qvException(inMessage), itsFieldIndex(inFieldIndex)
	{
	}

	const char* what() const noexcept override { return "xwEntryException"; }

	int32 itsFieldIndex;
};
