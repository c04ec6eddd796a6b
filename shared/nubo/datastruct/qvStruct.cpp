/*
 * Builds, looks up, changes, compares and renders a tree of text values through light views, and
 * moves the tree to and from a binary stream. The tree owns the nodes; an obj or array view holds
 * just a position, and lookups hand back further views on the same nodes, so a change made through
 * one view shows in the others. Typed getters go through find, which throws on a missing or
 * wrongly typed node, and numbers and booleans then pass asUn32 or asBool. Adding, setting and
 * erasing by key or index mark the path up to the root dirty. Rendering, comparing and copying
 * recurse over the tree, while the stream operators loop with a stack of open levels.
 */
#include "datastruct/qvStruct.h"

#include <set>

#include "messages/qvException.h"
#include "messages/qvMessage.h"
#include "netobjects/qvNetReader.h"
#include "netobjects/qvNetWriter.h"
#include "util/qvStringUtils.h"

namespace
{
// Both markers stand in the stream where a node's type would, so no nodeType may ever take these
// values.
const un32 kOpenChildren = 250;
const un32 kCloseChildren = 251;

const char kHexDigits[] = "0123456789abcdef";

// Keys and values between double quotes: quote, backslash and control characters escaped; every
// other byte (UTF-8 sequences included) as it is.
void appendQuoted(std::string& ioText, const std::string& inValue)
{
	ioText += '"';
	for (const char theChar : inValue)
	{
		// Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass the "< 0x20"
		// test below; the unsigned byte keeps them out of the escapes.
		const unsigned char theByte = static_cast<unsigned char>(theChar);
		switch (theByte)
		{
		case '"':
			ioText += "\\\"";
			break;
		case '\\':
			ioText += "\\\\";
			break;
		case '\b':
			ioText += "\\b";
			break;
		case '\f':
			ioText += "\\f";
			break;
		case '\n':
			ioText += "\\n";
			break;
		case '\r':
			ioText += "\\r";
			break;
		case '\t':
			ioText += "\\t";
			break;
		default:
			if (theByte < 0x20 || theByte == 0x7F)
			{
				ioText += "\\u00";
				ioText += kHexDigits[theByte >> 4];
				ioText += kHexDigits[theByte & 0x0F];
			}
			else
				ioText += theChar;
			break;
		}
	}
	ioText += '"';
}

// renderChild ends each child it writes with a comma, so the last one has to go before the closing
// bracket. An empty container ends in a space and stays as it is, and a comma inside a value is
// shielded by its closing quote.
void dropTrailingComma(std::string& ioText)
{
	if (!ioText.empty() && ioText.back() == ',')
		ioText.pop_back();
}

// For values and the boolean words; keys are compared with == and stay case-sensitive.
bool sameText(const std::string& inA, const std::string& inB)
{
	return qvStringUtils::stringCompare(inA.c_str(), inB.c_str(), false) == 0;
}

// Steps from sibling to sibling, so the cost grows with the index. An index past the end stops at
// the invalid iterator after the last child, which the caller must test.
qvStruct::tree_iterator childAt(const qvStruct::tree_iterator& inParent, un32 inIndex)
{
	qvStruct::tree_iterator theChild = inParent.firstChild();
	for (un32 thePos = 0; thePos < inIndex && theChild.valid(); ++thePos)
		theChild = theChild.nextSibling();
	return theChild;
}

// The structural comparison behind qvStruct::compare.
bool compareNodes(const qvStruct::tree_iterator& inA, const qvStruct::tree_iterator& inB, bool inOrdered)
{
	const qvStruct::tree::node_type& theA = inA.node();
	const qvStruct::tree::node_type& theB = inB.node();
	// Equal child counts are a precondition for the branches below: they let the pairwise walk end
	// on both sides together, and let the searches run from a to b alone.
	if (theA.itsData.type != theB.itsData.type || theA.itsChildren.size() != theB.itsChildren.size())
		return false;
	if (theA.itsData.type == qvStruct::type_value)
		return sameText(theA.itsData.value, theB.itsData.value);
	if (theA.itsData.type == qvStruct::type_array && inOrdered)
	{
		for (auto theChildA = inA.firstChild(), theChildB = inB.firstChild(); theChildA.valid() && theChildB.valid();
		     theChildA = theChildA.nextSibling(), theChildB = theChildB.nextSibling())
			if (!compareNodes(theChildA, theChildB, inOrdered))
				return false;
		return true;
	}
	if (theA.itsData.type == qvStruct::type_array)
	{
		// Greedy: each element of a takes the first still unmatched equal element of b.
		std::vector<qvStruct::tree_iterator> thePossibleMatches;
		// Example: for a = [1, 2] and b = [2, 1], the 1 passes over the 2 and takes the 1, then
		// the 2 takes what is left. The number of comparisons can grow with the square of the
		// length.
		for (auto theChildB = inB.firstChild(); theChildB.valid(); theChildB = theChildB.nextSibling())
			thePossibleMatches.push_back(theChildB);
		for (auto theChildA = inA.firstChild(); theChildA.valid(); theChildA = theChildA.nextSibling())
		{
			auto theMatch = thePossibleMatches.begin();
			while (theMatch != thePossibleMatches.end() && !compareNodes(theChildA, *theMatch, inOrdered))
				++theMatch;
			if (theMatch == thePossibleMatches.end())
				return false;
			// A used match must leave the list, or [x, x, y] would equal [x, y, y]: the second x
			// would find the same partner again.
			thePossibleMatches.erase(theMatch);
		}
		return true;
	}
	for (auto theChildA = inA.firstChild(); theChildA.valid(); theChildA = theChildA.nextSibling())
	{
		// Finding each member of a in b suffices because the counts are equal, provided keys are
		// unique within an object, as add ensures.
		auto theChildB = inB.firstChild();
		while (theChildB.valid() && theChildB->key != theChildA->key)
			theChildB = theChildB.nextSibling();
		if (!theChildB.valid() || theChildB->type != theChildA->type || !compareNodes(theChildA, theChildB, inOrdered))
			return false;
	}
	return true;
}

// Declared ahead because these two and renderChild call each other, one round per nesting level.
void renderObject(const qvStruct::tree_iterator& inObject, std::string& ioText);
void renderArray(const qvStruct::tree_iterator& inArray, std::string& ioText);

// A member of an object (a value with its key) or an element of an array, followed by a comma;
// nodes of other types are left out.
void renderChild(const qvStruct::tree_iterator& inChild, bool inMember, std::string& ioText)
{
	switch (inChild->type)
	{
	case qvStruct::type_value:
		if (inMember)
		{
			appendQuoted(ioText, inChild->key);
			ioText += " : ";
		}
		appendQuoted(ioText, inChild->value);
		break;
	case qvStruct::type_obj:
		renderObject(inChild, ioText);
		break;
	case qvStruct::type_array:
		renderArray(inChild, ioText);
		break;
	default:
		// Returns before the comma is added, so a node that is left out leaves no trace in the
		// text.
		return;
	}
	ioText += ',';
}

void renderObject(const qvStruct::tree_iterator& inObject, std::string& ioText)
{
	// A top-level object is written without a key. With one value member a = 1 the whole text is {
	// "a" : "1"} and a newline.
	if (inObject.node().itsParent != nullptr)
	{
		appendQuoted(ioText, inObject->key);
		ioText += ": ";
	}
	ioText += "{ ";
	for (auto theMember = inObject.firstChild(); theMember.valid(); theMember = theMember.nextSibling())
		renderChild(theMember, true, ioText);
	dropTrailingComma(ioText);
	ioText += "}\n";
}

void renderArray(const qvStruct::tree_iterator& inArray, std::string& ioText)
{
	appendQuoted(ioText, inArray->key);
	ioText += ": [ ";
	for (auto theElement = inArray.firstChild(); theElement.valid(); theElement = theElement.nextSibling())
		renderChild(theElement, false, ioText);
	dropTrailingComma(ioText);
	ioText += ']';
}

qvStruct::node makeNode(qvStruct::nodeType inType, const std::string& inKey, const std::string& inValue, bool inDirty)
{
	qvStruct::node theNode;
	theNode.type = inType;
	theNode.key = inKey;
	theNode.value = inValue;
	theNode.dirty = inDirty;
	return theNode;
}

// With the debug checks on, a view on no node fails at once and a node of the other kind is reported.
void checkView(const qvStruct::tree_iterator& inPosition, qvStruct::nodeType inType)
{
	// With the checks off, a view on no node can be made, for example by root() after clear(); it
	// then throws at the first access to its node, while valid() can still be asked.
	if (!qvInfoLog::checksEnabled())
		return;
	const qvStruct::node& theNode = *inPosition;
	qvAssert(theNode.type == inType);
}
}

