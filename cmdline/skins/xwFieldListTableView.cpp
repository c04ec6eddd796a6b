/*
 * Moves field values in two directions: the controller fills the tree with its elements, printing
 * walks that tree down to text, and a command's text is split and handed back to the elements.
 * Both directions go down level by level, with commas between members and double quotes around a
 * nested group. Names are matched against the root's direct children alone, so a member of an
 * array or structure is reached through its field. An unknown name is reported and gives false,
 * while a value that does not fit throws.
 */
#include "skins/xwFieldListTableView.h"

#include "controllers/xwCustomFieldUtil.h"
#include "controllers/xwFieldListController.h"
#include "controllers/xwFieldListControllerElement.h"
#include "datastruct/qvFieldDef.h"
#include "debug/qvInfoLog.h"
#include "messages/qvException.h"
#include "messages/qvMessage.h"
#include "parser/qvCSVParser.h"
#include "util/qvMessageReporter.h"
#include "util/qvStringUtils.h"
#include "xwCmdlineParser.h"

namespace
{
// A value that does not split into the items the field takes.
[[noreturn]] void refuseFieldItems()
{
	throw qvException(xwCmdlineParser::kArgumentError, xwCmdlineParser::kIncorrectArgumentText);
}

constexpr const char* kSetItemErrorText =
    "Error setting item \"$x\". Either the item does not exist or the value is invalid.";

bool reportSetItemError(const std::string& inName)
{
	qvMessageReporter::reportMessage(qvMessage(kSetItemErrorText, 'x', inName));
	return false;
}
}

xwFieldListTableView::xwFieldListTableView()
{
	// Top-level elements depend on this null root: their null parent is looked up like any other
	// and finds this node.
	itsTree.addRoot(nullptr);
}

xwFieldListTableView::elementTree::iterator xwFieldListTableView::find(const xwFieldListControllerElement* inElement)
{
	// Follows the itsNext links from the root and compares pointers, so a null argument matches
	// the root.
	for (elementTree::node_type* theNode = itsTree.begin().itsNode; theNode; theNode = theNode->itsNext)
		if (theNode->itsData == inElement)
			return elementTree::iterator(&itsTree, theNode);
	return itsTree.end();
}

// A parent has to be appended before its children; an element whose parent is not in the tree is
// left out.
void xwFieldListTableView::appendElement(xwFieldListControllerElement* inElement)
{
	const elementTree::iterator theParentIter = find(inElement->getParent());
	qvAssert(theParentIter.valid());
	if (!theParentIter.valid())
		return;
	itsTree.insert_children(theParentIter, inElement);
}

void xwFieldListTableView::removeElement(xwFieldListControllerElement* inElement)
{
	// Null would match the root and erase it, and later top-level elements would find no parent.
	if (!inElement)
		return;
	const elementTree::iterator theNode = find(inElement);
	if (theNode.valid())
		itsTree.erase(theNode);
}

// ---- printing

void xwFieldListTableView::leftAlignString(std::ostream& ioStream, const std::string& inText, size_t inWidth)
{
	ioStream << inText;
	// Padding goes by characters, not bytes, so labels with multi-byte characters still line up.
	// "Name:" has 5, so a width of 40 adds 35 spaces.
	const size_t theLength = qvStringUtils::countCharacters(inText);
	if (inWidth > theLength)
		ioStream << std::string(inWidth - theLength, ' ');
}

void xwFieldListTableView::printElementLabel(std::ostream& ioStream, const xwFieldListControllerElement* inElement) const
{
	leftAlignString(ioStream, inElement->getLabel() + ":", kLabelWidth);
}

void xwFieldListTableView::printValue(std::ostream& ioStream, const xwFieldListControllerElement* inElement) const
{
	if (inElement->hasMultipleValues())
		ioStream << kDisplayStringMuxValue;
	else
		ioStream << inElement->getText();
}

