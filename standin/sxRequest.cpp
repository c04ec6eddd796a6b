#include "sxRequest.h"

#include <algorithm>
#include <cstring>

#include "netobjects/qvNetReader.h"

un16 sxRequest::end() const
{
	return itsReader.good() && itsReader.count() == itsReader.size() ? 0 : 772;
}

bool sxSameSecret(const char* inGiven, const std::string& inStored)
{
	const size_t theGiven = std::strlen(inGiven);
	const size_t theLength = std::max(theGiven, inStored.size());
	unsigned char theDifference = theGiven == inStored.size() ? 0 : 1;
	for (size_t i = 0; i < theLength; ++i)
	{
		const unsigned char theA = i < theGiven ? static_cast<unsigned char>(inGiven[i]) : 0;
		const unsigned char theB = i < inStored.size() ? static_cast<unsigned char>(inStored[i]) : 0;
		theDifference |= static_cast<unsigned char>(theA ^ theB);
	}
	return theDifference == 0;
}
