/*
 * Keeps one DNS record as texts (owner name, TTL, TAB-separated data) and converts it to and from
 * other forms. A record tied to a collection holds its names relative to that collection's zone:
 * the constructors and setters clip the zone, while fullyQualifiedString, getDataField and
 * addDomainDataSuffix put it back. Which fields are names follows from the type, so the type must
 * be right before data is set. Comment and properties live in a separate block that is allocated
 * when first needed. The stream operators write the names as held, and reading gives a record tied
 * to no collection.
 */
#include "datastruct/qvResourceRecord.h"

#include <algorithm>
#include <cctype>

#include "datastruct/qvObjReference.h"
#include "datastruct/qvRecordCollection.h"
#include "debug/qvInfoLog.h"
#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetWriter.h"
#include "util/qvIPv6.h"
#include "util/qvProperties.h"
#include "util/qvStringParser.h"
#include "util/qvStringUtils.h"
#include "util/qvXMLUtil.h"
#include "util/qvXMLWriter.h"

namespace
{
// Changes only a to z, whatever the locale, so bytes above 127 stay as they are.
char upperAscii(char inC)
{
	return (inC >= 'a' && inC <= 'z') ? static_cast<char>(inC - 'a' + 'A') : inC;
}

char lowerAscii(char inC)
{
	return (inC >= 'A' && inC <= 'Z') ? static_cast<char>(inC - 'A' + 'a') : inC;
}

bool sameChar(char inA, char inB, bool inCaseSensitive)
{
	return inCaseSensitive ? inA == inB : upperAscii(inA) == upperAscii(inB);
}

bool equalText(const std::string& inA, const std::string& inB, bool inCaseSensitive)
{
	// Equal sizes let the loop below index both texts with one bound.
	if (inA.size() != inB.size())
		return false;
	for (size_t i = 0; i < inA.size(); ++i)
		if (!sameChar(inA[i], inB[i], inCaseSensitive))
			return false;
	return true;
}

// Orders the whole texts with ASCII letters compared as upper case (a shorter prefix first).
int compareNoCase(const std::string& inA, const std::string& inB)
{
	const size_t theLength = std::min(inA.size(), inB.size());
	for (size_t i = 0; i < theLength; ++i)
	{
		// Compared as unsigned, so bytes above 127 sort after ASCII whether or not char is signed.
		// Upper case puts the underscore (95) after the letters (65 to 90).
		const auto theA = static_cast<unsigned char>(upperAscii(inA[i]));
		const auto theB = static_cast<unsigned char>(upperAscii(inB[i]));
		if (theA != theB)
			return theA < theB ? -1 : 1;
	}
	if (inA.size() == inB.size())
		return 0;
	return inA.size() < inB.size() ? -1 : 1;
}

bool startsWithNoCase(const std::string& inText, const char* inPrefix)
{
	// The length is tested before the text is read, so a text shorter than the prefix gives false.
	// An empty prefix matches any text.
	size_t i = 0;
	for (; inPrefix[i] != '\0'; ++i)
		if (i >= inText.size() || upperAscii(inText[i]) != upperAscii(inPrefix[i]))
			return false;
	return true;
}

// Gives at least one field: an empty text is one empty field, and a trailing TAB adds an empty one
// at the end. joinFields restores exactly the same text.
std::vector<std::string> splitFields(const std::string& inData)
{
	std::vector<std::string> theFields;
	size_t theStart = 0;
	for (;;)
	{
		const size_t theTab = inData.find(kDataSeperator, theStart);
		if (theTab == std::string::npos)
		{
			theFields.emplace_back(inData, theStart);
			return theFields;
		}
		theFields.emplace_back(inData, theStart, theTab - theStart);
		theStart = theTab + 1;
	}
}

std::string joinFields(const std::vector<std::string>& inFields)
{
	std::string theData;
	for (size_t i = 0; i < inFields.size(); ++i)
	{
		if (i != 0)
			theData += kDataSeperator;
		theData += inFields[i];
	}
	return theData;
}

// Clips the zone from field n of the data; true when something was cut.
bool clipField(const std::string& inZone, std::string& ioData, un32 inField)
{
	std::vector<std::string> theFields = splitFields(ioData);
	// Data with too few fields is left alone, and the text is joined anew only when something was
	// cut.
	if (inField >= theFields.size())
		return false;
	if (!qvResourceRecord::clipDomainNameSuffix(inZone, theFields[inField]))
		return false;
	ioData = joinFields(theFields);
	return true;
}

// True when the text continues at inPos with the pattern.
bool continuesWith(const std::string& inText, size_t inPos, const std::string& inPattern, bool inCaseSensitive)
{
	// The position is checked before the subtraction, which would otherwise wrap around to a huge
	// length.
	if (inPattern.empty() || inPos > inText.size() || inText.size() - inPos < inPattern.size())
		return false;
	for (size_t i = 0; i < inPattern.size(); ++i)
		if (!sameChar(inText[inPos + i], inPattern[i], inCaseSensitive))
			return false;
	return true;
}

// A DNS character-string has a one-byte length. The limit is applied to the text as held, where an
// escape such as \065 counts as four characters.
constexpr size_t kMaxTextString = 255;

}

