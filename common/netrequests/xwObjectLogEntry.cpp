/*
 * Writes and reads an entry field by field, with no tags between the fields. The two operators
 * must therefore keep the same order and types: a field added to one belongs at the same place in
 * the other.
 */
#include "netrequests/xwObjectLogEntry.h"

qvNetWriter& operator<<(qvNetWriter& ioWriter, const xwObjectLogEntry& inEntry)
{
	ioWriter.putString(inEntry.objectName);
	ioWriter.putUn32(inEntry.objectID);
	ioWriter.putUn32(inEntry.objectType);
	ioWriter.putDateTime(inEntry.time);
	ioWriter.putString(inEntry.userName);
	ioWriter.putString(inEntry.saveComment);
	ioWriter.putString(inEntry.data);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, xwObjectLogEntry& outEntry)
{
	outEntry.objectName = ioReader.getConstStrPtr();
	outEntry.objectID = ioReader.getUn32();
	outEntry.objectType = ioReader.getUn32();
	outEntry.time = ioReader.getDateTime();
	outEntry.userName = ioReader.getConstStrPtr();
	outEntry.saveComment = ioReader.getConstStrPtr();
	outEntry.data = ioReader.getConstStrPtr();
	return ioReader;
}
