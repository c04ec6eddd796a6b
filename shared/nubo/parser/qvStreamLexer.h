// The plain lexer over a stream, a text or a C string.
#pragma once

#include "parser/qvCustomStreamLexer.h"

class qvStreamLexer : public qvCustomStreamLexer
{
public:
	qvStreamLexer() = default;
	// Reads the caller's stream, which stays the caller's.
	explicit qvStreamLexer(std::istream& inStream);
	// Reads the caller's characters in place: they must stay alive and unchanged while the lexer reads them.
	explicit qvStreamLexer(const std::string& inText);
	explicit qvStreamLexer(const char* inText);
	explicit qvStreamLexer(std::string&&) = delete;

	void setInputStream(std::istream& inStream);
	void setInputStream(const std::string& inText);
	void setInputStream(const char* inText);
	void setInputStream(std::string&&) = delete;
};