// The extras of a new record: only a comment, if any.
std::unique_ptr<qvResourceRecord::Extras> qvResourceRecord::commentExtras(const std::string& inComment)
{
	// Null stands for no comment and no properties, which spares a plain record the allocation.
	if (inComment.empty())
		return nullptr;
	auto theExtras = std::make_unique<Extras>();
	theExtras->itsComment = inComment;
	return theExtras;
}

// A copy's extras: the comment and the properties that are not empty.
std::unique_ptr<qvResourceRecord::Extras> qvResourceRecord::copyExtras(const std::unique_ptr<Extras>& inExtras)
{
	if (!inExtras)
		return nullptr;
	// An empty properties object, as the non-const properties() may leave behind, is not worth
	// copying; the copy may thus have no extras where the source has some.
	const bool theWithProperties = inExtras->itsProperties && !inExtras->itsProperties->empty();
	if (inExtras->itsComment.empty() && !theWithProperties)
		return nullptr;
	auto theExtras = std::make_unique<Extras>();
	theExtras->itsComment = inExtras->itsComment;
	if (theWithProperties)
		theExtras->itsProperties = std::make_unique<qvProperties>(*inExtras->itsProperties);
	return theExtras;
}

// ---- Construction ----

qvResourceRecord::qvResourceRecord() = default;

// With a null collection the names stay as given. The collection is set in the initialiser list,
// so makeRelative can already ask it for the zone.
qvResourceRecord::qvResourceRecord(qvRecordCollection* inCollection, un32 inRecordID, const std::string& inName,
                                   const std::string& inTTL, qvResRecType inType, const std::string& inData,
                                   const std::string& inComment, un32 inAging, bool inEnabled)
    : itsName(inName),
      itsTTL(inTTL),
      itsData(inData),
      itsExtras(commentExtras(inComment)),
      itsCollection(inCollection),
      itsRecordID(inRecordID),
      itsType(inType),
      itsAging(inAging),
      itsEnabled(inEnabled)
{
	makeRelative();
	// No string of a text shorter than the limit is cut.
	if (itsType == kTXTRecord && itsData.size() > kMaxTextString)
		itsData = splitLongDataStrings(itsData, kMaxTextString);
}

// Sets no record ID. With inNoSplit a long TXT string is kept whole.
qvResourceRecord::qvResourceRecord(qvRecordCollection* inCollection, const std::string& inName,
                                   const std::string& inTTL, qvResRecType inType, const std::string& inData,
                                   const std::string& inComment, un32 inAging, bool inEnabled, bool inNoSplit)
    : itsName(inName),
      itsTTL(inTTL),
      itsData(inData),
      itsExtras(commentExtras(inComment)),
      itsCollection(inCollection),
      itsType(inType),
      itsAging(inAging),
      itsEnabled(inEnabled)
{
	makeRelative();
	if (itsType == kTXTRecord && !inNoSplit && itsData.size() > kMaxTextString)
		itsData = splitLongDataStrings(itsData, kMaxTextString);
}

// Does not take over itsCollection or itsAlignedLayout, unlike the assignment operators. The names
// are copied as held, so those relative to the source's zone stay relative without a tie to that
// zone.
qvResourceRecord::qvResourceRecord(const qvResourceRecord& inOther)
    : itsName(inOther.itsName),
      itsTTL(inOther.itsTTL),
      itsData(inOther.itsData),
      itsExtras(copyExtras(inOther.itsExtras)),
      itsRecordID(inOther.itsRecordID),
      itsType(inOther.itsType),
      itsAging(inOther.itsAging),
      itsFromComment(inOther.itsFromComment),
      itsEnabled(inOther.itsEnabled)
{
}

// Must stay noexcept: qvRecordStore asserts at compile time that its entries move into place
// without throwing. Like the copy constructor it leaves out the collection and the layout flag.
qvResourceRecord::qvResourceRecord(qvResourceRecord&& inOther) noexcept
    : itsName(std::move(inOther.itsName)),
      itsTTL(std::move(inOther.itsTTL)),
      itsData(std::move(inOther.itsData)),
      itsExtras(std::move(inOther.itsExtras)),
      itsRecordID(inOther.itsRecordID),
      itsType(inOther.itsType),
      itsAging(inOther.itsAging),
      itsFromComment(inOther.itsFromComment),
      itsEnabled(inOther.itsEnabled)
{
}

// Takes over the source's collection as well, so a record filed elsewhere is tied to the source's
// collection afterwards. The names are copied as held and not clipped again.
qvResourceRecord& qvResourceRecord::operator=(const qvResourceRecord& inOther)
{
	if (this == &inOther)
		return *this;
	itsFromComment = inOther.itsFromComment;
	itsRecordID = inOther.itsRecordID;
	itsName = inOther.itsName;
	itsType = inOther.itsType;
	itsTTL = inOther.itsTTL;
	itsData = inOther.itsData;
	itsExtras = copyExtras(inOther.itsExtras);
	itsAging = inOther.itsAging;
	itsEnabled = inOther.itsEnabled;
	itsCollection = inOther.itsCollection;
	itsAlignedLayout = inOther.itsAlignedLayout;
	return *this;
}

