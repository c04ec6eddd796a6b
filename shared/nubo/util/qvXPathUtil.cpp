/*
 * Answers look-ups in a TinyXML tree by passing each expression to qvXPathEvaluator and narrowing
 * its result to what the caller asked for: a text, a yes or no, one node, one element or a walk.
 * The const char* and std::string overloads share the same helpers or evaluator calls, so both
 * follow the same rules. Single look-ups judge the first selected item alone, while the iterator
 * keeps the whole set and a position in it. Nodes are handed out as pointers into the caller's
 * tree, which must outlive them.
 */
#include "util/qvXPathUtil.h"

#include "messages/qvException.h"
#include "util/qvXMLUtil.h"

namespace
{
// Building a string_view from a null pointer is undefined behaviour, so null becomes the empty
// view here.
std::string_view expression(const char* inExpression)
{
	return inExpression != nullptr ? std::string_view(inExpression) : std::string_view();
}

const TiXmlNode* firstNode(const TiXmlNode* inNode, std::string_view inExpression)
{
	std::vector<qvXPathEvaluator::item> theItems;
	// The bool result can go unused: a failed evaluation leaves the set empty, which the next test
	// covers.
	qvXPathEvaluator::select(inNode, inExpression, theItems);
	// An attribute in front gives null even when nodes follow it in the set.
	if (theItems.empty() || theItems.front().attribute != nullptr)
		return nullptr;
	return theItems.front().node;
}

bool existsIn(const TiXmlNode* inNode, std::string_view inExpression)
{
	const TiXmlNode* const theNode = firstNode(inNode, inExpression);
	const TiXmlElement* const theElement = theNode != nullptr ? theNode->ToElement() : nullptr;
	return theElement != nullptr && !qvXMLUtil::isNilElement(theElement);
}

const TiXmlNode* findNodeIn(const TiXmlNode* inNode, std::string_view inExpression, bool inRequired)
{
	const TiXmlNode* const theNode = firstNode(inNode, inExpression);
	if (theNode == nullptr && inRequired)
		throw qvException(288, "Missing node for xpath \"$p\"", 'p', std::string(inExpression));
	return theNode;
}

const TiXmlElement* findElementIn(const TiXmlNode* inNode, std::string_view inExpression, bool inRequired)
{
	const TiXmlNode* const theNode = firstNode(inNode, inExpression);
	const TiXmlElement* const theElement = theNode != nullptr ? theNode->ToElement() : nullptr;
	if (theElement == nullptr && inRequired)
		throw qvException(288, "Missing element for xpath \"$p\"", 'p', std::string(inExpression));
	return theElement;
}
}

std::string qvXPathUtil::getStr(const TiXmlNode* inNode, const char* inExpression)
{
	return qvXPathEvaluator::evaluateString(inNode, expression(inExpression));
}

std::string qvXPathUtil::getStr(const TiXmlNode* inNode, const std::string& inExpression)
{
	return qvXPathEvaluator::evaluateString(inNode, inExpression);
}

bool qvXPathUtil::exists(const TiXmlNode* inNode, const char* inExpression)
{
	return existsIn(inNode, expression(inExpression));
}

bool qvXPathUtil::exists(const TiXmlNode* inNode, const std::string& inExpression)
{
	return existsIn(inNode, inExpression);
}

const TiXmlNode* qvXPathUtil::findNode(const TiXmlNode* inNode, const char* inExpression, bool inRequired)
{
	return findNodeIn(inNode, expression(inExpression), inRequired);
}

const TiXmlNode* qvXPathUtil::findNode(const TiXmlNode* inNode, const std::string& inExpression, bool inRequired)
{
	return findNodeIn(inNode, inExpression, inRequired);
}

const TiXmlElement* qvXPathUtil::findElement(const TiXmlNode* inNode, const char* inExpression, bool inRequired)
{
	return findElementIn(inNode, expression(inExpression), inRequired);
}

const TiXmlElement* qvXPathUtil::findElement(const TiXmlNode* inNode, const std::string& inExpression,
                                             bool inRequired)
{
	return findElementIn(inNode, inExpression, inRequired);
}

qvXPathUtil::iterator::iterator(const TiXmlNode* inNode, const char* inExpression)
{
	qvXPathEvaluator::select(inNode, expression(inExpression), itsItems);
	itsCount = static_cast<un32>(itsItems.size());
}

qvXPathUtil::iterator::iterator(const TiXmlNode* inNode, const std::string& inExpression)
{
	qvXPathEvaluator::select(inNode, inExpression, itsItems);
	itsCount = static_cast<un32>(itsItems.size());
}

// The start value 0xFFFFFFFF wraps to 0 on the first step. With two items the position runs
// 0xFFFFFFFF, 0, 1, 2 and then stays at 2, where valid is false.
const TiXmlNode* qvXPathUtil::iterator::next()
{
	// Past the end the position stays where it is, so that it never wraps round to the first node.
	if (itsIndex == kBeforeFirst || itsIndex < itsCount)
		++itsIndex;
	return cur();
}

const TiXmlElement* qvXPathUtil::iterator::nextElem()
{
	// Moves by one item, not on to the next element: a text node or an attribute gives null while
	// valid is still true, so null alone does not mark the end.
	next();
	return curElem();
}

const TiXmlNode* qvXPathUtil::iterator::cur() const
{
	if (!valid() || itsItems[itsIndex].attribute != nullptr)
		return nullptr;
	return itsItems[itsIndex].node;
}

const TiXmlElement* qvXPathUtil::iterator::curElem() const
{
	const TiXmlNode* const theNode = cur();
	return theNode != nullptr ? theNode->ToElement() : nullptr;
}
