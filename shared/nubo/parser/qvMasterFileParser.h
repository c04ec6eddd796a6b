// Reads zone master files, and single record lines, into resource records and record collections:
// owners with "@" and inheritance, TTL, class and aging tag in any order before the type, data in
// parentheses over several lines, comments, quoted texts, $ORIGIN, $TTL, $INCLUDE and $GENERATE, comment
// and empty lines as pseudo records, and records switched off inside comments.
// Syntax errors are thrown at once as qvException whose text names the file and the line.
#pragma once

#include <istream>
#include <memory>
#include <string>
#include <string_view>

#include "datastruct/qvResRecType.h"
#include "parser/qvCustomParser.h"
#include "parser/qvMasterFileFormatLexer.h"
#include "qvTypes.h"

class qvRecordCollection;
class qvResourceRecord;

class qvMasterFileParser : public qvCustomParser
{
public:
	// How deeply $INCLUDE files may nest.
	static constexpr int kMaxIncludeDepth = 16;
	// How many records one $GENERATE statement may produce.
	static constexpr int64 kMaxGenerateRecords = 65536;

	// Reads the file at the path (also the file name in messages).
	qvMasterFileParser(const std::string& inPath, const std::string& inOrigin, bool inQualifyNames,
	                   bool inRefuseInclude);
	// Reads the stream, which stays the caller's; a null stream gives an empty input until one is set.
	qvMasterFileParser(std::istream* inStream, const std::string& inFileName, const std::string& inOrigin,
	                   bool inQualifyNames, bool inRefuseInclude);
	// Reads the text in place (it must outlive the parser); includes are refused.
	qvMasterFileParser(const char* inText, const std::string& inOrigin, bool inQualifyNames);
	~qvMasterFileParser() override;

	void initialize() override;
	// The next token; a word or comment that holds a NUL character is an error (the texts of records
	// end at their first NUL).
	int nextToken() override;
	const char* tokenAsString() override;

	// The next record of the input; false at its end.
	bool getNextRecord(qvResourceRecord& outRecord);
	// The field-based reading of the client's zone editor and command line: only comments that carry
	// the disabled-record marker give disabled records, group comments are not kept, no NAPTR check.
	bool getNextRecord(std::string& outName, std::string& outTTL, qvResRecType& outType, std::string& outData,
	                   std::string& outComment, un32& outAging, bool& outEnabled);
	// Reads the whole input into the collection, at its end.
	void getAllRecords(qvRecordCollection& ioCollection, bool inRequireSOA);

	// Appends the origin to a relative name when names are qualified.
	std::string qualifyDomainName(const std::string& inName) const;
	static int stringAsControl(const char* inText);
	static int stringAsClass(const char* inText);
	static bool strIsTTL(const std::string& inText);
	// Takes over the settings a parser of an included file or of a comment inherits.
	void shallowCopy(const qvMasterFileParser& inOther);

	// Reads the text as a one-line master file with the settings of this parser; false when it gives
	// no record or cannot be read.
	bool parseCommentFromString(const std::string& inText, qvResourceRecord& outRecord);
	// Gives the disabled records that follow a group-owner comment ("name (") that owner.
	void handleDisabledGroupOwnerStatements(qvRecordCollection& ioCollection);

	// The $GENERATE range start-stop[/step]; false for another form, a negative stop or a step below 1.
	static bool parseGenValue(const std::string& inText, int64& outStart, int64& outStop, int64& outStep);
	// The parser's counter substitution of a $GENERATE template ("$", "${offset[,width[,base]]}" with
	// the bases d, o, x and X, "$$" for an escaped dollar sign); backslash escapes are kept as written.
	std::string expandGenerateStr(const std::string& inTemplate, int64 inCounter);

	const std::string& origin() const { return itsOrigin; }
	void setOrigin(const std::string& inOrigin) { itsOrigin = inOrigin; }
	const std::string& defaultTTL() const { return itsDefaultTTL; }

	// Settings, changed by users after construction; a parser of an included file copies them.
	std::string itsOrigin;
	bool itsQualifyNames;
	bool itsCommentRecords = true;
	bool itsDisabledRecords = true;
	// A record line of a common type that holds nothing unusual (no group, control statement, aging tag,
	// other class, or an error) is read in one pass over the line instead of token by token; the records,
	// the messages and the lexer's place afterwards are the same. False reads every line token by token.
	bool itsQuickLines = true;
	// How many lines this parser has read in one pass.
	un64 itsQuickLinesRead = 0;

protected:
	// One record as it is read.
	struct RecordFields
	{
		std::string itsName;
		std::string itsTTL;
		qvResRecType itsType = kUnknownRecord;
		std::string itsData;
		std::string itsComment;
		un32 itsAging = 0;
		bool itsEnabled = true;
		bool itsFromComment = false;

		void clear();
	};