qvResourceRecord& qvResourceRecord::operator=(qvResourceRecord&& inOther) noexcept
{
	// Moving a string onto itself may lose its text, so self-assignment has to end here.
	if (this == &inOther)
		return *this;
	itsFromComment = inOther.itsFromComment;
	itsRecordID = inOther.itsRecordID;
	itsName = std::move(inOther.itsName);
	itsType = inOther.itsType;
	itsTTL = std::move(inOther.itsTTL);
	itsData = std::move(inOther.itsData);
	itsExtras = std::move(inOther.itsExtras);
	itsAging = inOther.itsAging;
	itsEnabled = inOther.itsEnabled;
	itsCollection = inOther.itsCollection;
	itsAlignedLayout = inOther.itsAlignedLayout;
	return *this;
}

qvResourceRecord::~qvResourceRecord() = default;

void qvResourceRecord::setComment(const std::string& inComment)
{
	if (inComment.empty())
	{
		// An empty comment frees the extras unless a properties object still needs them; then only
		// the comment text goes.
		if (itsExtras && !itsExtras->itsProperties)
			itsExtras.reset();
		else if (itsExtras)
			itsExtras->itsComment.clear();
		return;
	}
	if (!itsExtras)
		itsExtras = std::make_unique<Extras>();
	itsExtras->itsComment = inComment;
}

const qvProperties& qvResourceRecord::properties() const
{
	// One shared empty object serves the records without properties, so reading through a const
	// record allocates nothing.
	static const qvProperties sNone;
	return itsExtras && itsExtras->itsProperties ? *itsExtras->itsProperties : sNone;
}

// Creates the object on access, even if the caller only reads. A properties object may therefore
// exist and be empty, which is why hasProperties also tests empty().
qvProperties& qvResourceRecord::properties()
{
	if (!itsExtras)
		itsExtras = std::make_unique<Extras>();
	if (!itsExtras->itsProperties)
		itsExtras->itsProperties = std::make_unique<qvProperties>();
	return *itsExtras->itsProperties;
}

bool qvResourceRecord::hasProperties() const
{
	return itsExtras && itsExtras->itsProperties && !itsExtras->itsProperties->empty();
}

void qvResourceRecord::setProperties(const qvProperties& inProperties)
{
	// Setting nothing on a record that has nothing must not allocate; where an object exists,
	// empty properties overwrite it.
	if (inProperties.empty() && !(itsExtras && itsExtras->itsProperties))
		return;
	properties() = inProperties;
}

void qvResourceRecord::makeRelative()
{
	if (!itsCollection)
		return;
	const std::string& theZone = itsCollection->getDomainName();
	// clipDomainNameSuffix reads an empty suffix as the root, so without this return a collection
	// with no zone name would have its owner names clipped against ".".
	if (theZone.empty())
		return;
	clipDomainNameSuffix(theZone, itsName);
	clipDomainDataSuffix(theZone, itsType, itsData);
}

// ---- Setters ----

void qvResourceRecord::setName(const std::string& inName)
{
	// Stored first and clipped in place; without a collection the name stays as given.
	itsName = inName;
	clipDomainNameSuffix(itsName);
}

void qvResourceRecord::setType(qvResRecType inType)
{
	// A filed record stands in the store's list for its type. Changing the type here would leave
	// it in the wrong list, so filed records go through the collection's setRecordType.
	qvAssert(!itsCollection);
	itsType = inType;
}

void qvResourceRecord::setData(const std::string& inData)
{
	// The data is clipped by the rules of the current type, so a new type has to be set before its
	// data.
	itsData = inData;
	clipSuffixInDataString();
}

void qvResourceRecord::setDataField(un32 inField, const std::string& inValue)
{
	// Missing fields are filled in empty: setting field 3 of the data "a" gives a, two empty
	// fields and the value. Only the field being set is clipped. A TAB inside the value would turn
	// it into two fields.
	std::vector<std::string> theFields = splitFields(itsData);
	if (theFields.size() < static_cast<size_t>(inField) + 1)
		theFields.resize(static_cast<size_t>(inField) + 1);
	theFields[inField] = inValue;
	if (itsCollection && isDomainNameDataField(itsType, inField))
		clipDomainNameSuffix(theFields[inField]);
	itsData = joinFields(theFields);
}

// ---- Data fields ----

un32 qvResourceRecord::countDataFields(const std::string& inData)
{
	// Empty data counts as one field, in agreement with splitFields.
	return static_cast<un32>(std::count(inData.begin(), inData.end(), kDataSeperator)) + 1;
}

