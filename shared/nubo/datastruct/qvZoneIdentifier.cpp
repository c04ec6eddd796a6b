/*
 * Builds, compares, orders, prints and transmits the identity of a zone instance. The
 * four-argument constructor normalizes the name and scope once, and the comparisons rely on that.
 * Equality and ordering treat an empty scope and one that qualifies to the zone's name as the
 * same.
 */
#include "datastruct/qvZoneIdentifier.h"

#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetWriter.h"
#include "util/qvStringUtils.h"

namespace
{
std::string qualified(const std::string& inName)
{
	return qvStringUtils::qualifyName(inName, std::string());
}
}

qvZoneIdentifier::qvZoneIdentifier() : itsZoneName(kUninitializedName), itsQualifiedName(kUninitializedName) {}

qvZoneIdentifier::qvZoneIdentifier(const std::string& inView, const std::string& inZoneName,
                                   const std::string& inScope, const std::string& inFourth)
    : itsView(inView), itsZoneName(inZoneName), itsQualifiedName(qualified(qvStringUtils::lowercase(inZoneName))),
      itsScope(qvStringUtils::lowercase(inScope)), itsFourth(inFourth)
{
}

bool qvZoneIdentifier::isDefaultZoneScope() const
{
	return itsScope.empty() || qualified(itsScope) == itsQualifiedName;
}

bool qvZoneIdentifier::isDefaultZoneScope(const std::string& inZoneName, const std::string& inScope)
{
	// Only the scope is qualified here, so the zone name must already be in qualified form to
	// match.
	return inScope.empty() ||
	       qvStringUtils::stringCompare(qualified(inScope).c_str(), inZoneName.c_str(), false) == 0;
}

bool qvZoneIdentifier::operator==(const qvZoneIdentifier& inOther) const
{
	if (itsView != inOther.itsView || itsQualifiedName != inOther.itsQualifiedName || itsFourth != inOther.itsFourth)
		return false;
	if (itsScope == inOther.itsScope)
		return true;
	// With view, name and fourth text equal, an empty scope still matches a named default: for
	// zone example.com, "" equals "Example.com", stored as "example.com".
	if (itsScope.empty())
		return qualified(inOther.itsScope) == itsQualifiedName;
	if (inOther.itsScope.empty())
		return qualified(itsScope) == inOther.itsQualifiedName;
	return false;
}

bool qvZoneIdentifier::operator<(const qvZoneIdentifier& inOther) const
{
	if (const int theOrder = itsView.compare(inOther.itsView))
		return theOrder < 0;
	if (const int theOrder = itsQualifiedName.compare(inOther.itsQualifiedName))
		return theOrder < 0;
	if (const int theOrder = itsFourth.compare(inOther.itsFourth))
		return theOrder < 0;
	// Testing the other side first leaves two default scopes equivalent, in agreement with
	// operator==; default scopes sort before named ones.
	if (inOther.isDefaultZoneScope())
		return false;
	if (isDefaultZoneScope())
		return true;
	return itsScope < inOther.itsScope;
}

// The fourth text is left out, so unequal identifiers can give the same string.
std::string qvZoneIdentifier::asString() const
{
	std::string theText = itsQualifiedName;
	if (!itsView.empty())
		theText += "[" + itsView + "]";
	if (!itsScope.empty())
		theText += "[" + itsScope + "]";
	return theText;
}

qvNetWriter& operator<<(qvNetWriter& ioWriter, const qvZoneIdentifier& inIdentifier)
{
	ioWriter.putString(inIdentifier.zoneName());
	ioWriter.putString(inIdentifier.view());
	ioWriter.putString(inIdentifier.scope());
	ioWriter.putString(inIdentifier.fourth());
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, qvZoneIdentifier& outIdentifier)
{
	// Separate statements fix the read order to match the writer; the constructor takes the view
	// first.
	const std::string theName = ioReader.getConstStrPtr();
	const std::string theView = ioReader.getConstStrPtr();
	const std::string theScope = ioReader.getConstStrPtr();
	const std::string theFourth = ioReader.getConstStrPtr();
	outIdentifier = qvZoneIdentifier(theView, theName, theScope, theFourth);
	return ioReader;
}
