// Owns an output stream (usually a file it opened) and writes TAB indentation and the empty lines
// that separate blocks of text.
#pragma once

#include <ostream>
#include <string>

#include "qvTypes.h"

class qvWriter
{
public:
	qvWriter() = default;
	// Writes into the caller's stream, which stays the caller's.
	explicit qvWriter(std::ostream& inStream);
	// Writes the file at the path (see open).
	explicit qvWriter(const std::string& inPath);
	qvWriter(const qvWriter&) = delete;
	qvWriter& operator=(const qvWriter&) = delete;
	virtual ~qvWriter();

	// Replaces the stream (deleting the previous one when owned) and starts a new count of line feeds.
	void setStream(std::ostream* inStream, const std::string& inFileName, bool inOwns);
	// Creates or empties the file and writes it from the start; true when it is open.
	bool open(const std::string& inPath);
	// False without a stream; for a file stream whether the file is open, for another stream
	// whether it is still good.
	bool is_open() const;
	void close();

	std::ostream* stream() const { return itsStream; }
	const std::string& fileName() const { return itsFileName; }

	// Writes inDepth TABs; nothing for a depth of 0 or less.
	static void indentStream(std::ostream& inStream, int inDepth);
	// Writes inCount line feeds, one fewer on the first call after a stream was attached, so that no empty
	// line comes before the first block. False for a count of 0 or without a stream.
	bool addEmptyLinesIfNeeded(un32 inCount);

private:
	std::ostream* itsStream = nullptr;
	std::string itsFileName;
	bool itsOwnsStream = false;
	un32 itsLineFeedCount = 0;
	bool itsFirstBlockWritten = false;
};