std::string qvResourceRecord::getField(const std::string& inData, un32 inField)
{
	// Steps over inField separators without building a list. For field 1 of "10", TAB, "mail" the
	// TAB is at 2, the field starts at 3 and runs to the end. A field past the last one gives an
	// empty text, the same as a field that is there but empty.
	size_t theStart = 0;
	for (un32 i = 0; i < inField; ++i)
	{
		const size_t theTab = inData.find(kDataSeperator, theStart);
		if (theTab == std::string::npos)
			return std::string();
		theStart = theTab + 1;
	}
	const size_t theEnd = inData.find(kDataSeperator, theStart);
	return inData.substr(theStart, theEnd == std::string::npos ? std::string::npos : theEnd - theStart);
}

bool qvResourceRecord::isEmptyDataField(const std::string& inData, un32 inField)
{
	return getField(inData, inField).empty();
}

std::string qvResourceRecord::getDataField(un32 inField, bool inQualify) const
{
	// Only name fields are qualified, here with the collection's zone. The overload with inOrigin
	// uses the given origin and needs no collection.
	std::string theField = getField(itsData, inField);
	if (inQualify && isDomainNameDataField(itsType, inField))
		return fullyQualifiedString(theField);
	return theField;
}

std::string qvResourceRecord::getDataField(un32 inField, const std::string& inOrigin) const
{
	std::string theField = getField(itsData, inField);
	if (isDomainNameDataField(itsType, inField))
		return qvStringUtils::qualifyName(theField, inOrigin);
	return theField;
}

// Gives -1 for a missing or unreadable TTL, so that 0 remains a real value.
int32 qvResourceRecord::TTLAsInt() const
{
	int32 theSeconds = 0;
	const std::string& theTTL = itsTTL.text();
	if (theTTL.empty() || !qvStringParser::parseTTLString(theTTL.c_str(), static_cast<un32>(theTTL.size()), theSeconds))
		return -1;
	return theSeconds;
}

void qvResourceRecord::removeShortHandNotation()
{
	// True only when the text was converted. Empty texts, plain digits and texts that do not parse
	// give false and are left as they stand.
	auto theSeconds = [](const std::string& inText, std::string& outSeconds) {
		int32 theValue = 0;
		if (inText.empty() || qvStringUtils::isDigits(inText.c_str()) ||
		    !qvStringParser::parseTTLString(inText.c_str(), static_cast<un32>(inText.size()), theValue))
			return false;
		outSeconds = qvStringUtils::int32ToStr(theValue);
		return true;
	};
	std::string theText;
	if (theSeconds(itsTTL.text(), theText))
		itsTTL = theText;
	if (itsType == kSOARecord)
	{
		// Fields 0 and 1 of SOA data are names and field 2 is the serial, which must not be read
		// as a time; the times start at 3. setDataField replaces a field that exists, so the count
		// stays right during the loop.
		const un32 theCount = countDataFields(itsData);
		for (un32 n = 3; n < theCount; ++n)
			if (theSeconds(getField(itsData, n), theText))
				setDataField(n, theText);
	}
}

qvIPv6 qvResourceRecord::getIPAddress() const
{
	if (!isAddressRecord())
		return qvIPv6();
	return qvIPv6(itsData);
}

// ---- Relative and absolute names ----

bool qvResourceRecord::clipDomainNameSuffix(const std::string& inSuffix, std::string& ioName)
{
	// An empty suffix means the root zone. The end position means no match, so an empty name is
	// never cut.
	static const std::string kRoot = ".";
	const std::string& theSuffix = inSuffix.empty() ? kRoot : inSuffix;
	const auto thePos = qvStringUtils::findIfSuffix(ioName.begin(), ioName.end(), theSuffix, true, false);
	if (thePos == ioName.end())
		return false;
	ioName.erase(thePos, ioName.end());
	return true;
}

std::string qvResourceRecord::zoneSuffix() const
{
	// Never gives an empty text: a record without a collection or a zone name is treated as
	// standing in the root zone.
	if (!itsCollection || itsCollection->getDomainName().empty())
		return ".";
	return itsCollection->getDomainName();
}

bool qvResourceRecord::clipDomainNameSuffix(std::string& ioName) const
{
	if (!itsCollection)
		return false;
	return clipDomainNameSuffix(zoneSuffix(), ioName);
}

bool qvResourceRecord::clipDomainDataSuffix(const std::string& inZone, qvResRecType inType, std::string& ioData)
{
	// Without a zone name, or in the root zone, the data keeps its names as they are, whereas the
	// owner name is still clipped against the root.
	if (inZone.empty() || inZone == ".")
		return false;
	// The fields clipped here must match those isDomainNameDataField names, because
	// addDomainDataSuffix uses that method to put the zone back.
	switch (getRecordFormat(inType))
	{
	case kFormatDomainName:
	case kFormatNumberAndName:
	case kFormatSRV:
		// In these formats the name is the last field, so the end of the data is the end of the
		// name and no split is needed. The result true here means that the format has names, not
		// that something was cut.
		clipDomainNameSuffix(inZone, ioData);
		return true;
	case kFormatTwoNames:
	case kFormatSOA:
		clipField(inZone, ioData, 0);
		clipField(inZone, ioData, 1);
		return true;
	case kFormatNAPTR:
	{
		// Fields 2 to 4 are held without their quotes and addDomainDataSuffix quotes them again.
		// The data is rewritten even when the name in field 5 was not cut and the result is false.
		std::vector<std::string> theFields = splitFields(ioData);
		for (size_t n = 2; n <= 4 && n < theFields.size(); ++n)
			theFields[n] = qvStringUtils::unQuoteString(theFields[n]);
		bool theClipped = false;
		if (theFields.size() > 5)
			theClipped = clipDomainNameSuffix(inZone, theFields[5]);
		ioData = joinFields(theFields);
		return theClipped;
	}
	case kFormatRRSIG:
		return clipField(inZone, ioData, 7);
	case kFormatNSEC:
		return clipField(inZone, ioData, 0);
	default:
		return false;
	}
}

