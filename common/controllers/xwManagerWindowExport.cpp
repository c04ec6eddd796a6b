// The manager window's export of the list on display: one line per row, the cells separated by
// tabs as the tree holds them.
#include <exception>
#include <ostream>

#include "controllers/xwManagerWindow.h"
#include "debug/qvInfoLog.h"
#include "engine/ManagerLists/xwManagerList.h"

bool xwManagerWindow::doExport(std::ostream& outStream, bool inWithHeader, bool inSkipFiltered, bool inOnlySelected)
{
	try
	{
		xwManagerList* const theList = itsSelectedBucket ? getSelectedList() : nullptr;
		if (!theList)
			return false;
		xwTree* const theTree = theList->getTree();
		if (inWithHeader)
		{
			for (unsigned i = 0; i < theTree->countCols(); ++i)
			{
				if (i != 0)
					outStream << '\t';
				outStream << theTree->getColName(i);
			}
			outStream << '\n';
			outStream.flush();
		}
		auto writeNode = [&](xwTree::node* inNode) {
			if (inSkipFiltered && theTree->isFilteredNode(inNode))
				return;
			if (inOnlySelected && !theTree->isSelected(inNode))
				return;
			outStream << inNode->getStr() << '\n';
			outStream.flush();
		};
		if (theTree->getType() == xwTree::type_tree)
		{
			xwTree::iterator theIterator(*theTree, nullptr);
			for (xwTree::node* theNode = theIterator.next(); theNode; theNode = theIterator.next())
				writeNode(theNode);
		}
		else
		{
			const unsigned theCount = theTree->countVisibleChildren(nullptr);
			for (unsigned n = 0; n < theCount; ++n)
				if (xwTree::node* const theNode = theTree->getNthVisibleChild(nullptr, n))
					writeNode(theNode);
		}
		return outStream.good();
	}
	catch (const std::exception& theException)
	{
		// The answer tells the caller; nothing is reported to the user.
		qvInfoLog::log(7, std::string("The export of the list ended: ") + theException.what());
	}
	catch (...)
	{
		qvInfoLog::log(7, "The export of the list ended: an exception of an unknown kind");
	}
	return false;
}
