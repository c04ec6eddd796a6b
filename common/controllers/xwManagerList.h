// The base of the manager window's object lists: each shows the objects of one kind as the rows of
// one tree, a row's user-data word holding its object's ID.
#pragma once

#include <cstdint>

#include "controllers/xwTree.h"
#include "qvTypes.h"

class xwManagerList
{
public:
	explicit xwManagerList(xwTree* inTree) : itsTree(inTree) {}
	virtual ~xwManagerList() = default;
	xwManagerList(const xwManagerList&) = delete;
	xwManagerList& operator=(const xwManagerList&) = delete;

	// The ID of the object shown in the row.
	virtual un32 getObjID(xwTree::node* inNode)
	{
		return static_cast<un32>(reinterpret_cast<std::uintptr_t>(inNode->userData));
	}
	xwTree* getTree() const { return itsTree; }

protected:
	xwTree* itsTree;
};