void qvResourceRecord::clipDomainSuffix(const std::string& inZone)
{
	clipDomainNameSuffix(inZone, itsName);
	clipDomainDataSuffix(inZone, itsType, itsData);
}

void qvResourceRecord::clipSuffixInDataString()
{
	// Uses the collection's own zone name; an empty one leaves the data unchanged.
	if (itsCollection)
		clipDomainDataSuffix(itsCollection->getDomainName(), itsType, itsData);
}

bool qvResourceRecord::addDomainDataSuffix(const std::string& inZone, qvResRecType inType, std::string& ioData)
{
	if (inZone.empty())
		return false;
	// With "@" as the zone an empty name field becomes "@" and the other names stay relative.
	const bool theKeepRelative = inZone == "@";
	const bool theRoot = inZone[0] == '.';
	// The fields are changed where they stand: a data text without a field to change is left as it is.
	bool theChanged = false;
	size_t theStart = 0;
	for (un32 n = 0;; ++n)
	{
		// After the last TAB find gives npos, which min turns into the end of the data. Every
		// change below moves theEnd along with the text, so it goes on marking the end of this
		// field.
		size_t theEnd = std::min(ioData.find(kDataSeperator, theStart), ioData.size());
		if (isDomainNameDataField(inType, n))
		{
			if (theEnd == theStart)
			{
				// An empty name stands for the zone itself, so it gets the zone without a dot in
				// front.
				ioData.insert(theStart, inZone);
				theEnd += inZone.size();
				theChanged = true;
			}
			else if (ioData[theEnd - 1] != '.' && !theKeepRelative)
			{
				// In the root zone the name is followed directly by the zone's ".".
				if (!theRoot)
					ioData.insert(theEnd++, 1, '.');
				// For "10", TAB, "mail" and the zone example.com. the field runs from 3 to 7: the
				// dot goes in at 7 and the zone at 8, giving mail.example.com. in field 1. A name
				// that already ends in a dot is absolute and never gets here.
				ioData.insert(theEnd, inZone);
				theEnd += inZone.size();
				theChanged = true;
			}
		}
		else if (inType == kNAPTRRecord && n >= 2 && n <= 4)
		{
			// Quoting changes the length of the field, so theEnd is worked out anew from its
			// start.
			const std::string theQuoted = qvStringUtils::quoteString(ioData.substr(theStart, theEnd - theStart));
			ioData.replace(theStart, theEnd - theStart, theQuoted);
			theEnd = theStart + theQuoted.size();
			theChanged = true;
		}
		// The end of the field is its separator, or the end of the data after the last field.
		if (theEnd >= ioData.size())
			return theChanged;
		// After a trailing TAB this equals the size, and the next round still handles the empty
		// last field.
		theStart = theEnd + 1;
	}
}

std::string qvResourceRecord::fullyQualifiedString(const std::string& inText) const
{
	// A trailing dot marks an absolute name, which is returned as it is, as is any text when there
	// is no collection.
	if (!itsCollection || (!inText.empty() && inText.back() == '.'))
		return inText;
	const std::string& theZone = itsCollection->getDomainName();
	if (inText.empty())
	{
		// An empty text means the zone itself, which needs a zone name to stand for.
		qvAssert(!itsCollection->getDomainName().empty());
		return theZone;
	}
	// The root zone's name is itself the dot: "com" becomes "com." and not "com..".
	if (!theZone.empty() && theZone[0] == '.')
		return inText + theZone;
	return inText + "." + theZone;
}

// ---- Comparison and hashing ----

bool qvResourceRecord::equal(const qvResourceRecord& inA, const qvResourceRecord& inB, bool inCaseSensitive,
                             bool inIgnoreComment, bool inIgnoreEnabled, bool inIgnoreTTL)
{
	// For comment records only the comment text counts, including its case; the switches have no
	// effect.
	if (inA.isCommentRecord())
		return inB.isCommentRecord() && inA.comment() == inB.comment();
	if (inA.itsType != inB.itsType)
		return false;
	// Texts are compared as held: a relative name and its absolute form differ here, and so do the
	// TTLs "1h" and "3600". equalData is the comparison that sees through the zone name.
	if (!equalText(inA.itsName, inB.itsName, inCaseSensitive) || !equalText(inA.itsData, inB.itsData, inCaseSensitive))
		return false;
	if (!inIgnoreTTL && !equalText(inA.itsTTL.text(), inB.itsTTL.text(), inCaseSensitive))
		return false;
	// Case is ignored in comments even when inCaseSensitive is set.
	if (!inIgnoreComment && !equalText(inA.comment(), inB.comment(), false))
		return false;
	if (!inIgnoreEnabled && inA.itsEnabled != inB.itsEnabled)
		return false;
	return true;
}

