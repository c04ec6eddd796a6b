// One DNS record as the system handles it: owner name, TTL and data held as text, the data's fields
// separated by TAB. Inside a record collection the owner name and the domain names in the data are
// held relative to the collection's zone and are qualified again on demand.
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "datastruct/qvResRecType.h"
#include "datastruct/qvSharedText.h"
#include "qvTypes.h"

class qvRecordCollection;
class qvProperties;
class qvIPv6;
class qvNetWriter;
class qvNetReader;
class qvXMLWriter;
class TiXmlElement;

// Separates the fields of a record's data.
constexpr char kDataSeperator = '\t';
// The record id of a record the central server has not numbered.
constexpr un32 kNoRecordID = 0xFFFFFFFF;

class qvResourceRecord
{
public:
	qvResourceRecord();
	qvResourceRecord(qvRecordCollection* inCollection, un32 inRecordID, const std::string& inName,
	                 const std::string& inTTL, qvResRecType inType, const std::string& inData,
	                 const std::string& inComment, un32 inAging, bool inEnabled);
	// Without a record id; TXT data is split into 255-character strings unless inNoSplit.
	qvResourceRecord(qvRecordCollection* inCollection, const std::string& inName, const std::string& inTTL,
	                 qvResRecType inType, const std::string& inData, const std::string& inComment, un32 inAging,
	                 bool inEnabled, bool inNoSplit = false);
	// A copy is always free: it belongs to no collection and asks for no aligned layout.
	qvResourceRecord(const qvResourceRecord& inOther);
	qvResourceRecord(qvResourceRecord&& inOther) noexcept;
	// Assignment copies every field, the collection pointer included.
	qvResourceRecord& operator=(const qvResourceRecord& inOther);
	qvResourceRecord& operator=(qvResourceRecord&& inOther) noexcept;
	~qvResourceRecord();

	// ---- Fields ----
	un32 recordID() const { return itsRecordID; }
	const std::string& name() const { return itsName; }
	qvResRecType type() const { return itsType; }
	// Valid until the TTL is set again.
	const std::string& ttl() const { return itsTTL.text(); }
	const std::string& data() const { return itsData; }
	const std::string& comment() const { return itsExtras ? itsExtras->itsComment : kEmptyString; }
	un32 aging() const { return itsAging; }
	bool isEnabled() const { return itsEnabled; }
	bool isFromComment() const { return itsFromComment; }
	bool alignedLayout() const { return itsAlignedLayout; }
	// Empty unless a caller filled them.
	const qvProperties& properties() const;
	qvProperties& properties();
	bool hasProperties() const;
	qvRecordCollection* collection() const { return itsCollection; }

	void setRecordID(un32 inRecordID) { itsRecordID = inRecordID; }
	// Inside a collection the name is made relative to its zone.
	void setName(const std::string& inName);
	void setTTL(const std::string& inTTL) { itsTTL = inTTL; }
	// A record inside a collection changes its type through the collection (setRecordType).
	void setType(qvResRecType inType);
	// Inside a collection the zone is clipped from the data's domain-name fields.
	void setData(const std::string& inData);
	void setComment(const std::string& inComment);
	void setAging(un32 inAging) { itsAging = inAging; }
	void setEnabled(bool inEnabled) { itsEnabled = inEnabled; }
	void setFromComment(bool inFromComment) { itsFromComment = inFromComment; }
	void setAlignedLayout(bool inAligned) { itsAlignedLayout = inAligned; }
	void setProperties(const qvProperties& inProperties);
	// Replaces field n, adding empty fields up to it; a domain-name value is made relative inside a
	// collection.
	void setDataField(un32 inField, const std::string& inValue);

	// ---- Data fields ----
	static char getDataFieldSeperator() { return kDataSeperator; }
	static un32 countDataFields(const std::string& inData);
	static std::string getField(const std::string& inData, un32 inField);
	static bool isEmptyDataField(const std::string& inData, un32 inField);
	// Field n; with inQualify a domain-name field in its absolute form.
	std::string getDataField(un32 inField, bool inQualify) const;
	// Field n; a domain-name field qualified with the origin (qvStringUtils::qualifyName).
	std::string getDataField(un32 inField, const std::string& inOrigin) const;
	std::string getDataField(un32 inField, const char* inOrigin) const
	{
		return getDataField(inField, std::string(inOrigin ? inOrigin : ""));
	}
	// The TTL in seconds, or -1 when it does not parse (also for an empty TTL).
	int32 TTLAsInt() const;
	// Writes TTL texts with units ("1h") as seconds: the TTL, and the SOA's timer fields.
	void removeShortHandNotation();
	// The address of an A or AAAA record; the empty address for other types.
	qvIPv6 getIPAddress() const;
	bool isAddressRecord() const { return itsType == kARecord || itsType == kAAAARecord; }