	bool nextRecord(RecordFields& outFields);
	bool parseRecord(RecordFields& ioFields, bool inWithOwner);
	bool parseRecordBody(RecordFields& ioFields, bool inHasOwner);
	bool parseControl(RecordFields& ioFields);
	bool parseSOA(RecordFields& ioFields);
	bool parseLOCRecordData(RecordFields& ioFields);
	bool parseGenerate(RecordFields& ioFields);
	bool nextGeneratedRecord(RecordFields& outFields);
	bool examineComment(RecordFields& outFields);
	bool readMarkedRecord(RecordFields& outFields);
	bool readLineAsRecord(RecordFields& outFields);
	bool tryCommentAsRecord(const std::string& inText, RecordFields& outFields);
	bool takeGroupComment(RecordFields& outFields);
	bool parseCommentFromString(const std::string& inText, RecordFields& outFields);
	void openInclude(const std::string& inFile, const std::string& inOrigin);
	void readEndOfLine(RecordFields& ioFields);
	void readDataFields(RecordFields& ioFields);
	// One data word appended to the data as the record's type joins and qualifies it; the count of
	// characters the origin added to it, when it is a domain name made absolute.
	void appendDataWord(std::string& ioData, qvResRecType inType, int inFormat, int inIndex, std::string_view inText,
	                    size_t& outLastSuffix) const;
	// The steps after the last data word.
	void finishData(std::string& ioData, qvResRecType inType, int inFormat, int inCount, size_t inLastSuffix) const;
	// The record of the fresh line in the lexer's buffer, read in one pass: false, with the reading's place
	// and state as they were (only the fields are to be filled anew), when the line needs the
	// token-by-token reading.
	bool readQuickLine(RecordFields& outFields);
	// The classes of the characters for the one-pass reading, made from the lexer's flags and quote.
	void makeQuickClasses();
	enum : un8
	{
		kQuickPlain,
		kQuickSpace,
		kQuickComment,
		kQuickQuote,
		kQuickBackslash,
		kQuickOther,
		kQuickEnd
	};
	un8 itsQuickClasses[256] = {};
	// The lexer's flags and quote the classes were made from (none yet: a quote of -2 matches no lexer).
	un8 itsQuickFlags[256] = {};
	int itsQuickQuote = -2;
	bool itsQuickUsable = false;
	std::string ownerName();
	// The owner name of the text: "@" the origin, otherwise qualified; a record's owner is left relative
	// while the origin is the zone named by itsRelativeZone.
	void setOwnerName(std::string& outName, std::string_view inText, bool inRecordOwner) const;
	void appendQualified(std::string& ioText, std::string_view inName) const;
	// The current token's text (the lexer's, without the "@" rule).
	std::string_view tokenView();
	static void toRecord(const RecordFields& inFields, qvResourceRecord& outRecord);
	static qvResourceRecord makeRecord(const RecordFields& inFields);
	[[noreturn]] void error(un16 inCode, const char* inTemplate);

public:
	qvMasterFileFormatLexer itsLexer;
	std::string itsSOAMinimum;
	std::string itsDefaultTTL;
	std::string itsCurrentTTL;
	bool itsTTLChanged = false;
	std::string itsLastOwner;
	bool itsSkipSOA = false;
	bool itsSOASeen = false;
	bool itsKeepControls = true;
	bool itsEmptyLineRecords = false;
	char itsFieldSeparator = '\t';
	un16 itsOwnerColumn = 0;

protected:
	// The pending $GENERATE run.
	int64 itsGenCurrent = 0;
	int64 itsGenStop = -1;
	int64 itsGenStep = 1;
	qvResRecType itsGenType = kUnknownRecord;
	std::string itsGenTTL;
	std::string itsGenOwner;
	std::string itsGenData;

	// Generated records come out disabled (the statement was read from a disabled-record comment).
	bool itsGenDisabled = false;
	// The reading rules of the client's field-based interface.
	bool itsClientRules = false;
	// How many parsers of included files, and of comments read as records, stand above this one.
	int itsIncludeDepth = 0;
	// While a whole file is read into a collection: the collection's zone, to which the owner names that
	// would be qualified with it are kept relative (the collection would cut the zone off again).
	std::string itsRelativeZone;
	int itsCommentDepth = 0;

private:
	// The record type a type word names; the last words read are remembered with their types, as the
	// lookup by name compares a word with several names of the table.
	qvResRecType recordTypeOfWord(const char* inWord);
	qvResRecType recordTypeOfWord(const char* inWord, size_t inLength);

	struct TypeWord
	{
		std::string itsWord;
		qvResRecType itsType = kUnknownRecord;
		bool itsKnown = false;
	};
	static constexpr size_t kTypeWords = 16;
	TypeWord itsTypeWords[kTypeWords];

	void construct(const std::string& inOrigin, bool inQualifyNames, bool inRefuseInclude);
	qvMasterFileParser* includeParser() const;

	std::unique_ptr<std::istream> itsTextStream;
};