bool qvResourceRecord::fullCompare(const qvResourceRecord& inA, const qvResourceRecord& inB)
{
	// A less-than test for sorting: name, type number, data, TTL, comment, then enabled before
	// disabled. Each step decides only when the ones before it tie. Case is ignored, so records
	// that differ only in case count as equivalent.
	if (const int theOrder = compareNoCase(inA.itsName, inB.itsName))
		return theOrder < 0;
	if (inA.itsType != inB.itsType)
		return inA.itsType < inB.itsType;
	if (const int theOrder = compareNoCase(inA.itsData, inB.itsData))
		return theOrder < 0;
	if (const int theOrder = compareNoCase(inA.itsTTL.text(), inB.itsTTL.text()))
		return theOrder < 0;
	if (const int theOrder = compareNoCase(inA.comment(), inB.comment()))
		return theOrder < 0;
	return inA.itsEnabled && !inB.itsEnabled;
}

bool qvResourceRecord::equalData(const std::string& inZone, qvResRecType inType, const std::string& inA,
                                 const std::string& inB, bool inCaseSensitive)
{
	const std::string theDotZone = "." + inZone;
	size_t i = 0;
	size_t j = 0;
	un32 theField = 0;
	for (;;)
	{
		const bool theEndA = i >= inA.size();
		const bool theEndB = j >= inB.size();
		if (theEndA && theEndB)
			return true;
		if (!theEndA && !theEndB && sameChar(inA[i], inB[j], inCaseSensitive))
		{
			// A TAB is passed only when both sides have it, so one field number holds for both
			// texts.
			if (inA[i] == kDataSeperator)
				++theField;
			++i;
			++j;
			continue;
		}
		// Outside a name field any difference is final.
		if (!isDomainNameDataField(inType, theField))
			return false;
		const size_t theOldI = i;
		const size_t theOldJ = j;
		// "@" and an empty name both mean the zone itself. Against "example.com." the "@" is
		// skipped here and the zone name on the other side below.
		if (i < inA.size() && inA[i] == '@')
			++i;
		if (j < inB.size() && inB[j] == '@')
			++j;
		// At most one side skips the zone in a round; the comparison then goes on from the new
		// positions.
		if (continuesWith(inA, i, theDotZone, inCaseSensitive))
			i += theDotZone.size();
		else if (continuesWith(inB, j, theDotZone, inCaseSensitive))
			j += theDotZone.size();
		else if (continuesWith(inA, i, inZone, inCaseSensitive))
			i += inZone.size();
		else if (continuesWith(inB, j, inZone, inCaseSensitive))
			j += inZone.size();
		// No skip was possible, so the texts really differ. This also ends the loop: every other
		// round moves i or j forward.
		if (i == theOldI && j == theOldJ)
			return false;
	}
}

un32 qvResourceRecord::generateHashValue(const std::string& inName, un16 inType, const std::string& inData)
{
	// The 32-bit FNV-1a hash over name, data and the two type bytes, high byte first. Lower-casing
	// gives texts that differ only in ASCII case the same value. Nothing separates name from data,
	// so "ab" with "c" hashes like "a" with "bc", and a match has to be confirmed by comparing the
	// records.
	constexpr un32 kOffsetBasis = 2166136261u;
	constexpr un32 kPrime = 16777619u;
	un32 theHash = kOffsetBasis;
	auto theFeed = [&theHash](un8 inByte) { theHash = (theHash ^ inByte) * kPrime; };
	for (const char theC : inName)
	{
		if (theC == '\0')
			break;
		theFeed(static_cast<un8>(lowerAscii(theC)));
	}
	for (const char theC : inData)
	{
		if (theC == '\0')
			break;
		theFeed(static_cast<un8>(lowerAscii(theC)));
	}
	theFeed(static_cast<un8>(inType >> 8));
	theFeed(static_cast<un8>(inType & 0xFF));
	return theHash;
}

// ---- Classification ----

bool qvResourceRecord::empty(bool inAllowComment) const
{
	// The aging value, the enabled flag and the properties are not looked at.
	return itsName.empty() && itsTTL.empty() && itsData.empty() && isCommentRecord() &&
	       (inAllowComment || comment().empty());
}

bool qvResourceRecord::isApex(const std::string& inApexName) const
{
	// The range leaves out A (1), and AAAA is excluded by name, so address records give false
	// whatever their owner. Comment lines and control statements fall outside the range too.
	if (itsType < 2 || itsType > kDLVRecord || itsType == kAAAARecord)
		return false;
	// An empty name is the apex in relative form; inApexName, when given, catches the absolute
	// form.
	return itsName.empty() || (!inApexName.empty() && equalText(itsName, inApexName, false));
}

