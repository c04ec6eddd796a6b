// Writes records to a stream one master-file line at a time: the text a record's write gives, put
// together in memory first when the stream takes text as one of the default format does, so that the
// stream's own steps are taken once a line. Each line is handed to the stream whole and flushed after
// it; a writer made to gather its lines instead hands them over a block at a time and at its finish,
// with no flush and no allocation for a line.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

class qvResourceRecord;

class qvRecordLineWriter
{
public:
	explicit qvRecordLineWriter(std::ostream& ioStream, bool inGatherLines = false);
	qvRecordLineWriter(const qvRecordLineWriter&) = delete;
	qvRecordLineWriter& operator=(const qvRecordLineWriter&) = delete;
	// Finishes a gathering writer.
	~qvRecordLineWriter();

	// The prefix, then the record's line as qvResourceRecord::write gives it from the record's owner, TTL,
	// type, data, comment, aging value and enabled flag (with the TTL always, an owner "@" at the apex),
	// then a line feed; the stream is flushed unless the writer gathers its lines. Where write would set
	// the stream's bad bit, the text before that point goes to the stream, the bad bit is set and no line
	// feed follows (a gathering writer takes nothing more after that). Throws what write throws.
	void writeLine(const qvResourceRecord& inRecord, const char* inOrigin, bool inWithClass, char inSeparator,
	               bool inAligned, std::string_view inPrefix = std::string_view());
	// A gathering writer hands what it holds to the stream (bad when a line could not be written); the
	// writer takes no more lines after it. Nothing for a writer that does not gather.
	void finish();

private:
	class sink;

	std::ostream& itsStream;
	// Whether the stream formats as the text put together in memory does.
	bool itsDefaultFormat;
	std::string itsLine;
	// The gathering writer's block, while it takes lines.
	std::unique_ptr<sink> itsSink;
};
