/*
 * Evaluates a subset of XPath over a TinyXML tree: location paths, predicates by position or
 * equality, and string(). Both entry points let Parser turn the text into an Expression and then
 * build an Evaluation, which numbers the whole tree in document order. From there on a node is an
 * index and a subtree a range of indices. The steps of a path run in turn, and each replaces the
 * node set by a sorted one without duplicates. The work is counted, and going beyond kMaxWork ends
 * the evaluation as a failure, like a syntax error.
 */
#include "util/qvXPathEvaluator.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace
{
// ---- The parsed expression ----

struct Predicate;

struct Step
{
	enum Kind
	{
		self,
		parent,
		element,
		text,
		attribute
	};
	Kind kind = element;
	bool descendants = false; // "//" before the step
	// Set for "*"; the name then stays empty and is not compared.
	bool anyName = false;
	std::string name;
	// Predicate is still incomplete here. std::vector allows that as a member, and it closes the
	// circle of paths that hold predicates that hold paths.
	std::vector<Predicate> predicates;
};

// Absolute without steps stands for the root itself, the expression "/".
struct Path
{
	bool absolute = false;
	std::vector<Step> steps;
};

// The kind tells which fields count: number for position and equalsNumber, literal for equalsText,
// and path for the two comparisons.
struct Predicate
{
	enum Kind
	{
		position,
		equalsText,
		equalsNumber
	};
	Kind kind = position;
	double number = 0;
	std::string literal;
	Path path;
};

struct Expression
{
	bool isString = false; // string(...)
	bool hasPath = true;   // false for string() without an argument
	Path path;
};

bool isXPathSpace(char inChar)
{
	return inChar == ' ' || inChar == '\t' || inChar == '\r' || inChar == '\n';
}

bool isDigit(char inChar)
{
	return inChar >= '0' && inChar <= '9';
}

// Bytes from 0x80 up are accepted, so UTF-8 names pass without being decoded. The colon is missing
// because parseName handles the prefix.
bool isNameStart(char inChar)
{
	const unsigned char theByte = static_cast<unsigned char>(inChar);
	return (theByte >= 'a' && theByte <= 'z') || (theByte >= 'A' && theByte <= 'Z') || theByte == '_' || theByte >= 0x80;
}

bool isNameChar(char inChar)
{
	return isNameStart(inChar) || isDigit(inChar) || inChar == '.' || inChar == '-';
}

// digits ["." digits*] | "." digits, the whole text; NaN otherwise.
double parseNumber(std::string_view inText)
{
	// The form is checked by hand first, because from_chars would also take "1e5", "-1" or "inf".
	// Digits on both sides of the dot share one count: "5." and ".5" pass, "." does not.
	size_t thePos = 0;
	size_t theDigits = 0;
	while (thePos < inText.size() && isDigit(inText[thePos]))
		++thePos, ++theDigits;
	if (thePos < inText.size() && inText[thePos] == '.')
	{
		++thePos;
		while (thePos < inText.size() && isDigit(inText[thePos]))
			++thePos, ++theDigits;
	}
	if (theDigits == 0 || thePos != inText.size())
		return std::nan("");
	double theValue = 0;
	const auto theResult = std::from_chars(inText.data(), inText.data() + inText.size(), theValue);
	// A number too large for a double ends here as NaN.
	if (theResult.ec != std::errc() || theResult.ptr != inText.data() + inText.size())
		return std::nan("");
	return theValue;
}

// XPath's number() of a string: white space around an optional minus sign and a number.
double stringToNumber(std::string_view inText)
{
	while (!inText.empty() && isXPathSpace(inText.front()))
		inText.remove_prefix(1);
	while (!inText.empty() && isXPathSpace(inText.back()))
		inText.remove_suffix(1);
	// The sign is taken off first because parseNumber refuses it: " -2.50 " gives -2.5. White
	// space after the minus gives NaN, which equals no number, so such a comparison does not
	// match.
	const bool theNegative = !inText.empty() && inText.front() == '-';
	if (theNegative)
		inText.remove_prefix(1);
	const double theValue = parseNumber(inText);
	return theNegative ? -theValue : theValue;
}

// A recursive descent parser with a single reading position. It keeps a view of the text, which
// must outlive it. After a failed parse the position and the output are left half done, and both
// callers drop them.
class Parser
{
public:
	explicit Parser(std::string_view inText) : itsText(inText) {}

	bool parse(Expression& outExpression)
	{
		skipSpace();
		const size_t theStart = itsPos;
		std::string theName;
		// An element may be called "string" too. Without the '(' the position goes back to
		// theStart and the text is read as a path, as in "string/a".
		if (parseName(theName) && theName == "string" && take('('))
		{
			outExpression.isString = true;
			if (take(')'))
				outExpression.hasPath = false;
			else if (!parsePath(outExpression.path) || !take(')'))
				return false;
			return atEnd();
		}
		itsPos = theStart;
		return parsePath(outExpression.path) && atEnd();
	}

private:
	void skipSpace()
	{
		while (itsPos < itsText.size() && isXPathSpace(itsText[itsPos]))
			++itsPos;
	}
	bool atEnd()
	{
		skipSpace();
		return itsPos == itsText.size();
	}
	// Looks at the text without skipping white space, unlike take, so that "//" and ".." are
	// recognised only when their characters touch.
	bool peek(char inChar, size_t inAhead = 0) const
	{
		return itsPos + inAhead < itsText.size() && itsText[itsPos + inAhead] == inChar;
	}
	bool take(char inChar)
	{
		skipSpace();
		if (!peek(inChar))
			return false;
		++itsPos;
		return true;
	}

	// A name with at most one prefix: "a", "xsi:nil".
	bool parseName(std::string& outName)
	{
		skipSpace();
		const size_t theStart = itsPos;
		if (itsPos >= itsText.size() || !isNameStart(itsText[itsPos]))
			return false;
		while (itsPos < itsText.size() && isNameChar(itsText[itsPos]))
			++itsPos;
		// The colon is taken only when a name follows it. The prefix stays part of the name and is
		// compared as text, without resolving namespaces.
		if (peek(':') && itsPos + 1 < itsText.size() && isNameStart(itsText[itsPos + 1]))
		{
			++itsPos;
			while (itsPos < itsText.size() && isNameChar(itsText[itsPos]))
				++itsPos;
		}
		outName.assign(itsText.substr(theStart, itsPos - theStart));
		return true;
	}

	bool parsePath(Path& outPath)
	{
		skipSpace();
		// Has to come before the test for a single '/', which would match here as well.
		if (peek('/') && peek('/', 1))
		{
			itsPos += 2;
			outPath.absolute = true;
			return parseRelative(outPath, true);
		}
		if (peek('/'))
		{
			++itsPos;
			outPath.absolute = true;
			skipSpace();
			// "/" alone is the root.
			if (itsPos == itsText.size() || !(isNameStart(itsText[itsPos]) || peek('.') || peek('*') || peek('@')))
				return true;
		}
		return parseRelative(outPath, false);
	}

	// The separator read after one step decides the flag of the next: in "a//b/c" only b gets
	// descendants. A path that ends in a slash fails, because another step is then required.
	bool parseRelative(Path& outPath, bool inDescendants)
	{
		for (;;)
		{
			Step theStep;
			theStep.descendants = inDescendants;
			if (!parseStep(theStep))
				return false;
			outPath.steps.push_back(std::move(theStep));
			skipSpace();
			if (peek('/') && peek('/', 1))
			{
				itsPos += 2;
				inDescendants = true;
			}
			else if (peek('/'))
			{
				++itsPos;
				inDescendants = false;
			}
			else
				return true;
		}
	}

	bool parseStep(Step& outStep)
	{
		skipSpace();
		// Tested before the single dot, which would otherwise take half of it. Both dot forms
		// return at once, so they accept no predicates.
		if (peek('.') && peek('.', 1))
		{
			itsPos += 2;
			outStep.kind = Step::parent;
			return true;
		}
		if (peek('.'))
		{
			++itsPos;
			outStep.kind = Step::self;
			return true;
		}
		if (take('@'))
		{
			outStep.kind = Step::attribute;
			if (take('*'))
				outStep.anyName = true;
			else if (!parseName(outStep.name))
				return false;
		}
		else if (take('*'))
			outStep.anyName = true;
		else
		{
			if (!parseName(outStep.name))
				return false;
			if (take('('))
			{
				// Of the node tests only text(); function calls are not evaluated.
				if (outStep.name != "text" || !take(')'))
					return false;
				outStep.kind = Step::text;
			}
		}
		while (take('['))
		{
			// Limits the recursion from predicate to path to step and back. Predicates in a row do
			// not add up, since the depth is lowered after each of them.
			if (++itsDepth > qvXPathEvaluator::kMaxNesting)
				return false;
			Predicate thePredicate;
			if (!parsePredicate(thePredicate) || !take(']'))
				return false;
			--itsDepth;
			outStep.predicates.push_back(std::move(thePredicate));
		}
		return true;
	}

	// A dot counts only with a digit behind it: ".5" is a number, while "." and ".//a" are paths.
	bool startsNumber() const
	{
		return itsPos < itsText.size() && (isDigit(itsText[itsPos]) || (peek('.') && itsPos + 1 < itsText.size() &&
		                                                                 isDigit(itsText[itsPos + 1])));
	}
	bool parseNumberToken(double& outNumber)
	{
		const size_t theStart = itsPos;
		// Takes digits and dots greedily, so "1.2.3" is read as one token and then refused by
		// parseNumber.
		while (itsPos < itsText.size() && (isDigit(itsText[itsPos]) || itsText[itsPos] == '.'))
			++itsPos;
		outNumber = parseNumber(itsText.substr(theStart, itsPos - theStart));
		return !std::isnan(outNumber);
	}
	bool parseLiteral(std::string& outLiteral)
	{
		// The caller has seen a quote at this position. There is no escape: the literal ends at
		// the next quote of the same kind and may contain the other kind.
		const char theQuote = itsText[itsPos];
		const size_t theEnd = itsText.find(theQuote, itsPos + 1);
		if (theEnd == std::string_view::npos)
			return false;
		outLiteral.assign(itsText.substr(itsPos + 1, theEnd - itsPos - 1));
		itsPos = theEnd + 1;
		return true;
	}
	// A literal or a number into the predicate.
	bool parseOperand(Predicate& outPredicate)
	{
		skipSpace();
		if (peek('"') || peek('\''))
		{
			outPredicate.kind = Predicate::equalsText;
			return parseLiteral(outPredicate.literal);
		}
		if (startsNumber())
		{
			outPredicate.kind = Predicate::equalsNumber;
			return parseNumberToken(outPredicate.number);
		}
		return false;
	}

	// [number], [path = operand] or [operand = path].
	bool parsePredicate(Predicate& outPredicate)
	{
		skipSpace();
		// An operand in front leaves two readings: [2 = a] is a comparison, and [2] alone is a
		// position. A lone literal such as ['x'] is refused.
		if (peek('"') || peek('\'') || startsNumber())
		{
			if (!parseOperand(outPredicate))
				return false;
			if (take('='))
				return parsePath(outPredicate.path);
			if (outPredicate.kind != Predicate::equalsNumber)
				return false;
			outPredicate.kind = Predicate::position;
			return true;
		}
		// The '=' is required, so a bare path such as [a] is refused.
		return parsePath(outPredicate.path) && take('=') && parseOperand(outPredicate);
	}

	std::string_view itsText;
	size_t itsPos = 0;
	un32 itsDepth = 0;
};

// ---- Evaluation over one tree ----

// A member of a node set: the node's place in document order, and for an attribute its place
// (from 1) among its element's attributes.
struct Entry
{
	// The default values describe the root, which has index 0; evaluate relies on that for
	// absolute paths.
	size_t index = 0;
	un32 attributeNumber = 0;
	const TiXmlAttribute* attribute = nullptr;

	bool operator<(const Entry& inOther) const
	{
		// A node has attribute number 0 and so sorts before its attributes, which in turn sort
		// before its children with their higher indices.
		return index != inOther.index ? index < inOther.index : attributeNumber < inOther.attributeNumber;
	}
	bool operator==(const Entry& inOther) const
	{
		return index == inOther.index && attributeNumber == inOther.attributeNumber;
	}
};

// Holds the numbered tree and the work counter for one query. The tree must not change while it is
// in use.
class Evaluation
{
public:
	// Numbers the whole tree of the context node in document order.
	explicit Evaluation(const TiXmlNode* inContext)
	{
		// The walk uses a loop and itsOpen instead of recursion, so a deep tree does not use up
		// the stack. For <a><b/><c/></a> with a as the root the order is a, b, c, the ends are 3,
		// 2, 3 and the parents are kNone, 0, 0.
		const TiXmlNode* theRoot = inContext;
		while (theRoot->Parent() != nullptr)
			theRoot = theRoot->Parent();
		const TiXmlNode* theNode = theRoot;
		while (theNode != nullptr)
		{
			if (theNode == inContext)
				itsContext = itsOrder.size();
			// itsOpen holds the ancestors at this point, so its top is the parent. The node itself
			// must be pushed after this.
			itsParents.push_back(theNode == theRoot ? kNone : itsOpen.back());
			itsOpen.push_back(itsOrder.size());
			itsOrder.push_back(theNode);
			// A placeholder until the node is closed; it keeps the vectors at the same length.
			itsEnds.push_back(0);
			if (theNode->FirstChild() != nullptr)
			{
				theNode = theNode->FirstChild();
				continue;
			}
			// Close the node, and each ancestor whose last child it closes.
			while (theNode != nullptr)
			{
				itsEnds[itsOpen.back()] = itsOrder.size();
				itsOpen.pop_back();
				if (theNode == theRoot)
					theNode = nullptr;
				else if (theNode->NextSibling() != nullptr)
				{
					theNode = theNode->NextSibling();
					break;
				}
				else
					theNode = theNode->Parent();
			}
		}
	}

	size_t context() const { return itsContext; }
	// Stays true once reached, because itsWork is only added to.
	bool exhausted() const { return itsWork > qvXPathEvaluator::kMaxWork; }

	// Runs the steps on ioSet, which holds the starting nodes and is replaced by the result. An
	// empty result is a success; false means that the work limit was passed.
	bool evaluate(const Path& inPath, std::vector<Entry>& ioSet)
	{
		if (inPath.absolute)
			ioSet.assign(1, Entry{});
		for (const Step& theStep : inPath.steps)
			if (!apply(theStep, ioSet))
				return false;
		return !exhausted();
	}

	std::string stringValue(const Entry& inEntry)
	{
		if (inEntry.attribute != nullptr)
			return inEntry.attribute->ValueStr();
		const TiXmlNode* const theNode = itsOrder[inEntry.index];
		if (theNode->ToElement() == nullptr && theNode->ToDocument() == nullptr)
			return theNode->ValueStr();
		std::string theText;
		// The subtree is the index range after the node itself. When the limit is reached the text
		// is cut short, so callers must check exhausted() before they use it.
		for (size_t theIndex = inEntry.index + 1; theIndex < itsEnds[inEntry.index] && spend(1); ++theIndex)
			if (const TiXmlText* theTextNode = itsOrder[theIndex]->ToText())
				theText += theTextNode->ValueStr();
		return theText;
	}

	qvXPathEvaluator::item toItem(const Entry& inEntry) const
	{
		qvXPathEvaluator::item theItem;
		theItem.node = itsOrder[inEntry.index];
		theItem.attribute = inEntry.attribute;
		return theItem;
	}

private:
	static constexpr size_t kNone = ~size_t(0);

	bool spend(size_t inSteps)
	{
		itsWork += inSteps;
		return !exhausted();
	}

	// Document order without duplicates; the steps mostly produce sorted sets already.
	static void normalise(std::vector<Entry>& ioSet)
	{
		// unique removes only equal neighbours, so the set has to be sorted first.
		if (!std::is_sorted(ioSet.begin(), ioSet.end()))
			std::sort(ioSet.begin(), ioSet.end());
		ioSet.erase(std::unique(ioSet.begin(), ioSet.end()), ioSet.end());
	}

	// descendant-or-self::node() of a set in document order: a subtree already taken is not taken again.
	bool expandDescendants(std::vector<Entry>& ioSet)
	{
		std::vector<Entry> theResult;
		// The end of the last subtree taken. As the set is sorted, a node below it lies inside
		// that subtree: after a node covering 0 to 2, one with index 1 is skipped.
		size_t theCovered = 0;
		for (const Entry& theEntry : ioSet)
		{
			if (theEntry.attribute != nullptr)
			{
				theResult.push_back(theEntry);
				continue;
			}
			if (theEntry.index < theCovered)
				continue;
			if (!spend(itsEnds[theEntry.index] - theEntry.index))
				return false;
			for (size_t theIndex = theEntry.index; theIndex < itsEnds[theEntry.index]; ++theIndex)
				theResult.push_back(Entry{theIndex, 0, nullptr});
			theCovered = itsEnds[theEntry.index];
		}
		// An attribute of an element inside a subtree already taken is appended behind that whole
		// subtree and has to be moved to its place.
		normalise(theResult);
		ioSet.swap(theResult);
		return true;
	}

	// Collects what one step reaches from one context, in document order and before predicates. It
	// returns false only when the work limit is passed.
	bool candidates(const Step& inStep, const Entry& inContext, std::vector<Entry>& outCandidates)
	{
		switch (inStep.kind)
		{
		case Step::self:
			outCandidates.push_back(inContext);
			return spend(1);
		case Step::parent:
			if (inContext.attribute != nullptr)
				outCandidates.push_back(Entry{inContext.index, 0, nullptr});
			else if (itsParents[inContext.index] != kNone)
				outCandidates.push_back(Entry{itsParents[inContext.index], 0, nullptr});
			return spend(1);
		case Step::attribute:
		{
			if (inContext.attribute != nullptr)
				return true;
			const TiXmlElement* const theElement = itsOrder[inContext.index]->ToElement();
			if (theElement == nullptr)
				return true;
			un32 theNumber = 1;
			for (const TiXmlAttribute* theAttribute = theElement->FirstAttribute(); theAttribute != nullptr;
			     theAttribute = theAttribute->Next(), ++theNumber)
			{
				if (!spend(1))
					return false;
				if (inStep.anyName || inStep.name == theAttribute->Name())
					outCandidates.push_back(Entry{inContext.index, theNumber, theAttribute});
			}
			return true;
		}
		case Step::element:
		case Step::text:
			if (inContext.attribute != nullptr)
				return true;
			// Children follow their parent in the numbering, each after the subtree of the one before.
			for (size_t theChild = inContext.index + 1; theChild < itsEnds[inContext.index]; theChild = itsEnds[theChild])
			{
				if (!spend(1))
					return false;
				const TiXmlNode* const theNode = itsOrder[theChild];
				const bool theMatch = inStep.kind == Step::text
				                          ? theNode->ToText() != nullptr
				                          : theNode->ToElement() != nullptr && (inStep.anyName || theNode->ValueStr() == inStep.name);
				if (theMatch)
					outCandidates.push_back(Entry{theChild, 0, nullptr});
			}
			return true;
		}
		return true;
	}

	// True when at least one node the path reaches from the candidate has an equal value; an empty
	// set does not match.
	bool matches(const Predicate& inPredicate, const Entry& inCandidate)
	{
		std::vector<Entry> theSet(1, inCandidate);
		if (!evaluate(inPredicate.path, theSet))
			return false;
		for (const Entry& theEntry : theSet)
		{
			const std::string theValue = stringValue(theEntry);
			if (inPredicate.kind == Predicate::equalsText ? theValue == inPredicate.literal
			                                              : stringToNumber(theValue) == inPredicate.number)
				return true;
		}
		return false;
	}

	bool filter(const Predicate& inPredicate, std::vector<Entry>& ioCandidates)
	{
		std::vector<Entry> theKept;
		for (size_t thePosition = 0; thePosition < ioCandidates.size(); ++thePosition)
		{
			if (!spend(1))
				return false;
			// Positions count from 1 in the list that the previous predicate left, so a[b='x'][1]
			// takes the first of the matching ones.
			const bool theKeep = inPredicate.kind == Predicate::position
			                         ? static_cast<double>(thePosition + 1) == inPredicate.number
			                         : matches(inPredicate, ioCandidates[thePosition]);
			// matches also returns false when the work runs out; this tells that apart from a
			// plain mismatch.
			if (exhausted())
				return false;
			if (theKeep)
				theKept.push_back(ioCandidates[thePosition]);
		}
		ioCandidates.swap(theKept);
		return true;
	}

	bool apply(const Step& inStep, std::vector<Entry>& ioSet)
	{
		if (inStep.descendants && !expandDescendants(ioSet))
			return false;
		std::vector<Entry> theResult;
		std::vector<Entry> theCandidates;
		for (const Entry& theContext : ioSet)
		{
			theCandidates.clear();
			if (!candidates(inStep, theContext, theCandidates))
				return false;
			// Predicates are applied per context, before the results are joined, so //a[1] gives
			// the first a under each parent and not just one in the tree.
			for (const Predicate& thePredicate : inStep.predicates)
				if (!filter(thePredicate, theCandidates))
					return false;
			theResult.insert(theResult.end(), theCandidates.begin(), theCandidates.end());
		}
		if (!spend(theResult.size()))
			return false;
		// Different contexts can reach the same node, as two siblings do with "..", and the next
		// step needs a sorted set.
		normalise(theResult);
		ioSet.swap(theResult);
		return true;
	}

	std::vector<const TiXmlNode*> itsOrder;
	std::vector<size_t> itsEnds;    // per node: the index after its subtree
	std::vector<size_t> itsParents; // per node: its parent's index, kNone for the root
	std::vector<size_t> itsOpen;    // while numbering: the nodes whose subtree is not closed
	size_t itsContext = 0;
	size_t itsWork = 0;
};
}

