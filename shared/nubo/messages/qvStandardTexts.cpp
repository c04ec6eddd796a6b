/*
 * Composes the standard failure texts and wraps them in messages with a code. Each composed text
 * is a template that ends with the support contact, and the make functions fill its placeholders.
 * The templates are built at their first use and kept for the rest of the run, so references to
 * them stay valid.
 */
#include "messages/qvStandardTexts.h"

#include "qvBuildConfig.h"

namespace qvStandardTexts
{
const char* const kOutOfMemory = "Could not perform operation because available memory is exhausted.";
const char* const kUnexpectedData =
    "Got unexpected data while handling the request. The server and the client might be incompatible.";

const std::string& supportAddress()
{
	// A function-local static is initialised once, at the first call, even when several threads
	// make that call together.
	static const std::string theAddress = QV_SUPPORT_EMAIL;
	return theAddress;
}

namespace
{
std::string withContact(const char* inBeginning)
{
	return std::string(inBeginning) + "  Please notify Corvane Technical Support at " + supportAddress() + ".";
}
}

const std::string& internalErrorAt()
{
	static const std::string theText = withContact("An internal error occurred in \"$f\" line \"$l\".");
	return theText;
}

const std::string& unexpectedException()
{
	static const std::string theText = withContact("An unexpected exception \"$e\" occurred.");
	return theText;
}

const std::string& internalError()
{
	static const std::string theText = withContact("An internal error \"$e\" occurred.");
	return theText;
}

const std::string& unspecifiedError()
{
	static const std::string theText = withContact("An unspecified error \"$e\" occurred.");
	return theText;
}

qvErrorMessage makeInternalErrorAt(const char* inFile, int inLine)
{
	// A null file name becomes an empty value, because a std::string must not be built from a null
	// pointer.
	return qvErrorMessage(261, internalErrorAt().c_str(), 'f', inFile ? inFile : "", 'l', std::to_string(inLine));
}

qvErrorMessage makeUnexpectedException(const std::string& inWhat)
{
	return qvErrorMessage(261, unexpectedException().c_str(), 'e', inWhat);
}

qvErrorMessage makeInternalError(const std::string& inWhat)
{
	return qvErrorMessage(261, internalError().c_str(), 'e', inWhat);
}

qvErrorMessage makeUnspecifiedError(un16 inCode)
{
	// The code serves twice, as the message's own code and as the value shown for "$e".
	return qvErrorMessage(inCode, unspecifiedError().c_str(), 'e', std::to_string(inCode));
}
}
