// Writes records to a stream one master-file line at a time, each line handed to the stream whole and
// flushed after it: the text a record's write gives, put together in memory first when the stream
// takes text as one of the default format does, so that the stream's own steps are taken once a line.
#pragma once

#include <ostream>
#include <string>

class qvResourceRecord;

class qvRecordLineWriter
{
public:
	explicit qvRecordLineWriter(std::ostream& ioStream);
	qvRecordLineWriter(const qvRecordLineWriter&) = delete;
	qvRecordLineWriter& operator=(const qvRecordLineWriter&) = delete;

	// The record's line as qvResourceRecord::write gives it from the record's owner, TTL, type, data,
	// comment, aging value and enabled flag (with the TTL always, an owner "@" at the apex), then a line
	// feed; the stream is flushed. Where write would set the stream's bad bit, the text before that point
	// goes to the stream, the bad bit is set and no line feed follows. Throws what write throws.
	void writeLine(const qvResourceRecord& inRecord, const char* inOrigin, bool inWithClass, char inSeparator,
	               bool inAligned);

private:
	std::ostream& itsStream;
	// Whether the stream formats as the text put together in memory does.
	bool itsDefaultFormat;
	std::string itsLine;
};