void bailOutUnless(bool inCondition, const char* inText)
{
	if (!inCondition)
		throw qvException(261, inText != nullptr ? inText : "Internal data error");
}

// Callers construct the qvMessage even when the condition holds; its text is put together on
// failure alone.
void bailOutUnless(bool inCondition, const qvMessage& inMessage)
{
	if (!inCondition)
		throw qvException(261, inMessage.buildMessage().c_str());
}

// ---- qvStruct::iterator ----

un32 qvStruct::iterator::size() const
{
	return static_cast<un32>(itsPosition.node().itsChildren.size());
}

void qvStruct::iterator::clear()
{
	// Erasing searches the tree's storage list from the front for each node of the subtree, so it
	// gets slower as the tree grows.
	owner().erase(itsPosition);
	// The node is gone, so the pointer must not stay. This resets this view alone; other views on
	// the node or its subtree are left dangling.
	itsPosition.itsNode = nullptr;
}

void qvStruct::iterator::clearChildren()
{
	tree& theTree = owner();
	// The first child is fetched anew in each round because erase destroys the node and takes it
	// out of itsChildren.
	while (!itsPosition.node().itsChildren.empty())
		theTree.erase(itsPosition.firstChild());
}

void qvStruct::iterator::_setDirty(const tree_iterator& inPosition)
{
	// Marking up to the root lets a caller see at any ancestor that something below it changed.
	for (tree::node_type* theNode = &inPosition.node(); theNode != nullptr; theNode = theNode->itsParent)
		theNode->itsData.dirty = true;
}