bool qvXPathEvaluator::select(const TiXmlNode* inContext, std::string_view inExpression, std::vector<item>& outItems)
{
	// Cleared before the first return, so after a failure the list is empty. The items point into
	// the caller's tree and are valid only as long as it is.
	outItems.clear();
	Expression theExpression;
	if (inContext == nullptr || !Parser(inExpression).parse(theExpression))
		return false;
	// A string() expression has a valid form but selects no nodes, so the list stays empty.
	if (theExpression.isString)
		return true;
	Evaluation theEvaluation(inContext);
	std::vector<Entry> theSet(1, Entry{theEvaluation.context(), 0, nullptr});
	if (!theEvaluation.evaluate(theExpression.path, theSet))
		return false;
	for (const Entry& theEntry : theSet)
		outItems.push_back(theEvaluation.toItem(theEntry));
	return true;
}

// The result is empty for a failure, for no match and for an empty value alike. A plain path works
// here as if it stood in string().
std::string qvXPathEvaluator::evaluateString(const TiXmlNode* inContext, std::string_view inExpression)
{
	Expression theExpression;
	if (inContext == nullptr || !Parser(inExpression).parse(theExpression))
		return std::string();
	Evaluation theEvaluation(inContext);
	// string() without an argument skips the path, so the context node itself remains in the set.
	std::vector<Entry> theSet(1, Entry{theEvaluation.context(), 0, nullptr});
	if (theExpression.hasPath && !theEvaluation.evaluate(theExpression.path, theSet))
		return std::string();
	if (theSet.empty())
		return std::string();
	// The set is in document order, so the front is the first match, the one XPath uses for the
	// string value of a node set.
	std::string theValue = theEvaluation.stringValue(theSet.front());
	// Discards a text that was cut short because the work ran out.
	return theEvaluation.exhausted() ? std::string() : theValue;
}
