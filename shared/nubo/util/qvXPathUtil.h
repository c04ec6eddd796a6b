// XPath 1.0 look-ups in TinyXML trees (the expressions qvXPathEvaluator evaluates; any other
// expression selects nothing and gives the empty string).
#pragma once

#include <string>
#include <vector>

#include <tinyxml.h>

#include "qvTypes.h"
#include "util/qvXPathEvaluator.h"

class qvXPathUtil
{
public:
	qvXPathUtil() = delete;

	// The string value of the expression; the empty string for a null node.
	static std::string getStr(const TiXmlNode* inNode, const char* inExpression);
	static std::string getStr(const TiXmlNode* inNode, const std::string& inExpression);
	// True when the first selected node is an element that is not nil ("xsi:nil" or "i:nil" "true").
	static bool exists(const TiXmlNode* inNode, const char* inExpression);
	static bool exists(const TiXmlNode* inNode, const std::string& inExpression);
	// The first selected node (attributes are no nodes); none throws 288 "Missing node for xpath
	// "<expression>"" when required, else gives null.
	static const TiXmlNode* findNode(const TiXmlNode* inNode, const char* inExpression, bool inRequired);
	static const TiXmlNode* findNode(const TiXmlNode* inNode, const std::string& inExpression, bool inRequired);
	// The first selected node as an element; none, or a node that is no element, throws 288
	// "Missing element for xpath "<expression>"" when required, else gives null.
	static const TiXmlElement* findElement(const TiXmlNode* inNode, const char* inExpression, bool inRequired);
	static const TiXmlElement* findElement(const TiXmlNode* inNode, const std::string& inExpression, bool inRequired);

	// Walks the node set of one expression in document order: call next first, then go on while valid.
	class iterator
	{
	public:
		static constexpr un32 kBeforeFirst = 0xFFFFFFFF;

		iterator() = default;
		iterator(const TiXmlNode* inNode, const char* inExpression);
		iterator(const TiXmlNode* inNode, const std::string& inExpression);

		const TiXmlNode* next();
		const TiXmlElement* nextElem();
		// The node at the position (null past the end, before the first next, and for an attribute).
		const TiXmlNode* cur() const;
		const TiXmlElement* curElem() const;
		bool valid() const { return itsIndex < itsCount; }
		un32 count() const { return itsCount; }

	private:
		std::vector<qvXPathEvaluator::item> itsItems;
		un32 itsIndex = kBeforeFirst;
		un32 itsCount = 0;
	};
};
