#include "messages/qvException.h"

// Each form builds its message in place: a temporary message copied in would cost every throw
// the copies of its template and parameters.
qvException::qvException(un16 inCode) : itsMessage(inCode)
{
	itsMessage.buildMessage(itsText);
}

qvException::qvException(un16 inCode, const char* inTemplate) : itsMessage(inCode, inTemplate)
{
	itsMessage.buildMessage(itsText);
}

qvException::qvException(un16 inCode, const char* inTemplate, char inC1, const std::string& inV1)
    : itsMessage(inCode, inTemplate, inC1, inV1)
{
	itsMessage.buildMessage(itsText);
}

qvException::qvException(un16 inCode, const char* inTemplate, char inC1, const std::string& inV1, char inC2,
                         const std::string& inV2)
    : itsMessage(inCode, inTemplate, inC1, inV1, inC2, inV2)
{
	itsMessage.buildMessage(itsText);
}

qvException::qvException(un16 inCode, const char* inTemplate, char inC1, const std::string& inV1, char inC2,
                         const std::string& inV2, char inC3, const std::string& inV3)
    : itsMessage(inCode, inTemplate, inC1, inV1, inC2, inV2, inC3, inV3)
{
	itsMessage.buildMessage(itsText);
}

qvException::qvException(const qvErrorMessage& inMessage) : itsMessage(inMessage)
{
	itsMessage.buildMessage(itsText);
}
