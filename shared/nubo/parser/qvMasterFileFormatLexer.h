// The lexer of zone master files: ";" comments, "(" and ")" groups that continue a record over several
// lines, and the comments met inside a group kept for a later look as disabled records.
#pragma once

#include <deque>
#include <string>

#include "parser/qvStreamLexer.h"

class qvMasterFileFormatLexer : public qvStreamLexer
{
public:
	qvMasterFileFormatLexer();

	// The base lexer's token, with "(" and ")" taken as group marks and the comments of a group
	// queued (depth 1) or skipped.
	int nextToken() override;
	// A new input also closes every group and drops the queued comments.
	void setStream(std::istream* inStream, const std::string& inFileName, bool inOwns) override;
	using qvStreamLexer::setStream;
	void resetGroups();

	// Moves the scan position to the current token's start plus the offset; false when that lies
	// outside the text read.
	bool advanceCurrentPosition(un32 inOffset);
	// The column of the current token in the text of its line(s), from 0.
	un32 tokenColumn() const;
	// Makes a character start a comment, or an ordinary character again.
	void setCommentChar(unsigned char inChar, bool inOn);

	bool itsInGroup = false;
	int itsGroupDepth = 0;
	std::deque<std::string> itsGroupComments;
	std::string itsGroupOwnerText;
	bool itsNoCommentCollection = false;
};