void xwFieldListTableView::printChildren(std::ostream& ioStream, const elementTree::iterator& inElement,
                                         bool inPrintEmpty, un16 inDepth)
{
	bool isFirst = true;
	for (elementTree::iterator theChild = inElement.firstChild(); theChild.valid(); theChild = theChild.nextSibling())
	{
		// The comma depends on the position, not on the text, so an empty child keeps its place:
		// a, nothing and c print as a,,c.
		if (!isFirst)
			ioStream << ',';
		isFirst = false;
		printElement(ioStream, theChild, inPrintEmpty, static_cast<un16>(inDepth + 1));
	}
}

// Depth 0 writes a whole line with label and line end; deeper calls write just the value. The test
// for empty fields applies at depth 0 alone, because dropping an empty member would shift the ones
// after it.
void xwFieldListTableView::printElement(std::ostream& ioStream, const elementTree::iterator& inElement,
                                        bool inPrintEmpty, un16 inDepth)
{
	const xwFieldListControllerElement* const theElement = *inElement;
	if (inDepth == 0)
	{
		if (!inPrintEmpty && theElement->isEmpty())
			return;
		printElementLabel(ioStream, theElement);
		ioStream << ' ';
		if (theElement->isWrapper())
			printChildren(ioStream, inElement, inPrintEmpty, inDepth);
		else
			printValue(ioStream, theElement);
		ioStream << std::endl;
		return;
	}
	if (!theElement->isWrapper())
	{
		printValue(ioStream, theElement);
		return;
	}
	// Quotes stop the commas of a nested group from being read as separators one level up. An
	// array of the structures (1,2) and (3,4) prints as "1,2","3,4". At depth 1 a group with a
	// single child needs none; from depth 2 on every group is quoted.
	const bool theQuotes = inDepth > 1 || inElement.countChildren() >= 2;
	if (theQuotes)
		ioStream << '"';
	printChildren(ioStream, inElement, inPrintEmpty, inDepth);
	if (theQuotes)
		ioStream << '"';
}

void xwFieldListTableView::printElements(std::ostream& ioStream, bool inPrintEmpty)
{
	const elementTree::iterator theRoot = itsTree.begin();
	for (elementTree::iterator theChild = theRoot.firstChild(); theChild.valid(); theChild = theChild.nextSibling())
		printElement(ioStream, theChild, inPrintEmpty, 0);
}

// ---- finding and changing

bool xwFieldListTableView::isLabelEqual(const xwFieldListControllerElement* inElement, const std::string& inName) const
{
	qvAssert(inElement);
	if (!inElement)
		return false;
	return qvStringUtils::stringCompare(inElement->getLabel().c_str(), inName.c_str(), false) == 0;
}

xwFieldListTableView::elementTree::iterator xwFieldListTableView::findTopLevelElement(const std::string& inName)
{
	const elementTree::iterator theRoot = itsTree.begin();
	for (elementTree::iterator theChild = theRoot.firstChild(); theChild.valid(); theChild = theChild.nextSibling())
		if (isLabelEqual(*theChild, inName))
			return theChild;
	return itsTree.end();
}

bool xwFieldListTableView::splitValues(const std::string& inText, std::vector<std::string>& outItems)
{
	outItems.clear();
	return qvCSVParser::strToStrVector(inText, outItems, ',');
}

bool xwFieldListTableView::setElement(const std::string& inName, const std::string& inValue)
{
	const elementTree::iterator theElement = findTopLevelElement(inName);
	if (!theElement.valid())
		return false;
	setElement(*theElement, inValue);
	return true;
}