un32 qvStruct::iterator::asUn32(const std::string& inKey, const std::string& inText)
{
	un32 theValue = 0;
	bailOutUnless(qvStringUtils::strToUn32(inText.c_str(), theValue),
	              qvMessage("Value \"$v\" for \"$k\" is not a legal number", 'v', inText, 'k', inKey));
	return theValue;
}

bool qvStruct::iterator::asBool(const std::string& inKey, const std::string& inText)
{
	if (sameText(inText, "off") || sameText(inText, "false") || inText == "0")
		return false;
	if (sameText(inText, "on") || sameText(inText, "true") || inText == "1")
		return true;
	// Throws unconditionally; the return after it just gives the function a value on its last
	// path.
	bailOutUnless(false, qvMessage("Value \"$v\" for \"$k\" is not a legal boolean", 'v', inText, 'k', inKey));
	return false;
}

// The call to node() is there for its check: an invalid view throws here, before itsTree, which is
// null in a default-made iterator, is followed.
qvStruct::tree& qvStruct::iterator::owner() const
{
	(void)itsPosition.node();
	return *itsPosition.itsTree;
}

qvStruct::tree_iterator qvStruct::iterator::addChild(nodeType inType, const std::string& inKey,
                                                     const std::string& inValue)
{
	const tree_iterator theChild = owner().insert_children(itsPosition, makeNode(inType, inKey, inValue, true));
	_setDirty(itsPosition);
	return theChild;
}

// ---- qvStruct::obj ----

qvStruct::obj::obj(const tree_iterator& inPosition) : iterator(inPosition)
{
	checkView(inPosition, type_obj);
}

// A linear search over the members, and the first match wins; there is no index by key.
qvStruct::tree_iterator qvStruct::obj::find(const std::string& inKey) const
{
	tree_iterator theMember = itsPosition.firstChild();
	while (theMember.valid() && theMember->key != inKey)
		theMember = theMember.nextSibling();
	return theMember;
}

qvStruct::tree_iterator qvStruct::obj::find(const std::string& inKey, nodeType inType) const
{
	const tree_iterator theMember = find(inKey);
	bailOutUnless(theMember.valid(), qvMessage("Key \"$k\" not found", 'k', inKey));
	// Relies on the check before it: reading the type of a missing member would throw
	// std::out_of_range instead of the message with the key.
	bailOutUnless(inType == type_none || theMember->type == inType,
	              qvMessage("Field \"$k\" is not of the correct type", 'k', inKey));
	return theMember;
}

