// The configurable, line-buffered tokenizer: words, quoted words, single-character tokens, comments,
// end-of-line and end-of-input markers, and numbered syntax errors that name the file and the line.
#pragma once

#include <istream>
#include <memory>
#include <string>

#include "qvTypes.h"

// Token kinds; a special character is its own code (1..255).
constexpr int kTokenNul = 0;
constexpr int kTokenEOL = 300;
constexpr int kTokenEOF = 301;
constexpr int kTokenComment = 302;
constexpr int kTokenWord = 303;

// Character classes (bit flags of the class table).
constexpr un8 kCharWhiteSpace = 1;
constexpr un8 kCharComment = 2;
constexpr un8 kCharSpecial = 4;

class qvCustomStreamLexer
{
public:
	qvCustomStreamLexer();
	qvCustomStreamLexer(const qvCustomStreamLexer&) = delete;
	qvCustomStreamLexer& operator=(const qvCustomStreamLexer&) = delete;
	virtual ~qvCustomStreamLexer();

	// Input. An owned stream is deleted when it is replaced and by the destructor.
	virtual void setStream(std::istream* inStream, const std::string& inFileName, bool inOwns);
	virtual void setStream(std::istream* inStream, bool inOwns);
	// Opens the file without newline translation; a file that does not open still replaces the input.
	bool setInputFile(const std::string& inPath);
	void initialize();

	// Scanning.
	virtual int nextToken();
	// The current token's text, valid until the next scanning call.
	virtual const char* tokenAsString();
	// The text of a token kind, owned by the calling thread and valid until its next call.
	virtual const char* tokenToString(int inToken);

	void terminateToken();
	void unTerminateToken();
	bool tokenIsQuoted() const;
	bool tokenIsInteger() const;
	long tokenAsInteger() const;
	bool matchKeyword(const char* inKeyword) const;
	int peekNextChar() const;
	int eatNextChar();
	void eatWhiteSpaces();
	bool onlyWhiteSpacesLeftInCurrentLine() const;
	void skipLine();
	void skipLine(std::string& outRest);
	std::streamoff streamPos() const;
	std::streamoff streamSize() const;

	// Checks: the "scan" forms read the next token first; a failed check raises the error.
	void checkToken(int inToken, un16 inCode, const char* inTemplate);
	void scanToken(int inToken, un16 inCode, const char* inTemplate);
	void check2Tokens(int inToken1, int inToken2, un16 inCode, const char* inTemplate);
	void scan2Tokens(int inToken1, int inToken2, un16 inCode, const char* inTemplate);
	void checkWord();
	void scanWord();
	void checkInteger();
	void scanInteger();
	void checkKeyword(const char* inKeyword);
	void scanKeyword(const char* inKeyword);

	// Throws a qvException with the parameters f (file), l (line), t (current token) and e (expected).
	[[noreturn]] void lexerError(un16 inCode, const char* inTemplate, const std::string& inExpected);
	[[noreturn]] void lexerError(un16 inCode, const char* inTemplate, int inExpectedToken);

	// The current token's kind, text start and length.
	int token() const { return itsToken; }
	const char* tokenStart() const { return itsTokenStart; }
	un32 tokenLength() const { return itsTokenLength; }
	// Character classes.
	void setCharFlags(un8 inChar, un8 inFlags) { itsCharFlags[inChar] = inChar == 0 ? 0 : inFlags; }
	void addCharFlags(un8 inChar, un8 inFlags) { setCharFlags(inChar, static_cast<un8>(itsCharFlags[inChar] | inFlags)); }
	un8 charFlags(un8 inChar) const { return itsCharFlags[inChar]; }
	// The buffer's start and capacity.
	const char* bufferStart() const { return itsBuffer.get(); }
	un32 bufferSize() const { return itsBufferSize; }

	std::string itsFileName;
	std::istream* itsStream = nullptr;
	bool itsOwnsStream = false;
	std::unique_ptr<char[]> itsBuffer;
	un32 itsBufferSize = 0;
	char* itsCurrentPos = nullptr;
	char* itsLineEnd = nullptr;
	int itsToken = kTokenNul;
	char* itsTokenStart = nullptr;
	un32 itsTokenLength = 0;
	std::string itsCommentMarker;
	un32 itsLineNumber = 0;
	un32 itsTokenLine = 0;
	bool itsEOFReached = false;
	// Whether a NUL character has come into the line buffer since its line began, read or made by an
	// escape: until one has, no token holds one.
	bool itsBufferHoldsNul = false;
	bool itsReturnEOL = false;
	bool itsReturnComments = false;
	bool itsCStyleComments = false;
	bool itsDecimalEscapes = true;
	bool itsStripQuotes = false;
	std::streamoff itsLineStartPos = 0;
	std::streamoff itsLineEndPos = 0;
	char* itsWhiteSpaceStart = nullptr;
	std::string itsLineTerminator;
	un8 itsCharFlags[256];
	int itsQuoteChar = '"';
	int itsSavedChar = 0;

protected:
	// Reads the next line into the buffer: anew with inRestart, else appended after a line feed.
	bool getNextLine(bool inRestart);
	void resizeBuffer();
	bool atLineEnd() const { return itsCurrentPos >= itsLineEnd; }
	bool isWhiteSpace(char inChar) const { return (itsCharFlags[static_cast<un8>(inChar)] & kCharWhiteSpace) != 0; }
	void skipWhiteSpace();
	// The current token's text for messages, with non-printable characters shown as '.'.
	std::string tokenTextForMessage() const;

private:
	void scanBlockComment();
	void cutWord();

	bool itsTokenTerminated = false;
	bool itsQuotesStripped = false;
};