bool qvResourceRecord::isWildcard() const
{
	if (itsType < 1 || itsType > kDLVRecord)
		return false;
	// The star must be a whole label: "*" and "*.dev" count, "*dev" does not.
	return itsName == "*" || startsWithNoCase(itsName, "*.");
}

bool qvResourceRecord::isEssentialADRecord(qvResRecType inType, const std::string& inName)
{
	// Expects names relative to the zone, an empty one being the zone itself. The SRV prefixes end
	// in a dot, so they match a whole first label: "_ldap._tcp" counts, "_ldapx._tcp" does not.
	// The two address prefixes have no dot and match longer labels as well.
	switch (inType)
	{
	case kARecord:
	case kAAAARecord:
		return inName.empty() || startsWithNoCase(inName, "DomainDnsZones") ||
		       startsWithNoCase(inName, "ForestDnsZones");
	case kNSRecord:
		return equalText(inName, "_msdcs", false);
	case kSRVRecord:
		for (const char* thePrefix : {"_gc.", "_kerberos.", "_kpasswd.", "_ldap.", "_msdcs."})
			if (startsWithNoCase(inName, thePrefix))
				return true;
		return false;
	default:
		return false;
	}
}

// ---- Long text strings ----

std::string qvResourceRecord::splitLongDataStrings(const std::string& inData, size_t inMax)
{
	// A limit of 0 means no cutting; the loop below relies on a window of at least one character.
	if (inMax == 0)
		return inData;
	std::vector<std::string> thePieces;
	qvStringUtils::strToStrVector(inData, thePieces, kDataSeperator, true, 0xFFFFFFFF);
	bool theCut = false;
	std::vector<std::string> theResult;
	theResult.reserve(thePieces.size());
	for (const std::string& thePiece : thePieces)
	{
		if (thePiece.size() <= inMax)
		{
			theResult.push_back(thePiece);
			continue;
		}
		theCut = true;
		size_t thePos = 0;
		while (thePos < thePiece.size())
		{
			// Without backslashes the window is the cut: 600 characters at a limit of 255 give
			// strings of 255, 255 and 90.
			size_t theEnd = std::min(thePos + inMax, thePiece.size());
			// Never cut inside an escape ("\x" or "\DDD"): the string would end in a lone backslash.
			size_t theEscapeStart = std::string::npos;
			// A string never starts inside an escape, so the scan meets each escape at its own
			// backslash.
			for (size_t i = thePos; i < theEnd; ++i)
			{
				if (thePiece[i] != '\\')
					continue;
				// An escape is two characters long, or four when three digits follow the
				// backslash.
				size_t theLength = 2;
				if (i + 3 < thePiece.size() && isdigit(static_cast<unsigned char>(thePiece[i + 1])) &&
				    isdigit(static_cast<unsigned char>(thePiece[i + 2])) &&
				    isdigit(static_cast<unsigned char>(thePiece[i + 3])))
					theLength = 4;
				// With a limit of 255 and \065 starting at 253, 253 + 4 passes 255: the cut moves
				// back to 253 and the escape opens the next string. A window that reaches the end
				// of the piece needs no cut.
				if (i + theLength > theEnd && theEnd < thePiece.size())
				{
					theEscapeStart = i;
					break;
				}
				// Skips the rest of the escape, so that the second backslash of a pair is not
				// taken for the start of another one.
				i += theLength - 1;
			}
			// An escape at thePos itself must not pull the end back, or the string would be empty
			// and the loop would stand still.
			if (theEscapeStart != std::string::npos && theEscapeStart > thePos)
				theEnd = theEscapeStart;
			// Nor after a backslash: the TAB that joins the pieces would read as an escaped TAB, and
			// the next split (every read of the record) would join and cut the pieces anew.
			if (theEnd < thePiece.size())
			{
				// Backs up over the whole run of backslashes, not just the last: with a pair at
				// 253 and 254 the string ends at 253 and the pair moves on together.
				size_t theRunStart = theEnd;
				while (theRunStart > thePos && thePiece[theRunStart - 1] == '\\')
					--theRunStart;
				if (theRunStart > thePos)
					theEnd = theRunStart;
				else
				{
					// The whole window is backslashes: this string takes the rest of the run and
					// the character after it (the whole escape when the run's last backslash
					// begins one), longer than the limit rather than ending in a backslash.
					size_t theRunEnd = theEnd;
					while (theRunEnd < thePiece.size() && thePiece[theRunEnd] == '\\')
						++theRunEnd;
					size_t theTail = 1;
					// Pairs cancel out, so an odd run leaves one backslash that starts an escape.
					// At a limit of 4, five backslashes followed by 065 end the run at 5 and take
					// three digits more, so the string ends at 8.
					if ((theRunEnd - thePos) % 2 == 1 && theRunEnd + 2 < thePiece.size() &&
					    isdigit(static_cast<unsigned char>(thePiece[theRunEnd])) &&
					    isdigit(static_cast<unsigned char>(thePiece[theRunEnd + 1])) &&
					    isdigit(static_cast<unsigned char>(thePiece[theRunEnd + 2])))
						theTail = 3;
					theEnd = std::min(theRunEnd + theTail, thePiece.size());
				}
			}
			theResult.push_back(thePiece.substr(thePos, theEnd - thePos));
			// theEnd lies beyond thePos on every path above, so each round makes progress.
			thePos = theEnd;
		}
	}
	// Returns the text itself rather than a rejoined one, so data with nothing to cut comes back
	// unchanged.
	if (!theCut)
		return inData;
	return qvStringUtils::strVectorToStr(theResult, kDataSeperator);
}