// The reference points into the node itself: a later set changes the text behind it, and erasing
// the node ends its life.
const std::string& qvStruct::obj::get(const std::string& inKey) const
{
	return find(inKey, type_value)->value;
}

qvStruct::obj qvStruct::obj::getObj(const std::string& inKey) const
{
	return obj(find(inKey, type_obj));
}

qvStruct::array qvStruct::obj::getArray(const std::string& inKey) const
{
	return array(find(inKey, type_array));
}

un32 qvStruct::obj::getUn32(const std::string& inKey) const
{
	return asUn32(inKey, get(inKey));
}

bool qvStruct::obj::getBool(const std::string& inKey) const
{
	return asBool(inKey, get(inKey));
}

void qvStruct::obj::set(const std::string& inKey, const std::string& inValue)
{
	// A missing key fails here and is not created; new members come from add.
	const tree_iterator theMember = find(inKey, type_value);
	theMember->value = inValue;
	_setDirty(theMember);
}

void qvStruct::obj::set(const std::string& inKey, un32 inValue)
{
	set(inKey, qvStringUtils::un32ToStr(inValue));
}

void qvStruct::obj::add(const std::string& inKey, const std::string& inValue)
{
	// Checked before anything is inserted, so a refused key leaves the members and the dirty flags
	// as they were.
	bailOutUnless(!has(inKey), "Duplicate key");
	addChild(type_value, inKey, inValue);
}

void qvStruct::obj::add(const std::string& inKey, un32 inValue)
{
	add(inKey, qvStringUtils::un32ToStr(inValue));
}

qvStruct::obj qvStruct::obj::addObj(const std::string& inKey)
{
	bailOutUnless(!has(inKey), "Duplicate key");
	return obj(addChild(type_obj, inKey, ""));
}

qvStruct::array qvStruct::obj::addArray(const std::string& inKey)
{
	bailOutUnless(!has(inKey), "Duplicate key");
	return array(addChild(type_array, inKey, ""));
}

void qvStruct::obj::erase(const std::string& inKey)
{
	owner().erase(find(inKey, type_none));
	// The erased member can no longer carry a flag, so the object itself is marked;
	// isDirty(nullptr) then tells of the removal.
	_setDirty(itsPosition);
}

bool qvStruct::obj::isDirty(const char* inKey) const
{
	if (inKey == nullptr)
		return itsPosition->dirty;
	// An unknown key throws and does not count as clean, so an erased member cannot be asked
	// about.
	return find(inKey, type_none)->dirty;
}

un32 qvStruct::obj::keys(std::vector<std::string>& outKeys) const
{
	outKeys.clear();
	for (tree_iterator theMember = itsPosition.firstChild(); theMember.valid(); theMember = theMember.nextSibling())
		outKeys.push_back(theMember->key);
	return static_cast<un32>(outKeys.size());
}

std::string qvStruct::obj::asJSON() const
{
	std::string theText;
	renderObject(itsPosition, theText);
	return theText;
}

// ---- qvStruct::array ----

qvStruct::array::array(const tree_iterator& inPosition) : iterator(inPosition)
{
	checkView(inPosition, type_array);
}

un32 qvStruct::array::find(const std::string& inValue) const
{
	un32 theIndex = 0;
	// The index also counts objects and arrays that are passed over, so the result can be handed
	// straight to get, set or erase.
	for (tree_iterator theElement = itsPosition.firstChild(); theElement.valid();
	     theElement = theElement.nextSibling(), ++theIndex)
		if (theElement->type == type_value && sameText(theElement->value, inValue))
			return theIndex;
	return kNotFound;
}

qvStruct::tree_iterator qvStruct::array::find(un32 inIndex, nodeType inType) const
{
	const tree_iterator theElement = childAt(itsPosition, inIndex);
	// The walk has already stopped safely at the end for a large index, kNotFound included; the
	// failure is raised here and names the array's key.
	bailOutUnless(inIndex < size() && theElement.valid(),
	              qvMessage("Index out of bounds for \"$k\"", 'k', itsPosition->key));
	bailOutUnless(inType == type_none || theElement->type == inType,
	              qvMessage("Field \"$k\" is not of the correct type", 'k', itsPosition->key));
	return theElement;
}