void xwFieldListTableView::setElement(xwFieldListControllerElement* inElement, const std::string& inValue)
{
	const qvFieldDef* const theDef = inElement->getFieldDef();
	// Without a definition the type is 0, so the text goes to the element whole, commas included.
	const un32 theType = theDef ? theDef->getType() : 0;
	if (!(theType & (qvFieldDef::type_array | qvFieldDef::type_struct)))
	{
		inElement->setValue(inValue);
		return;
	}
	std::vector<std::string> theItems;
	if (!splitValues(inValue, theItems))
		refuseFieldItems();
	qvAssert(itsController);
	if (!itsController)
		refuseFieldItems();
	if (theType & qvFieldDef::type_array)
	{
		// For an array of structures, "1,2","3,4" gives the items 1,2 and 3,4; each gets a new
		// element, and the recursive call splits it again into that structure's members.
		itsController->clearArray(inElement);
		for (const std::string& theItem : theItems)
			setElement(itsController->appendArrayElement(inElement), theItem);
		return;
	}
	std::vector<xwFieldListControllerElement*> theMembers;
	itsController->getChildren(inElement, theMembers);
	// A structure takes exactly one item per member, in the order getChildren gives them. The
	// count is checked before a member changes, so two items for three members are refused with
	// the structure untouched.
	if (theMembers.size() != theItems.size())
		refuseFieldItems();
	for (size_t i = 0; i < theMembers.size(); ++i)
		setElement(theMembers[i], theItems[i]);
}

bool xwFieldListTableView::setPropertyItems(std::istream& inArguments, xwFieldListTableView* inCustomView,
                                            std::string& outComment)
{
	for (;;)
	{
		xwCmdlineParser::skipBlanks(inArguments);
		// Running out of input here is the normal way out, so a blank line succeeds without
		// setting anything.
		if (inArguments.peek() == std::char_traits<char>::eof())
			return true;
		std::string theName;
		std::string theValue;
		if (!xwCmdlineParser::readWord(inArguments, theName) ||
		    !xwCmdlineParser::parseItemValue(inArguments, theName, theValue))
			return xwCmdlineParser::reportFailure(qvMessage(xwCmdlineParser::kIncorrectArgumentText));
		// Items take effect as they are read, and a repeated "sc" replaces the earlier comment.
		// The custom-field view is asked only when this view has no such name; a value refused
		// here throws before that.
		if (theName == "sc")
			outComment = theValue;
		else if (!setElement(theName, theValue) && !(inCustomView && inCustomView->setElement(theName, theValue)))
			return reportSetItemError(theName);
	}
}

bool xwFieldListTableView::setOptionItem(std::istream& inArguments, std::string& outComment)
{
	std::string theName;
	std::string theValue;
	if (!xwCmdlineParser::parseSaveCommentOrItemVector(inArguments, theName, theValue))
		return xwCmdlineParser::reportFailure(qvMessage(xwCmdlineParser::kIncorrectArgumentText));
	if (theName == "sc")
	{
		outComment = theValue;
		// Emptied so that the second parse starts from nothing. A second "sc" is no longer a
		// comment but is looked up as a field name.
		theName.clear();
		theValue.clear();
		if (!xwCmdlineParser::parseSaveCommentOrItemVector(inArguments, theName, theValue))
			return xwCmdlineParser::reportFailure(qvMessage(xwCmdlineParser::kIncorrectArgumentText));
	}
	if (!setElement(theName, theValue))
		return reportSetItemError(theName);
	return true;
}

bool xwFieldListTableView::clearElement(const std::string& inName)
{
	bool theCleared = false;
	const elementTree::iterator theRoot = itsTree.begin();
	for (elementTree::iterator theChild = theRoot.firstChild(); theChild.valid();)
	{
		// Clearing an array removes its members' nodes, never the field's own.
		const elementTree::iterator theNext = theChild.nextSibling();
		// The walk goes on after a match, so fields sharing a label are all cleared, whereas
		// setElement changes the first one.
		if (isLabelEqual(*theChild, inName))
		{
			(*theChild)->clearValue();
			theCleared = true;
		}
		theChild = theNext;
	}
	return theCleared;
}

void xwFieldListTableView::validateElements()
{
	const elementTree::iterator theRoot = itsTree.begin();
	for (elementTree::iterator theChild = theRoot.firstChild(); theChild.valid(); theChild = theChild.nextSibling())
	{
		const xwFieldListControllerElement* const theElement = *theChild;
		// Arrays and structures hold no text of their own; their members are checked on commit.
		if (theElement->hasMultipleValues() || theElement->isWrapper())
			continue;
		theElement->validate(theElement->getValue());
	}
}
