#include "netrequests/vuzNReqQuery.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqQuery::vuzNReqQuery(xwSQLQueryResultDelegate* inDelegate) : itsDelegate(inDelegate)
{
	vuzAssertTarget(inDelegate);
}

un16 vuzNReqQuery::doResponse(qvNetReader& inReader)
{
	std::vector<std::string> theColumns;
	vuzReadList(inReader, theColumns);
	if (!itsDelegate)
		return 0;
	try
	{
		itsDelegate->setColumns(theColumns);
		un32 theRow = 0;
		while (inReader.good() && inReader.count() < inReader.size())
		{
			const un32 theStart = inReader.count();
			itsDelegate->addRow(theRow++, inReader);
			// A row that takes no bytes would be read again and again; what is left is not rows.
			if (inReader.count() == theStart)
				break;
		}
	}
	catch (...)
	{
		itsDelegate->exceptionOccurred();
		throw;
	}
	itsDelegate->finalize();
	vuzAssertEndOfReply(inReader);
	return 0;
}