const std::string& qvStruct::array::get(un32 inIndex) const
{
	return find(inIndex, type_value)->value;
}

qvStruct::obj qvStruct::array::getObj(un32 inIndex) const
{
	return obj(find(inIndex, type_obj));
}

qvStruct::array qvStruct::array::getArray(un32 inIndex) const
{
	return array(find(inIndex, type_array));
}

un32 qvStruct::array::getUn32(un32 inIndex) const
{
	// Elements added through this class have an empty key, so the array's own key goes into the
	// error message.
	return asUn32(itsPosition->key, get(inIndex));
}

bool qvStruct::array::getBool(un32 inIndex) const
{
	return asBool(itsPosition->key, get(inIndex));
}

void qvStruct::array::get(std::vector<std::string>& outValues) const
{
	outValues.clear();
	// Objects and arrays made by addObj and addArray hold an empty value and contribute "", which
	// keeps positions in outValues equal to element indexes.
	for (tree_iterator theElement = itsPosition.firstChild(); theElement.valid(); theElement = theElement.nextSibling())
		outValues.push_back(theElement->value);
}

void qvStruct::array::set(un32 inIndex, const std::string& inValue)
{
	const tree_iterator theElement = find(inIndex, type_value);
	theElement->value = inValue;
	_setDirty(theElement);
}

void qvStruct::array::set(un32 inIndex, un32 inValue)
{
	set(inIndex, qvStringUtils::un32ToStr(inValue));
}

void qvStruct::array::add(const std::string& inValue)
{
	addChild(type_value, "", inValue);
}

void qvStruct::array::add(un32 inValue)
{
	add(qvStringUtils::un32ToStr(inValue));
}

void qvStruct::array::add(const std::vector<std::string>& inValues)
{
	// An empty list adds nothing and leaves the array's dirty flag alone.
	for (const std::string& theValue : inValues)
		add(theValue);
}

qvStruct::obj qvStruct::array::addObj()
{
	return obj(addChild(type_obj, "", ""));
}

qvStruct::array qvStruct::array::addArray()
{
	return array(addChild(type_array, "", ""));
}

void qvStruct::array::erase(un32 inIndex)
{
	// Later elements move down by one: after erasing index 1 of [a, b, c], c is at index 1. Erase
	// several from the highest index down.
	owner().erase(find(inIndex, type_none));
	_setDirty(itsPosition);
}

bool qvStruct::array::isDirty(un32 inIndex) const
{
	if (inIndex == kNotFound)
		return itsPosition->dirty;
	return find(inIndex, type_none)->dirty;
}

std::string qvStruct::array::asJSON() const
{
	std::string theText;
	renderArray(itsPosition, theText);
	return theText;
}

// ---- qvStruct ----

qvStruct::qvStruct()
{
	itsTree.addRoot(makeNode(type_obj, "", "", false));
}

qvStruct::qvStruct(const qvStruct& inOther)
{
	copyFrom(inOther);
}

qvStruct& qvStruct::operator=(const qvStruct& inOther)
{
	// Without this test copyFrom would clear the tree it is about to read.
	if (this != &inOther)
		copyFrom(inOther);
	return *this;
}

void qvStruct::copyFrom(const qvStruct& inOther)
{
	// Must come before addRoot, which expects a tree without roots. Nodes are copied whole, so the
	// copy takes over the dirty flags too.
	itsTree.clear();
	const tree_iterator theSource = inOther.itsTree.begin();
	const tree_iterator theRoot = itsTree.addRoot(*theSource);
	itsTree.cloneChildren(theSource, theRoot);
}

qvStruct::obj qvStruct::root()
{
	return obj(itsTree.begin());
}

void qvStruct::setDirty(bool inDirty)
{
	// Runs over the storage list, which holds each node of the tree, so no descent through the
	// children is needed.
	for (tree::node_type& theNode : itsTree.itsNodeStorage)
		theNode.itsData.dirty = inDirty;
}

void qvStruct::clear()
{
	itsTree.clear();
}

