/*
 * Writes TABs and separating line feeds to one stream, borrowed or owned. setStream and open
 * attach a stream and reset the state kept for it; for an owned file, deleting the stream in
 * setStream, close or the destructor also flushes and closes the file.
 */
#include "parser/qvWriter.h"

#include <fstream>

qvWriter::qvWriter(std::ostream& inStream)
{
	setStream(&inStream, kEmptyString, false);
}

qvWriter::qvWriter(const std::string& inPath)
{
	open(inPath);
}

qvWriter::~qvWriter()
{
	if (itsOwnsStream)
		delete itsStream;
}

void qvWriter::setStream(std::ostream* inStream, const std::string& inFileName, bool inOwns)
{
	// Attaching the same stream again must not delete it, or itsStream would dangle.
	if (itsOwnsStream && itsStream != inStream)
		delete itsStream;
	itsStream = inStream;
	itsFileName = inFileName;
	itsOwnsStream = inOwns;
	itsLineFeedCount = 0;
	itsFirstBlockWritten = false;
}

bool qvWriter::open(const std::string& inPath)
{
	auto* theFile = new std::ofstream(inPath, std::ios::out | std::ios::trunc | std::ios::binary);
	// The stream is attached even if opening failed, so is_open answers for this file.
	setStream(theFile, inPath, true);
	return theFile->is_open();
}

bool qvWriter::is_open() const
{
	if (!itsStream)
		return false;
	if (const auto* theFile = dynamic_cast<const std::ofstream*>(itsStream))
		return theFile->is_open();
	return itsStream->good();
}

void qvWriter::close()
{
	if (itsOwnsStream)
		delete itsStream;
	itsStream = nullptr;
	itsFileName.clear();
	itsOwnsStream = false;
	itsLineFeedCount = 0;
	itsFirstBlockWritten = false;
}

void qvWriter::indentStream(std::ostream& inStream, int inDepth)
{
	for (int i = 0; i < inDepth; ++i)
		inStream.put('\t');
}

bool qvWriter::addEmptyLinesIfNeeded(un32 inCount)
{
	if (inCount == 0 || !itsStream)
		return false;
	un32 theCount = inCount;
	// After attaching, a count of 2 writes one line feed, and the next 2 writes two. A first count
	// of 1 writes none but still returns true.
	if (!itsFirstBlockWritten)
	{
		itsFirstBlockWritten = true;
		--theCount;
	}
	for (un32 i = 0; i < theCount; ++i)
	{
		itsStream->put('\n');
		itsStream->flush();
		++itsLineFeedCount;
	}
	return true;
}
