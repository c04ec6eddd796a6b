// A compact XPath 1.0 evaluator over TinyXML trees, for picking values out of XML replies.
//
// It evaluates abbreviated location paths and the string() function:
//   - absolute ("/", "/a/b", "//b") and relative ("a/b", "a//b") paths;
//   - the steps ".", "..", "*", an element name (with or without a prefix, compared as written),
//     "@name", "@*" and "text()";
//   - predicates after name, "*", "@" and "text()" steps: a position ("[2]") or an equality of a
//     relative or absolute path with a string literal or a number ("[@type='x']", "[name=\"a\"]",
//     "[ref=5]", "[text()='x']", "[.='x']"; true when any selected node's string value matches);
//   - "string()" (the context node's string value) and "string(path)".
// The node set comes in document order without duplicates; the string value of a path is that of
// its first node (an element's is the concatenation of the texts below it).
//
// An expression outside this set (other axes, functions, operators, unions, variables, a syntax
// error) gives the empty node set and the empty string, as it does when its evaluation would take
// more than kMaxWork steps or nest predicates deeper than kMaxNesting: nothing is thrown, and no
// input makes the evaluation recurse without bound.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <tinyxml.h>

#include "qvTypes.h"

class qvXPathEvaluator
{
public:
	qvXPathEvaluator() = delete;

	static constexpr un32 kMaxNesting = 16;
	static constexpr size_t kMaxWork = size_t(1) << 21;

	// One member of a node set: a node, or an attribute (then node is the attribute's element).
	struct item
	{
		const TiXmlNode* node = nullptr;
		const TiXmlAttribute* attribute = nullptr;
	};

	// The node set of a path relative to the context node; false, with an empty set, for an
	// expression that is not evaluated (see above). A string() expression selects no nodes.
	static bool select(const TiXmlNode* inContext, std::string_view inExpression, std::vector<item>& outItems);
	// The string value of the expression; the empty string for a null context.
	static std::string evaluateString(const TiXmlNode* inContext, std::string_view inExpression);
};
