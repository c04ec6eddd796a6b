// The receiver of a tabular query reply: first the column names, then one call per row with the
// reader at the row (the receiver reads the row's fields itself), then finalize; exceptionOccurred
// instead when reading the reply fails. The calls come on the connection's handler thread: a
// receiver that belongs to another thread hands the rows over to it.
#pragma once

#include <string>
#include <vector>

#include "netobjects/qvNetReader.h"
#include "qvTypes.h"

class xwSQLQueryResultDelegate
{
public:
	virtual ~xwSQLQueryResultDelegate() = default;

	virtual void setColumns(const std::vector<std::string>& inColumnNames) { itsColumnNames = inColumnNames; }
	virtual void addRow(un32 inRowIndex, qvNetReader& inReader) = 0;
	virtual void finalize() {}
	virtual void exceptionOccurred() {}

	const std::vector<std::string>& getColumnNames() const { return itsColumnNames; }

protected:
	std::vector<std::string> itsColumnNames;
};
