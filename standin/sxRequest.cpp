/*
 * Gives request handlers their common checks: who is logged on, whether the payload was read
 * exactly to its end, and whether its fields match the ones expected for this call. checkPayload
 * writes its own error text into the response, while end gives only a code.
 */
#include "sxRequest.h"

#include <algorithm>
#include <cstring>

#include "netobjects/qvNetResponse.h"
#include "netobjects/qvNetReader.h"

const std::string& sxRequest::userName() const
{
	static const std::string sNobody;
	return itsConnection.itsLoggedOn ? itsConnection.itsSession.itsUserName : sNobody;
}

un16 sxRequest::end() const
{
	return itsReader.good() && itsReader.count() == itsReader.size() ? 0 : 772;
}

un16 sxRequest::checkPayload(const std::vector<std::pair<std::string, std::string>>& inFields)
{
	const sxExpectedPayload* const theExpected = itsData.findExpectedPayload(itsType, itsCall);
	if (!theExpected)
		return 0;
	for (const auto& [theName, theValue] : inFields)
	{
		// A payload field the fixture does not name is passed over, so an expected payload may
		// list just some of the fields.
		const auto theEntry = theExpected->itsFields.find(theName);
		if (theEntry != theExpected->itsFields.end() && theEntry->second != theValue)
		{
			itsResponse.setErrorMessage(kPayloadDiffersCode, kPayloadDiffers, 'f', theName, 's',
			                            "\"" + theValue + "\" instead of \"" + theEntry->second + "\"");
			return kPayloadDiffersCode;
		}
	}
	// A field the fixture names that this payload does not have.
	for (const auto& [theName, theValue] : theExpected->itsFields)
		if (std::none_of(inFields.begin(), inFields.end(),
		                 [&theName = theName](const auto& inField) { return inField.first == theName; }))
		{
			itsResponse.setErrorMessage(kPayloadDiffersCode, kPayloadDiffers, 'f', theName, 's', "not in the payload");
			return kPayloadDiffersCode;
		}
	return 0;
}

// Differences are gathered with OR, so no later byte can clear an earlier one. The shorter text is
// padded with zeros, and the length test covers what the padding hides: a stored "a" followed by a
// zero byte differs from a given "a" only by its length.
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