	// ---- Relative and absolute names ----
	// Cuts the suffix (empty = ".") from the end of the name at a label boundary; true when cut.
	static bool clipDomainNameSuffix(const std::string& inSuffix, std::string& ioName);
	// The member form uses the record's zone suffix; nothing outside a collection.
	bool clipDomainNameSuffix(std::string& ioName) const;
	// Makes the domain-name fields of the data relative to the zone.
	static bool clipDomainDataSuffix(const std::string& inZone, qvResRecType inType, std::string& ioData);
	// Clips owner name and data with the given zone.
	void clipDomainSuffix(const std::string& inZone);
	// Clips the data with the collection's zone.
	void clipSuffixInDataString();
	// Makes the domain-name fields absolute in the zone (the zone "@" leaves relative names relative)
	// and quotes NAPTR's flags, services and regular expression.
	static bool addDomainDataSuffix(const std::string& inZone, qvResRecType inType, std::string& ioData);
	// The text qualified with the collection's zone.
	std::string fullyQualifiedString(const std::string& inText) const;
	std::string fullyQualifiedName() const { return fullyQualifiedString(itsName); }
	// The record's zone suffix: its collection's zone name, or "." when that is empty.
	std::string zoneSuffix() const;

	// ---- Comparison and hashing ----
	static bool equal(const qvResourceRecord& inA, const qvResourceRecord& inB, bool inCaseSensitive,
	                  bool inIgnoreComment, bool inIgnoreEnabled, bool inIgnoreTTL);
	bool equals(const qvResourceRecord& inOther, bool inCaseSensitive, bool inIgnoreComment, bool inIgnoreEnabled,
	            bool inIgnoreTTL) const
	{
		return equal(*this, inOther, inCaseSensitive, inIgnoreComment, inIgnoreEnabled, inIgnoreTTL);
	}
	// Owner name and data ignoring case, the same type and enabled flag; TTL and comment ignored.
	bool operator==(const qvResourceRecord& inOther) const
	{
		return equal(*this, inOther, false, true, false, true);
	}
	bool operator!=(const qvResourceRecord& inOther) const { return !(*this == inOther); }
	// A strict weak order: owner name, type, data, TTL and comment (texts ignoring ASCII case), then
	// enabled before disabled.
	static bool fullCompare(const qvResourceRecord& inA, const qvResourceRecord& inB);
	// Whether two data texts are equal, domain-name fields allowed to differ by the zone only.
	static bool equalData(const std::string& inZone, qvResRecType inType, const std::string& inA,
	                      const std::string& inB, bool inCaseSensitive);
	// FNV-1a over the name and the data (ASCII case folded) and then the type's two bytes.
	static un32 generateHashValue(const std::string& inName, un16 inType, const std::string& inData);
	un32 hash() const { return generateHashValue(itsName, static_cast<un16>(itsType), itsData); }

	// ---- Classification ----
	bool isCommentRecord() const { return itsType == kUnknownRecord || itsType == kEmptyLineRecord; }
	bool isControlStatement() const { return itsType >= kControlTTL && itsType <= kControlGenerate; }
	bool isStandardRecordType() const { return itsType >= 1 && itsType <= kDLVRecord; }
	bool empty(bool inAllowComment) const;
	bool isApex(const std::string& inApexName) const;
	bool isWildcard() const;
	static bool isEssentialADRecord(qvResRecType inType, const std::string& inName);
	bool isEssentialADRecord() const { return isEssentialADRecord(itsType, itsName); }

	// ---- Record types ----
	static qvResRecType getRecordType(const char* inName);
	static int32 getRecordFormat(qvResRecType inType);
	static const char* typeAsString(qvResRecType inType);
	static std::vector<std::string> getRecordTypes();
	static un16 rfcTypeToRecType(un16 inType);
	static un16 recTypeToRfcType(un16 inType);
	static bool isDNSSECRecordType(qvResRecType inType);
	static bool isDomainNameDataField(qvResRecType inType, un32 inField);
	static bool hasDomainNameDataField(qvResRecType inType);
	static const RecordTypeInfo* findRecordTypeInfo(qvResRecType inType);

	// ---- Long text strings ----
	// Cuts every TAB-separated piece longer than inMax into pieces of inMax characters.
	static std::string splitLongDataStrings(const std::string& inData, size_t inMax);

