// The standard texts for unexpected failures; each names the support contact.
#pragma once

#include <string>

#include "messages/qvErrorMessage.h"

namespace qvStandardTexts
{
// "Could not perform operation because available memory is exhausted."
extern const char* const kOutOfMemory;
// 772: "Got unexpected data while handling the request. The server and the client might be incompatible."
extern const char* const kUnexpectedData;
// The support contact's e-mail address (a build setting).
const std::string& supportAddress();
// 261: "An internal error occurred in "$f" line "$l".  Please notify ..."
const std::string& internalErrorAt();
// 261: "An unexpected exception "$e" occurred.  Please notify ..."
const std::string& unexpectedException();
// 261: "An internal error "$e" occurred.  Please notify ..."
const std::string& internalError();
// any code: "An unspecified error "$e" occurred.  Please notify ..."
const std::string& unspecifiedError();

// Ready-made messages from those templates.
qvErrorMessage makeInternalErrorAt(const char* inFile, int inLine);
qvErrorMessage makeUnexpectedException(const std::string& inWhat);
qvErrorMessage makeInternalError(const std::string& inWhat);
qvErrorMessage makeUnspecifiedError(un16 inCode);
}
