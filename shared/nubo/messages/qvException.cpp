#include "messages/qvException.h"

qvException::qvException(un16 inCode) : qvException(qvErrorMessage(inCode)) {}

qvException::qvException(un16 inCode, const char* inTemplate) : qvException(qvErrorMessage(inCode, inTemplate)) {}

qvException::qvException(un16 inCode, const char* inTemplate, char inC1, const std::string& inV1)
    : qvException(qvErrorMessage(inCode, inTemplate, inC1, inV1))
{
}

qvException::qvException(un16 inCode, const char* inTemplate, char inC1, const std::string& inV1, char inC2,
                         const std::string& inV2)
    : qvException(qvErrorMessage(inCode, inTemplate, inC1, inV1, inC2, inV2))
{
}

qvException::qvException(un16 inCode, const char* inTemplate, char inC1, const std::string& inV1, char inC2,
                         const std::string& inV2, char inC3, const std::string& inV3)
    : qvException(qvErrorMessage(inCode, inTemplate, inC1, inV1, inC2, inV2, inC3, inV3))
{
}

qvException::qvException(const qvErrorMessage& inMessage) : itsMessage(inMessage)
{
	itsMessage.buildMessage(itsText);
}
