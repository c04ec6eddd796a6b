// The XPath evaluator over hostile expressions and documents: an expression text up to the first
// byte 0, then an XML text. Nothing is thrown; a node set comes in document order without
// duplicates and holds nodes of the document; a path's string value is that of string(path); the
// helpers agree with the evaluator.
#include <map>
#include <vector>

#include <tinyxml.h>

#include "messages/qvException.h"
#include "qvFuzz.h"
#include "util/qvXMLUtil.h"
#include "util/qvXPathEvaluator.h"
#include "util/qvXPathUtil.h"

namespace
{
// Every node of the tree in document order, without recursion.
std::map<const TiXmlNode*, size_t> documentOrder(const TiXmlNode& inRoot)
{
	std::map<const TiXmlNode*, size_t> theOrder;
	const TiXmlNode* theNode = &inRoot;
	while (theNode != nullptr)
	{
		// The map's size before the insertion is the node's number, so the root gets 0 and its
		// first child 1.
		theOrder.emplace(theNode, theOrder.size());
		if (theNode->FirstChild() != nullptr)
		{
			theNode = theNode->FirstChild();
			continue;
		}
		// Climbs from a finished branch to the nearest ancestor with a next sibling, but not past
		// the root passed in. With children A (holding A1) and B, A1 climbs to A, whose sibling B
		// follows; B then climbs to the root and the walk ends.
		while (theNode != nullptr && theNode != &inRoot && theNode->NextSibling() == nullptr)
			theNode = theNode->Parent();
		theNode = (theNode == nullptr || theNode == &inRoot) ? nullptr : theNode->NextSibling();
	}
	return theOrder;
}

// Place of an item within its element: 0 for the node itself, else the attribute's position
// counted from 1. Paired with the node's number this sorts a node before its attributes and those
// before the next node, as in (5,0), (5,2), (6,0).
size_t attributeNumber(const qvXPathEvaluator::item& inItem)
{
	if (inItem.attribute == nullptr)
		return 0;
	size_t theNumber = 1;
	for (const TiXmlAttribute* theAttribute = inItem.node->ToElement()->FirstAttribute(); theAttribute != nullptr;
	     theAttribute = theAttribute->Next(), ++theNumber)
		if (theAttribute == inItem.attribute)
			return theNumber;
	qvFuzzFailed(__FILE__, __LINE__, "attribute of its element", inItem.attribute->Name());
}

void check(const TiXmlNode& inContext, const std::string& inExpression)
{
	std::vector<qvXPathEvaluator::item> theItems;
	const bool theEvaluated = qvXPathEvaluator::select(&inContext, inExpression, theItems);
	// An expression that fails to evaluate must leave the list empty; the checks below rely on the
	// list alone.
	QV_FUZZ_CHECK(theEvaluated || theItems.empty(), inExpression);

	const TiXmlNode* theRoot = &inContext;
	while (theRoot->Parent() != nullptr)
		theRoot = theRoot->Parent();
	const std::map<const TiXmlNode*, size_t> theOrder = documentOrder(*theRoot);
	std::pair<size_t, size_t> thePrevious(0, 0);
	for (size_t theIndex = 0; theIndex < theItems.size(); ++theIndex)
	{
		const auto theEntry = theOrder.find(theItems[theIndex].node);
		QV_FUZZ_CHECK(theEntry != theOrder.end(), inExpression);
		const std::pair<size_t, size_t> thePlace(theEntry->second, attributeNumber(theItems[theIndex]));
		// Strictly rising pairs rule out both a wrong order and a repeated item.
		QV_FUZZ_CHECK(theIndex == 0 || thePrevious < thePlace, inExpression);
		thePrevious = thePlace;
	}

	const std::string theString = qvXPathEvaluator::evaluateString(&inContext, inExpression);
	if (!theItems.empty() && inExpression.find('\0') == std::string::npos)
		QV_FUZZ_CHECK(theString == qvXPathEvaluator::evaluateString(&inContext, "string(" + inExpression + ")"),
		              inExpression);

	qvXPathUtil::iterator theIterator(&inContext, inExpression);
	QV_FUZZ_CHECK(theIterator.count() == theItems.size(), inExpression);
	// next() runs before the first valid(), as the iterator starts ahead of its first item. cur()
	// must give null for an attribute item.
	for (size_t theIndex = 0; theIterator.next(), theIterator.valid(); ++theIndex)
		QV_FUZZ_CHECK(theIterator.cur() == (theItems[theIndex].attribute ? nullptr : theItems[theIndex].node),
		              inExpression);
	(void)qvXPathUtil::exists(&inContext, inExpression);
	(void)qvXPathUtil::findElement(&inContext, inExpression, false);
	try
	{
		const TiXmlNode* const theNode = qvXPathUtil::findNode(&inContext, inExpression, true);
		QV_FUZZ_CHECK(!theItems.empty() && theNode == theItems.front().node, inExpression);
	}
	catch (const qvException& inError)
	{
		// The one accepted error is 288, for an empty selection or one whose first item is an
		// attribute.
		QV_FUZZ_CHECK(inError.code() == 288, inError.what());
		QV_FUZZ_CHECK(theItems.empty() || theItems.front().attribute != nullptr, inExpression);
	}
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
	qvFuzzSetUp();
	qvFuzzData theData(inData, inSize);
	const un8 theContextChoice = theData.takeUn8();
	const std::string theExpression = theData.takeText();
	const std::string theXML = theData.takeRest();
	TiXmlDocument theDocument;
	qvXMLUtil::parse(theDocument, theXML, TIXML_ENCODING_UTF8);
	// Also from an element, picked by the first byte in document order.
	const TiXmlNode* theContext = &theDocument;
	// The low four bits give at most 15 steps down along first children: 3 stops three levels
	// down, or sooner at a node without children.
	for (un8 theStep = 0; theStep < (theContextChoice & 15) && theContext->FirstChild() != nullptr; ++theStep)
		theContext = theContext->FirstChild();
	check(*theContext, theExpression);
	return 0;
}
