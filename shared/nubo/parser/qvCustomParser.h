// The base of the library's parsers: a lexer that the derived parser owns, the current and previous
// token kinds, an optional nested parser, keyword tables and the root and working directories.
#pragma once

#include <istream>
#include <memory>
#include <string>

#include "parser/qvCustomStreamLexer.h"

// One row of a keyword table; tables are sorted by keyword with ASCII letters folded to upper case.
struct qvParserLookupTable
{
	const char* itsName;
	int itsValue;
};

class qvCustomParser
{
public:
	qvCustomParser() = default;
	qvCustomParser(const qvCustomParser&) = delete;
	qvCustomParser& operator=(const qvCustomParser&) = delete;
	virtual ~qvCustomParser() = 0;

	virtual std::string currentFilename() const;
	virtual un32 currentLine() const;
	// The offset of the lexer's scan position in its line buffer.
	virtual un32 currentPos() const;
	// The lexer opens the file, then the parser starts over; false when the file did not open.
	virtual bool setInputFile(const std::string& inPath);
	// Deletes the nested parser; derived parsers extend it.
	virtual void initialize();
	[[noreturn]] virtual void parserError(un16 inCode, const char* inTemplate, const std::string& inExpected);
	[[noreturn]] virtual void parserError(un16 inCode, const char* inTemplate, int inExpectedToken);
	virtual int nextToken();
	virtual const char* tokenAsString();

	// The caller's stream, not owned, with the file name for messages; then the parser starts over.
	void setInputStream(std::istream& inStream, const std::string& inFileName);
	std::streamoff streamPos() const;
	std::streamoff streamSize() const;

	// Binary search of the key among the count rows, ASCII letter case ignored; null when absent.
	static const qvParserLookupTable* lookupToken(const char* inKey, const qvParserLookupTable* inTable, int inCount);
	// Compares with ASCII letters upper-cased: the difference at the first differing character.
	static int strUpperCompare(const char* inA, const char* inB);

	// Stored without a trailing '/'.
	void setRootDirectory(const std::string& inDirectory);
	void setWorkingDirectory(const std::string& inDirectory);
	const std::string& getRootDirectory() const { return itsRootDirectory; }
	const std::string& getWorkingDirectory() const { return itsWorkingDirectory; }
	// A relative path joined to the working directory, then an absolute path outside the root put below it.
	static std::string getAbsoluteFilePath(const std::string& inPath, const std::string& inRoot,
	                                       const std::string& inWorking);
	std::string getAbsoluteFilePath(const std::string& inPath) const;
	// A path inside the root as a path from the root ("/..."), then relative to the working directory.
	static std::string getRelativeFilePath(const std::string& inPath, const std::string& inRoot,
	                                       const std::string& inWorking);
	std::string getRelativeFilePath(const std::string& inPath) const;

	qvCustomStreamLexer* itsLexerPtr = nullptr;
	int itsCurrentToken = kTokenNul;
	int itsPreviousToken = kTokenNul;
	bool itsRefuseInclude = false;
	std::unique_ptr<qvCustomParser> itsIncludeParser;
	std::string itsRootDirectory;
	std::string itsWorkingDirectory;

protected:
	// The lexer; a parser without one is a programming error, reported as an internal error.
	qvCustomStreamLexer& lexer() const;
};