	// ---- Zone-file text ----
	// One record's master-file line without a line end: owner (absolute in the origin when one is
	// given; "@" or, with inNoApexSign, nothing for the apex), aging tag, TTL, class, type, data and
	// comment; a disabled record as a comment. Null texts are empty, but a comment record without a
	// comment and a control statement without data set the stream's bad bit.
	static void write(std::ostream& ioStream, const char* inOwner, const char* inTTL, qvResRecType inType,
	                  const char* inData, const char* inComment, un32 inAging, bool inEnabled, bool inNoApexSign,
	                  bool inAlwaysTTL, const char* inOrigin, bool inWithClass, char inSeparator, bool inAligned);
	static void write(std::ostream& ioStream, const std::string& inOwner, const std::string& inTTL,
	                  qvResRecType inType, const std::string& inData, const std::string& inComment, un32 inAging,
	                  bool inEnabled, const char* inOrigin, bool inWithClass, char inSeparator, bool inAligned);
	// The record's own fields; a record that asks for the aligned layout gets it, with TAB separators.
	void write(std::ostream& ioStream, char inSeparator, bool inAlwaysTTL, bool inWithClass,
	           bool inNoApexSign) const;
	// The line of a record listed under an owner written elsewhere.
	void writeWithoutOwner(std::ostream& ioStream, char inSeparator, bool inAlwaysTTL, bool inWithClass) const;
	// The data part, beginning with a separator. Throws qvException 1834 for an aligned SOA with fewer
	// than three fields.
	static void writeData(std::ostream& ioStream, qvResRecType inType, const char* inData, const char* inOrigin,
	                      char inSeparator, bool inAligned);
	static std::string asString(const char* inOwner, const char* inTTL, qvResRecType inType, const char* inData,
	                            const char* inComment, un32 inAging, bool inEnabled, const char* inOrigin,
	                            bool inWithClass, char inSeparator, bool inAligned);
	static std::string asString(const std::string& inOwner, const std::string& inTTL, qvResRecType inType,
	                            const std::string& inData, const std::string& inComment, un32 inAging,
	                            bool inEnabled, const char* inOrigin, bool inWithClass, char inSeparator,
	                            bool inAligned);
	static std::string asString(const std::string& inOwner, const std::string& inTTL, qvResRecType inType,
	                            const std::string& inData, const std::string& inComment, bool inEnabled,
	                            const char* inOrigin, bool inWithClass, char inSeparator, bool inAligned);
	// The record's own line without origin; with inForceEnabled as if it were enabled.
	std::string asString(bool inForceEnabled, bool inWithClass, char inSeparator) const;

	// ---- XML ----
	// Reads the elements written by operator<< (qvXMLWriter&); over-long texts throw.
	static qvResourceRecord createFromXml(const TiXmlElement* inElement);

private:
	friend class qvRecordCollection;

	void makeRelative();
	struct Extras;
	static std::unique_ptr<Extras> commentExtras(const std::string& inComment);
	static std::unique_ptr<Extras> copyExtras(const std::unique_ptr<Extras>& inExtras);

	// A collection holds one place per record, so the fields are ordered without padding between them,
	// and what most records leave empty is held only once it is set.
	std::string itsName;
	// Records mostly share a few TTL texts: each is held once.
	qvSharedText itsTTL;
	std::string itsData;
	// What most records leave empty, held only once one of them is set: null for the empty comment
	// without properties.
	struct Extras
	{
		std::string itsComment;
		// Held only once a caller fills them.
		std::unique_ptr<qvProperties> itsProperties;
	};
	std::unique_ptr<Extras> itsExtras;
	qvRecordCollection* itsCollection = nullptr;
	un32 itsRecordID = kNoRecordID;
	qvResRecType itsType = kUnknownRecord;
	un32 itsAging = 0;
	bool itsFromComment = false;
	bool itsEnabled = true;
	bool itsAlignedLayout = false;
};

// The record's own wire order: id, name, TTL, type (u16), data, comment, enabled (u8), aging (u32).
qvNetWriter& operator<<(qvNetWriter& ioWriter, const qvResourceRecord& inRecord);
qvNetReader& operator>>(qvNetReader& ioReader, qvResourceRecord& outRecord);
// The XML form: elements "ref", "name", "type", "ttl", "data", "comment", "enabled", "aging".
qvXMLWriter& operator<<(qvXMLWriter& ioWriter, const qvResourceRecord& inRecord);

template <>
struct std::hash<qvResourceRecord>
{
	size_t operator()(const qvResourceRecord& inRecord) const { return inRecord.hash(); }
};