bool qvStruct::equal(const qvStruct& inOther) const
{
	// equalTree reads both roots and would throw on an empty tree, so emptiness is settled first:
	// two empty values are equal, an empty and a filled one are not.
	if (empty() || inOther.empty())
		return empty() == inOther.empty();
	return tree::equalTree(itsTree.begin(), inOther.itsTree.begin());
}

bool qvStruct::compare(const qvStruct& inOther, bool inOrdered) const
{
	return compareNodes(itsTree.begin(), inOther.itsTree.begin(), inOrdered);
}

qvNetWriter& operator<<(qvNetWriter& ioWriter, const qvStruct& inValue)
{
	qvStruct::tree& theTree = const_cast<qvStruct&>(inValue).getTree();
	typedef qvStruct::tree::node_type node_type;
	// Per open level the node that follows its subtree (null at the end); the bottom entry ends the value.
	std::vector<const node_type*> theOpen{nullptr};
	const node_type* theNode = theTree.itsRoots.empty() ? nullptr : theTree.itsRoots.front();
	// Follows the document-order links, so depth costs no call stack. A root with object b
	// (holding c) and then value a goes out as root, 250, b, 250, c, 251, a, 251, 251.
	while (theNode != nullptr)
	{
		// The dirty flag is not sent; nodes made by the reader start clean.
		ioWriter.putUn32(theNode->itsData.type);
		ioWriter.putString(theNode->itsData.key);
		ioWriter.putString(theNode->itsData.value);
		if (!theNode->itsChildren.empty())
		{
			const node_type* theLast = theNode;
			while (!theLast->itsChildren.empty())
				theLast = theLast->itsChildren.back();
			// The last descendant's successor is the first node outside this subtree; reaching it
			// in the walk means the level is finished.
			theOpen.push_back(theLast->itsNext);
			ioWriter.putUn32(kOpenChildren);
		}
		theNode = theNode->itsNext;
		// A loop, because one step can end several levels at once, as when the last node lies deep
		// inside the tree.
		while (!theOpen.empty() && theNode == theOpen.back())
		{
			ioWriter.putUn32(kCloseChildren);
			theOpen.pop_back();
		}
		if (theNode == nullptr)
			break;
	}
	// Reached with an entry left just for an empty value, which gets its single 251 here;
	// otherwise the walk has emptied theOpen.
	for (size_t theLevel = 0; theLevel < theOpen.size(); ++theLevel)
		ioWriter.putUn32(kCloseChildren);
	return ioWriter;
}

qvNetReader& operator>>(qvNetReader& ioReader, qvStruct& outValue)
{
	qvStruct::tree& theTree = outValue.getTree();
	theTree.clear();
	qvStruct::tree_iterator theCurrent = theTree.end();
	std::vector<qvStruct::tree_iterator> theOpen;
	for (;;)
	{
		const un32 theType = ioReader.getUn32();
		if (theType == kOpenChildren)
		{
			// Tested before the push: with a limit of 1000 the thousandth open level is accepted
			// and the next one throws.
			bailOutUnless(theOpen.size() < qvStruct::kMaxWireDepth,
			              qvMessage("Structured data nested deeper than $n levels", 'n',
			                        qvStringUtils::un32ToStr(qvStruct::kMaxWireDepth)));
			theOpen.push_back(theCurrent);
			continue;
		}
		if (theType == kCloseChildren)
		{
			if (theOpen.empty())
				break;
			// The parent becomes current again, so a node that follows is linked as its sibling,
			// after the whole subtree.
			theCurrent = theOpen.back();
			theOpen.pop_back();
			continue;
		}
		qvStruct::node theNode;
		theNode.type = static_cast<qvStruct::nodeType>(theType);
		theNode.key = ioReader.getConstStrPtr();
		theNode.value = ioReader.getConstStrPtr();
		// theCurrent is the node handled last. While it is also the top of theOpen, its children
		// have just been opened and the new node is the first of them; afterwards the top stays at
		// the parent and later nodes follow as siblings.
		if (!theCurrent.valid())
			theCurrent = theTree.addRoot(theNode);
		else if (!theOpen.empty() && theOpen.back() == theCurrent)
			theCurrent = theTree.insert_children(theCurrent, theNode);
		else
			theCurrent = theTree.insert_after(theCurrent, theNode);
	}
	return ioReader;
}