// ---- The record's own wire order ----

qvNetWriter& operator<<(qvNetWriter& ioWriter, const qvResourceRecord& inRecord)
{
	// The order and widths must match operator>> below. The type goes out as 16 bits, which holds
	// the highest code, 65282. Names are sent as held, without their zone, and properties are not
	// sent.
	ioWriter.putUn32(inRecord.recordID());
	ioWriter.putString(inRecord.name());
	ioWriter.putString(inRecord.ttl());
	ioWriter.putUn16(static_cast<un16>(inRecord.type()));
	ioWriter.putString(inRecord.data());
	ioWriter.putString(inRecord.comment());
	ioWriter.putUn8(inRecord.isEnabled() ? 1 : 0);
	ioWriter.putUn32(inRecord.aging());
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, qvResourceRecord& outRecord)
{
	// Each read is a statement of its own because they must run in the writer's order; as
	// constructor arguments their order would not be fixed.
	const un32 theID = ioReader.getUn32();
	const std::string theName = ioReader.getConstStrPtr();
	const std::string theTTL = ioReader.getConstStrPtr();
	const auto theType = static_cast<qvResRecType>(ioReader.getUn16());
	const std::string theData = ioReader.getConstStrPtr();
	const std::string theComment = ioReader.getConstStrPtr();
	const bool theEnabled = ioReader.getBool();
	const un32 theAging = ioReader.getUn32();
	// The target is replaced as a whole: it loses its properties and its tie to a collection, and
	// long TXT strings are cut. This constructor takes no ID, so the ID is set afterwards.
	outRecord = qvResourceRecord(nullptr, theName, theTTL, theType, theData, theComment, theAging, theEnabled, false);
	outRecord.setRecordID(theID);
	return ioReader;
}

// ---- XML form ----

qvXMLWriter& operator<<(qvXMLWriter& ioWriter, const qvResourceRecord& inRecord)
{
	// A record without an ID gets no ref element, and createFromXml then falls back to
	// kNoRecordID.
	if (inRecord.recordID() != kNoRecordID)
		ioWriter.writeElementString("ref", qvObjReference(objectType_dnsRecord, inRecord.recordID()).asString().c_str());
	ioWriter.writeElementString("name", inRecord.name().c_str());
	ioWriter.writeElementString("type", qvResourceRecord::typeAsString(inRecord.type()));
	ioWriter.writeElementString("ttl", inRecord.ttl().c_str());
	ioWriter.writeElementString("data", inRecord.data().c_str());
	ioWriter.writeElementString("comment", inRecord.comment().c_str());
	ioWriter.writeElementString("enabled", inRecord.isEnabled() ? "1" : "0");
	// Left out when 0, the value createFromXml assumes for a missing element.
	if (inRecord.aging() != 0)
		ioWriter.writeElementString("aging", qvStringUtils::un32ToStr(inRecord.aging()).c_str());
	return ioWriter;
}

qvResourceRecord qvResourceRecord::createFromXml(const TiXmlElement* inElement)
{
	un32 theID = kNoRecordID;
	std::string theRef;
	if (inElement && qvXMLUtil::strValue(inElement->FirstChildElement("ref"), theRef))
		theID = qvObjReference(theRef).getID();
	// Tolerates a null element, so that each value below falls back to its default.
	auto theChild = [inElement](const char* inName) -> const TiXmlNode* {
		return inElement ? inElement->FirstChildElement(inName) : nullptr;
	};
	const std::string theName = qvXMLUtil::strValueDef(theChild("name"), "", 256);
	const std::string theTTL = qvXMLUtil::strValueDef(theChild("ttl"), "", 16);
	// No row is named "Any", so a missing type ends up as kUnknownRecord, a comment line.
	const std::string theType = qvXMLUtil::strValueDef(theChild("type"), "Any");
	std::string theData = qvXMLUtil::strValueDef(theChild("data"), "");
	const std::string theComment = qvXMLUtil::strValueDef(theChild("comment"), "", 1024);
	const un32 theAging = qvXMLUtil::un32ValueDef(theChild("aging"), 0);
	const bool theEnabled = qvXMLUtil::boolValueDef(theChild("enabled"), true);
	const qvResRecType theRecType = getRecordType(theType.c_str());
	if (theRecType == kTXTRecord)
		theData = splitLongDataStrings(theData, kMaxTextString);
	// Tied to no collection, so the names stay exactly as the element gives them.
	return qvResourceRecord(nullptr, theID, theName, theTTL, theRecType, theData, theComment, theAging, theEnabled);
}
