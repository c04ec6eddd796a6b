/*
 * Keeps three structures in step: a tree of field definitions, a tree of elements built from it,
 * and one flat value list per edited object, tied together by dotted IDs such as a.2.1.
 * Definitions are set first, then objects are added, then setup builds the elements from both.
 * Edits mark elements dirty, and commit writes the marked ones into the lists. Adding or removing
 * array members changes the lists at once. A value on which the objects disagree becomes a
 * multiple-values element, whose text commit does not write.
 */
#include "controllers/xwFieldListController.h"

#include <algorithm>
#include <exception>
#include <map>

#include "controllers/xwCustomFieldUtil.h"
#include "controllers/xwFieldListView.h"
#include "debug/qvInfoLog.h"
#include "messages/qvStandardTexts.h"
#include "util/qvStringUtils.h"

namespace
{
constexpr un16 kErrorFieldValue = 2049;
const char kMandatoryField[] = "The field \"$f\" is mandatory.";

// Empty text does not count as digits, so an ID that ends in a dot has no member number.
bool isAllDigits(const std::string& inText)
{
	return !inText.empty() &&
	       std::all_of(inText.begin(), inText.end(), [](char inChar) { return inChar >= '0' && inChar <= '9'; });
}

// The number of the array's member that an ID names (the member's own ID, or one below it): the
// digits after the array's ID and '.', up to the next '.' or the end, read in place; false for an
// ID outside the array, digits missing, anything else there, or a number beyond 32 bits.
// outEnd is where the digits end.
bool memberNumberOf(const std::string& inID, const std::string& inArrayID, un32& outNumber, size_t& outEnd)
{
	// For the array a.b and the ID a.b.12.c the digits start at 4, the number is 12 and outEnd is
	// 6, the place of the next dot.
	const size_t theStart = inArrayID.size() + 1;
	if (inID.size() <= theStart || inID[inArrayID.size()] != '.' || inID.compare(0, inArrayID.size(), inArrayID) != 0)
		return false;
	un64 theNumber = 0;
	size_t theEnd = theStart;
	for (; theEnd < inID.size() && inID[theEnd] != '.'; ++theEnd)
	{
		const char theChar = inID[theEnd];
		if (theChar < '0' || theChar > '9')
			return false;
		theNumber = theNumber * 10 + static_cast<un64>(theChar - '0');
		// Tested after each digit, so the 64-bit sum stays far from overflowing however long the
		// digits run.
		if (theNumber > 0xFFFFFFFFu)
			return false;
	}
	if (theEnd == theStart)
		return false;
	outNumber = static_cast<un32>(theNumber);
	outEnd = theEnd;
	return true;
}

// Whether the member number an ID names is written as the member IDs are made: no leading zero.
bool hasPlainMemberNumber(const std::string& inID, const std::string& inArrayID, size_t inEnd)
{
	const size_t theStart = inArrayID.size() + 1;
	// A single 0 is plain, 07 is not. The IDs a.7 and a.07 name the same number but differ as
	// text, which matters wherever IDs are compared whole.
	return inEnd - theStart == 1 || inID[theStart] != '0';
}
}

xwFieldListController::xwFieldListController()
{
	clear();
}

// ---- IDs

std::string xwFieldListController::getParentIDStr(const std::string& inID)
{
	// Only a numeric last part makes a parent: a.3 gives a, while a.b and a give the empty string,
	// which stands for the root.
	const size_t theDot = inID.rfind('.');
	if (theDot == std::string::npos || !isAllDigits(inID.substr(theDot + 1)))
		return "";
	return inID.substr(0, theDot);
}

std::string xwFieldListController::getIDStr(const std::string& inParentID, un32 inNumber)
{
	return inParentID + "." + qvStringUtils::un32ToStr(inNumber);
}

bool xwFieldListController::splitIDStr(const std::string& inID, std::string& outParentID, un32& outNumber)
{
	const size_t theDot = inID.rfind('.');
	const bool isTopLevelID = theDot == std::string::npos;
	// The digits are checked before the conversion. An ID without a dot is refused quietly, but a
	// dot without a usable number after it also trips the assertion.
	const bool couldParseNum = !isTopLevelID && isAllDigits(inID.substr(theDot + 1)) &&
	                           qvStringUtils::strToUn32(inID.substr(theDot + 1).c_str(), outNumber);
	qvAssert(couldParseNum || isTopLevelID);
	if (!couldParseNum)
		return false;
	outParentID = inID.substr(0, theDot);
	return true;
}

bool xwFieldListController::isDirectSubIDStr(const std::string& inID, const std::string& inParentID)
{
	// The second test matters for an empty parent: the empty ID has the empty string as its parent
	// too and would otherwise count as its own child.
	return getParentIDStr(inID) == inParentID && inID != inParentID;
}

// ---- the definitions

void xwFieldListController::clear()
{
	itsDef.clear();
	itsElements.clear();
	itsObjects.clear();
	// Both trees keep a root node even when empty, so begin() has a node to hang the top-level
	// entries on. A size of 1 therefore means that nothing has been built yet.
	itsDef.addRoot(qvFieldDef());
	itsElements.addRoot(xwFieldListControllerElement());
}

void xwFieldListController::setDefinition(const std::list<qvFieldDef>& inDefinitions)
{
	clear();
	qvAssert(itsDef.size() == 1);
	// Maps an ID to the node that takes its children. A definition must come after its parent in
	// the list; one whose parent is not found trips the assertion and is put under the root.
	std::map<std::string, defTree::iterator> theRegistry;
	theRegistry[""] = itsDef.begin();
	for (const qvFieldDef& theDefinition : inDefinitions)
	{
		auto theParent = theRegistry.find(getParentIDStr(theDefinition.getID()));
		qvAssert(theParent != theRegistry.end());
		defTree::iterator theNode = theParent != theRegistry.end() ? theParent->second : itsDef.begin();
		qvFieldDef theDef = theDefinition;
		// An array definition becomes two nodes with the same ID: the array, and below it the
		// definition of one member without the array bit. For an array of structures with the ID
		// a, the registry entry ends up at the structure, so a following a.1 becomes a member of
		// that structure.
		if (theDef.getType() & qvFieldDef::type_array)
		{
			qvFieldDef theArray = theDef;
			theArray.setType(qvFieldDef::type_array);
			theNode = itsDef.insert_children(theNode, theArray);
			theRegistry[theDef.getID()] = theNode;
			theDef.setType(theDef.getType() & ~static_cast<un32>(qvFieldDef::type_array));
		}
		if (theDef.getType() & qvFieldDef::type_struct)
		{
			qvAssert(theDef.getType() == qvFieldDef::type_struct);
			theRegistry[theDef.getID()] = itsDef.insert_children(theNode, theDef);
		}
		else
			itsDef.insert_children(theNode, theDef);
	}
}

void xwFieldListController::addObject(valueList* inObject)
{
	// Elements take their values from the objects while they are built, so objects have to be
	// added before setup. The list is kept by pointer and edited in place, so it must outlive its
	// use here.
	qvAssert(itsElements.size() == 1);
	itsObjects.push_back(inObject);
}

void xwFieldListController::applyDefaultValues()
{
	qvAssert((itsObjects.size() == 1) && (*itsObjects.begin())->empty());
	if (itsObjects.empty())
		return;
	for (defTree::node_type* theNode = itsDef.begin().itsNode; theNode; theNode = theNode->itsNext)
	{
		const qvFieldDef& theDef = theNode->itsData;
		// The member definition of an array carries the array's own ID, so a default for it would
		// be stored under the array itself. Such definitions are skipped, along with the root and
		// the containers.
		const bool theArrayMember = theNode->itsParent && theNode->itsParent->itsData.getType() == qvFieldDef::type_array;
		if (!theNode->itsParent || theDef.getType() == qvFieldDef::type_array ||
		    theDef.getType() == qvFieldDef::type_struct || theArrayMember)
			continue;
		itsObjects.front()->push_back(qvFieldValue(theDef.getID(), theDef.getDefaultValue(), false));
	}
}

const qvFieldDef& xwFieldListController::getArrayElemDef(const qvFieldDef& inArrayDef)
{
	// The definition must be the one stored in the tree, not a copy, because the search goes by
	// address. setDefinition gives an array node the one child returned here.
	const defTree::iterator parArrayDefIter = find(&inArrayDef);
	qvAssert(parArrayDefIter.valid() && parArrayDefIter.countChildren() == 1);
	return *parArrayDefIter.firstChild();
}

const qvFieldDef* xwFieldListController::getFieldDef(const std::string& inName)
{
	for (defTree::node_type* theNode = itsDef.begin().itsNode; theNode; theNode = theNode->itsNext)
		if (qvStringUtils::stringCompare(theNode->itsData.getID().c_str(), inName.c_str(), false) == 0)
			return &theNode->itsData;
	return nullptr;
}

xwFieldListController::defTree::iterator xwFieldListController::find(const qvFieldDef* inDef)
{
	// Compares addresses, not IDs, so a copy of a definition is not found. This searches the node
	// storage from its start on each call.
	for (defTree::node_type& theNode : itsDef.itsNodeStorage)
		if (&theNode.itsData == inDef)
			return defTree::iterator(&itsDef, &theNode);
	return itsDef.end();
}

xwFieldListController::elementTree::iterator xwFieldListController::find(const xwFieldListControllerElement* inElement)
{
	for (elementTree::node_type& theNode : itsElements.itsNodeStorage)
		if (&theNode.itsData == inElement)
			return elementTree::iterator(&itsElements, &theNode);
	return itsElements.end();
}

// ---- the elements

void xwFieldListController::setup(xwFieldListView* inView)
{
	qvAssert(! itsDef.empty());
	itsView = inView;
	if (itsView)
	{
		// The view knows its controller before its own setup runs, and is finalized only after the
		// last element has been appended. Without a view the elements are built just the same.
		itsView->itsController = this;
		itsView->setup();
	}
	const defTree::iterator theRoot = itsDef.begin();
	for (defTree::iterator theDef = theRoot.firstChild(); theDef.valid(); theDef = theDef.nextSibling())
		createElement(theDef, theDef->getID(), itsElements.begin());
	if (itsView)
		itsView->finalize();
}

void xwFieldListController::setup(valueList* inObject, const std::list<qvFieldDef>& inDefinitions,
                                  xwFieldListView* inView, bool inApplyDefaults)
{
	// The order matters: setDefinition drops the objects added so far, and the defaults must be in
	// the list before the elements read their values from it.
	setDefinition(inDefinitions);
	addObject(inObject);
	if (inApplyDefaults)
	{
		qvAssert(inObject->empty());
		applyDefaultValues();
	}
	setup(inView);
}

xwFieldListController::elementTree::iterator xwFieldListController::addElement(
    const elementTree::iterator& inParent, const xwFieldListControllerElement& inElement)
{
	const elementTree::iterator theNew = itsElements.insert_children(inParent, inElement);
	// The view is given the element stored in the tree, not the argument, which may be a
	// temporary.
	if (itsView)
		itsView->appendElement(&*theNew);
	return theNew;
}

void xwFieldListController::removeElement(const elementTree::iterator& inElem)
{
	qvAssert(inElem.parent().valid());
	// Children go first, so the view sees the deepest elements leave before their parents. It is
	// told before the erase, while the element still exists.
	while (inElem.countChildren() > 0)
		removeElement(inElem.firstChild());
	if (itsView)
		itsView->removeElement(&*inElem);
	itsElements.erase(inElem);
}

void xwFieldListController::clearElements()
{
	// Only elements are removed. The root stays, and the objects keep their values.
	const elementTree::iterator theRoot = itsElements.begin();
	while (theRoot.countChildren() > 0)
		removeElement(theRoot.firstChild());
}

xwFieldListController::elementTree::iterator xwFieldListController::createElement(const defTree::iterator& inDef,
                                                                                  const std::string& inID,
                                                                                  const elementTree::iterator& inParent)
{
	const qvFieldDef& theDef = *inDef;
	const un32 theType = theDef.getType();
	if (theType == 0)
		return itsElements.end();
	// Elements right under the root element have no parent.
	xwFieldListControllerElement* const theParent = inParent == itsElements.begin() ? nullptr : &*inParent;
	std::vector<std::string> thePicklist(theDef.getPicklist().begin(), theDef.getPicklist().end());
	xwFieldListControllerElement::value theValue;
	// Also done for arrays and structures: it adds a missing pair under their ID to each object,
	// and setElementDirty later expects to find that pair.
	calculateElementValue(theDef, inID, theValue, thePicklist);

	if (theType == qvFieldDef::type_array)
	{
		qvAssert(thePicklist.empty());
		const elementTree::iterator theArray =
		    addElement(inParent, xwFieldListControllerElement(this, theParent, &theDef, inID, {}, {}));
		const defTree::iterator theMemberDef = inDef.firstChild();
		std::set<std::string> theSubIDs;
		// When the objects have different member IDs, no member is created at all, as creating one
		// would add the missing pairs to the objects that lack it.
		bool theAgree = getSubElementIDs(theDef.getID(), theSubIDs);
		if (theAgree && theMemberDef.valid())
			for (const std::string& theSubID : theSubIDs)
			{
				const elementTree::iterator theMember = createElement(theMemberDef, theSubID, theArray);
				if (theMember.valid() && theMember->hasMultipleValues())
					theAgree = false;
			}
		// One placeholder stands for the whole array when the objects disagree. If one has a.1
		// with x and another a.1 with y, the IDs agree but the member reads as multiple, so it is
		// removed again and the placeholder a.1 takes its place.
		if (!theAgree && theMemberDef.valid())
		{
			while (theArray.countChildren() > 0)
				removeElement(theArray.firstChild());
			xwFieldListControllerElement::value theMux;
			theMux.multiple = true;
			xwFieldListControllerElement thePlaceholder(this, &*theArray, &*theMemberDef, getIDStr(inID, 1), theMux, {});
			thePlaceholder.setPlaceholder(true);
			addElement(theArray, thePlaceholder);
		}
		return theArray;
	}
	if (theType == qvFieldDef::type_struct)
	{
		qvAssert(thePicklist.empty());
		// With the structure defined as a and created as member a.2, the child defined as a.1 gets
		// the ID a.2.1. Taking the smaller size keeps substr from throwing when a child's ID is
		// the shorter one.
		const elementTree::iterator theStruct =
		    addElement(inParent, xwFieldListControllerElement(this, theParent, &theDef, inID, {}, {}));
		// A structure that is an array's member names its members below its own ID.
		for (defTree::iterator theChild = inDef.firstChild(); theChild.valid(); theChild = theChild.nextSibling())
			createElement(theChild, inID + theChild->getID().substr(std::min(theDef.getID().size(), theChild->getID().size())),
			              theStruct);
		return theStruct;
	}
	return addElement(inParent, xwFieldListControllerElement(this, theParent, &theDef, inID, theValue, thePicklist));
}

void xwFieldListController::calculateElementValue(const qvFieldDef& inDef, const std::string& inID,
                                                  xwFieldListControllerElement::value& outValue,
                                                  std::vector<std::string>& ioPicklist)
{
	outValue = xwFieldListControllerElement::value();
	// The first object sets the text, and the first later one that differs clears it and sets the
	// multiple mark. The values 5, 5 and 6 end as empty text with the mark set.
	for (size_t i = 0; i < itsObjects.size(); ++i)
	{
		valueList& theObject = *itsObjects[i];
		auto thePair = findValue(theObject, inID);
		if (thePair == theObject.end())
		{
			// A missing pair is added with its flag off, so building the elements does not make an
			// object dirty.
			theObject.push_back(qvFieldValue(inID, inDef.getType() == qvFieldDef::type_flag ? "0" : "", false));
			thePair = std::prev(theObject.end());
		}
		if (i == 0)
			outValue.text = thePair->getValue();
		else if (!outValue.multiple && thePair->getValue() != outValue.text)
		{
			outValue.text.clear();
			outValue.multiple = true;
		}
	}
	if (ioPicklist.empty())
		return;
	auto contains = [&ioPicklist](const std::string& inText) {
		return std::find(ioPicklist.begin(), ioPicklist.end(), inText) != ioPicklist.end();
	};
	// The entry for differing values is put in front and nothing else is added: the text is empty
	// here only because the objects disagree, not because the field is blank.
	if (outValue.multiple)
	{
		qvAssert(std::find(ioPicklist.begin(), ioPicklist.end(), kDisplayStringMuxValue) == ioPicklist.end());
		ioPicklist.insert(ioPicklist.begin(), kDisplayStringMuxValue);
		return;
	}
	// A blank value that the list lacks gets a blank choice if the field is optional, or the
	// select prompt as its text if it is mandatory without a default. A mandatory field with a
	// default keeps its list as it is.
	if (outValue.text.empty() && !contains(""))
	{
		if (!inDef.isMandatory())
			ioPicklist.insert(ioPicklist.begin(), "");
		else if (inDef.getDefaultValue().empty())
		{
			ioPicklist.insert(ioPicklist.begin(), kDisplayStringSelectValue);
			outValue.text = kDisplayStringSelectValue;
		}
	}
	else if (!outValue.text.empty() && !contains(outValue.text))
		ioPicklist.push_back(outValue.text);
	// Keeps a blank choice for an optional field that has a value. With the choices x and y and
	// the value z, the list becomes blank, x, y, z.
	if (!inDef.isMandatory() && !contains(""))
		ioPicklist.insert(ioPicklist.begin(), "");
}

xwFieldListControllerElement* xwFieldListController::getElement(const std::string& inID)
{
	for (elementTree::node_type* theNode = itsElements.begin().itsNode; theNode; theNode = theNode->itsNext)
		if (theNode->itsData.getID() == inID)
			return &theNode->itsData;
	return nullptr;
}

bool xwFieldListController::getChildren(const xwFieldListControllerElement* inElement,
                                        std::vector<xwFieldListControllerElement*>& outChildren)
{
	outChildren.clear();
	const elementTree::iterator theElement = find(inElement);
	for (elementTree::iterator theChild = theElement.firstChild(); theChild.valid(); theChild = theChild.nextSibling())
		outChildren.push_back(&*theChild);
	return !outChildren.empty();
}

bool xwFieldListController::getSubElementIDs(const std::string& inParentID, std::set<std::string>& outIDs) const
{
	outIDs.clear();
	bool theAgree = true;
	for (size_t i = 0; i < itsObjects.size(); ++i)
	{
		std::set<std::string> theIDs;
		for (const qvFieldValue& thePair : *itsObjects[i])
			if (isDirectSubIDStr(thePair.getID(), inParentID))
				theIDs.insert(thePair.getID());
		// The IDs returned are those of the first object, also when the result is false. Without
		// objects the set is empty and the result true.
		if (i == 0)
			outIDs = theIDs;
		else if (theIDs != outIDs)
			theAgree = false;
	}
	return theAgree;
}

std::string xwFieldListController::getNextFreeSubElementID(const std::string& inParentID) const
{
	// The first object's direct members decide, as they decide the members shown.
	un32 theHighest = 0;
	// Gaps are not filled: members 1 and 3 give 4, and an empty array gives 1. Requiring the
	// digits to end the ID keeps a nested ID such as a.5.1 from counting as a member.
	if (!itsObjects.empty())
		for (const qvFieldValue& thePair : *itsObjects.front())
		{
			un32 theNumber = 0;
			size_t theEnd = 0;
			if (memberNumberOf(thePair.getID(), inParentID, theNumber, theEnd) && theEnd == thePair.getID().size())
				theHighest = std::max(theHighest, theNumber);
		}
	return getIDStr(inParentID, theHighest + 1);
}

// ---- arrays

xwFieldListControllerElement* xwFieldListController::appendArrayElement(xwFieldListControllerElement* inParent)
{
	qvAssert(inParent && inParent->getType() == qvFieldDef::type_array);
	const elementTree::iterator theArray = find(inParent);
	const defTree::iterator parArrayDefIter = find(inParent->getFieldDef());
	qvAssert(parArrayDefIter.countChildren() == 1);
	const std::string& theName = inParent->getFieldDef()->getID();
	// Creating the element also adds its pair to each object, so the new number counts as taken on
	// the next call.
	const elementTree::iterator theMember =
	    createElement(parArrayDefIter.firstChild(), getNextFreeSubElementID(theName), theArray);
	propagateDirty(&*theMember);
	return &*theMember;
}

void xwFieldListController::removeArrayElement(xwFieldListControllerElement* inElement)
{
	qvAssert(inElement && inElement->getParent() && inElement->getParent()->getType() == qvFieldDef::type_array);
	const elementTree::iterator elemIter = find(inElement);
	const std::string theArrayID = elemIter.parent()->getID();
	if (inElement->isPlaceholder())
	{
		qvAssert(elemIter.parent().countChildren() == 1);
		// The dot keeps the array a from matching IDs of another field such as ab.1. Removing the
		// placeholder removes the members of the array from each object, whatever they were.
		const std::string thePrefix = theArrayID + ".";
		for (valueList* theObject : itsObjects)
			theObject->remove_if([&thePrefix](const qvFieldValue& inPair) {
				return qvStringUtils::startsWith(inPair.getID(), thePrefix, true);
			});
		propagateDirty(inElement);
		removeElement(elemIter);
		return;
	}
	// Copied, because the element is erased below while the ID is still needed to clean the value
	// lists.
	const std::string theID = inElement->getID();
	std::string parID;
	un32 theNumber = 0;
	splitIDStr(theID, parID, theNumber);
	// Done while the element is still in the tree, since the marking starts from its chain of
	// parents.
	propagateDirty(inElement);
	// The later members move down by one, with everything below them (a structure's members).
	std::string theRenumbered;
	for (elementTree::node_type& theNode : itsElements.itsNodeStorage)
		if (renumberedID(theNode.itsData.getID(), theArrayID, theNumber, theRenumbered))
			theNode.itsData.setID(theRenumbered);
	removeElement(elemIter);
	const std::string theMemberPrefix = theID + ".";
	for (valueList* theObject : itsObjects)
	{
		// The removed member's pairs must go before the later ones move. Removing a.2 from a.1,
		// a.2 and a.3 drops a.2 and then turns a.3 into a.2; the other way round, the moved pair
		// would be dropped as well.
		theObject->remove_if([&theID, &theMemberPrefix](const qvFieldValue& inPair) {
			return inPair.getID() == theID || qvStringUtils::startsWith(inPair.getID(), theMemberPrefix, true);
		});
		for (qvFieldValue& thePair : *theObject)
			if (renumberedID(thePair.getID(), theArrayID, theNumber, theRenumbered))
				thePair.setID(theRenumbered);
	}
}

bool xwFieldListController::renumberedID(const std::string& inID, const std::string& inArrayID, un32 inRemoved,
                                         std::string& outID)
{
	un32 theNumber = 0;
	size_t theEnd = 0;
	if (!memberNumberOf(inID, inArrayID, theNumber, theEnd) || theNumber <= inRemoved)
		return false;
	// The part after the number is kept: with member 2 removed, a.5.1 becomes a.4.1. Only numbers
	// above the removed one get here, so the subtraction cannot wrap.
	outID = getIDStr(inArrayID, theNumber - 1) + inID.substr(theEnd);
	return true;
}

void xwFieldListController::clearArray(xwFieldListControllerElement* inArray)
{
	const elementTree::iterator theArray = find(inArray);
	if (theArray.countChildren() == 0)
		return;
	// The quick way refuses before it changes anything, so the loop starts from an untouched
	// array.
	if (!removeAllArrayElements(theArray))
		while (theArray.countChildren() > 0)
			removeArrayElement(&*theArray.firstChild());
}

bool xwFieldListController::removeAllArrayElements(const elementTree::iterator& inArray)
{
	// Removing the members one by one moves every later one down each time. Where every member
	// number is written plainly and no two members share one, the outcome is known at once: a
	// pair of a member goes, and any other pair in the array moves down by the count of members
	// below it. Otherwise the caller removes them one by one.
	const std::string theArrayID = inArray->getID();
	std::vector<un32> theNumbers;
	for (elementTree::iterator theMember = inArray.firstChild(); theMember.valid(); theMember = theMember.nextSibling())
	{
		un32 theNumber = 0;
		size_t theEnd = 0;
		if (theMember->isPlaceholder() || !memberNumberOf(theMember->getID(), theArrayID, theNumber, theEnd) ||
		    theEnd != theMember->getID().size() || !hasPlainMemberNumber(theMember->getID(), theArrayID, theEnd))
			return false;
		theNumbers.push_back(theNumber);
	}
	// The sorted order is needed by the duplicate check here and by both searches further down.
	std::sort(theNumbers.begin(), theNumbers.end());
	if (std::adjacent_find(theNumbers.begin(), theNumbers.end()) != theNumbers.end())
		return false;
	// A pair with a leading zero in any object rules out the quick way: removing one by one
	// compares the removed ID as text, while the code below goes by number alone.
	for (const valueList* theObject : itsObjects)
		for (const qvFieldValue& thePair : *theObject)
		{
			un32 theNumber = 0;
			size_t theEnd = 0;
			if (memberNumberOf(thePair.getID(), theArrayID, theNumber, theEnd) &&
			    !hasPlainMemberNumber(thePair.getID(), theArrayID, theEnd))
				return false;
		}

	propagateDirty(&*inArray.firstChild());
	while (inArray.countChildren() > 0)
		removeElement(inArray.firstChild());
	for (valueList* theObject : itsObjects)
	{
		theObject->remove_if([&](const qvFieldValue& inPair) {
			un32 theNumber = 0;
			size_t theEnd = 0;
			return memberNumberOf(inPair.getID(), theArrayID, theNumber, theEnd) &&
			       std::binary_search(theNumbers.begin(), theNumbers.end(), theNumber);
		});
		for (qvFieldValue& thePair : *theObject)
		{
			un32 theNumber = 0;
			size_t theEnd = 0;
			if (!memberNumberOf(thePair.getID(), theArrayID, theNumber, theEnd))
				continue;
			// Counts the removed members with a lower number. With 1, 2 and 4 removed, a remaining
			// a.5.1 has three below it and becomes a.2.1.
			const auto theBelow =
			    static_cast<un32>(std::lower_bound(theNumbers.begin(), theNumbers.end(), theNumber) - theNumbers.begin());
			if (theBelow > 0)
				thePair.setID(getIDStr(theArrayID, theNumber - theBelow) + thePair.getID().substr(theEnd));
		}
	}
	return true;
}

void xwFieldListController::clearValue(xwFieldListControllerElement* inElement)
{
	// Containers pass the call down to their contents. A plain field loses its pair in each
	// object, while its element stays in the tree with the text it had.
	const un32 theType = inElement->getType();
	if (theType == qvFieldDef::type_array)
		clearArray(inElement);
	else if (theType == qvFieldDef::type_struct)
	{
		std::vector<xwFieldListControllerElement*> theChildren;
		getChildren(inElement, theChildren);
		for (xwFieldListControllerElement* theChild : theChildren)
			clearValue(theChild);
	}
	else
		for (valueList* theObject : itsObjects)
			theObject->remove_if([inElement](const qvFieldValue& inPair) { return inPair.getID() == inElement->getID(); });
}

// ---- dirty marks and the write-back

void xwFieldListController::propagateDirty(xwFieldListControllerElement* inElement)
{
	// Climbs to the top-level field and marks everything below it, so a change in a.2.1 marks a
	// with all its members and commit handles the field as a whole.
	xwFieldListControllerElement* theField = inElement;
	while (theField->getParent())
		theField = theField->getParent();
	const elementTree::iterator iter = find(theField);
	qvAssert(iter.valid() && iter.parent().valid());
	if (!iter.valid())
		return;
	std::vector<elementTree::node_type*> theStack{iter.itsNode};
	while (!theStack.empty())
	{
		elementTree::node_type* const theNode = theStack.back();
		theStack.pop_back();
		theNode->itsData.setDirtyMark(true);
		theStack.insert(theStack.end(), theNode->itsChildren.begin(), theNode->itsChildren.end());
	}
}

void xwFieldListController::setDirty()
{
	for (elementTree::node_type& theNode : itsElements.itsNodeStorage)
		theNode.itsData.setDirtyMark(true);
}

bool xwFieldListController::isDirty() const
{
	// Looks at the flags of the value pairs, not at the marks on the elements, so an edit shows
	// here only after commit has passed it on. The first object is enough because the flags are
	// set in all objects together.
	if (itsObjects.empty())
		return false;
	const valueList& theFirst = *itsObjects.front();
	return std::any_of(theFirst.begin(), theFirst.end(), [](const qvFieldValue& inPair) { return inPair.getFlag(); });
}

xwFieldListController::valueList::iterator xwFieldListController::findValue(valueList& inObject, const std::string& inID)
{
	return std::find_if(inObject.begin(), inObject.end(), [&inID](const qvFieldValue& inPair) { return inPair.getID() == inID; });
}

void xwFieldListController::setElementValue(const std::string& inID, const std::string& inText)
{
	for (valueList* theObject : itsObjects)
	{
		const auto iter = findValue(*theObject, inID);
		// The pair may be gone, for instance after clearValue, and is then added again with its
		// flag on.
		if (iter != theObject->end())
		{
			iter->setValue(inText);
			iter->setFlag(true);
		}
		else
			theObject->push_back(qvFieldValue(inID, inText, true));
	}
}

void xwFieldListController::setElementDirty(const xwFieldListControllerElement* inElement)
{
	for (size_t i = 0; i < itsObjects.size(); ++i)
	{
		const auto iter = findValue(*itsObjects[i], inElement->getID());
		qvAssert(iter != itsObjects[i]->end());
		if (iter != itsObjects[i]->end())
			iter->setFlag(true);
	}
}

void xwFieldListController::commit(validator* inValidator)
{
	const elementTree::iterator theRoot = itsElements.begin();
	// Starts after the root, which is no field. Elements are written as the walk reaches them, so
	// an exception leaves the earlier ones already in the lists.
	for (elementTree::node_type* theNode = theRoot.itsNode ? theRoot.itsNode->itsNext : nullptr; theNode;
	     theNode = theNode->itsNext)
	{
		xwFieldListControllerElement& theElement = theNode->itsData;
		// What the user set is checked; a field left alone goes back as it was read, also when
		// another client stored a value there that this one would refuse.
		if (theElement.isDirty())
			theElement.validate();
		// The validator sees each element, dirty or not, unlike the element's own check above.
		if (inValidator)
		{
			try
			{
				inValidator->validate(&theElement);
			}
			catch (const exception&)
			{
				// Passed on unchanged, so it keeps the element it was thrown with. The other kinds
				// are wrapped to name the element being checked.
				throw;
			}
			catch (const qvException& inError)
			{
				throw exception(inError.message(), &theElement);
			}
			catch (const std::exception& inError)
			{
				throw exception(qvStandardTexts::makeInternalError(inError.what()), &theElement);
			}
		}
		if (!theElement.isDirty())
			continue;
		// A wrapper has no text to write, so only its pairs are flagged. An element with multiple
		// values is left out, so each object keeps its own value and the mandatory check does not
		// take the empty text for a missing entry.
		if (theElement.isWrapper())
			setElementDirty(&theElement);
		else if (!theElement.hasMultipleValues())
		{
			if (theElement.isMandatory() && theElement.getText().empty())
				throw exception(qvErrorMessage(kErrorFieldValue, kMandatoryField, 'f', theElement.getLabel()), &theElement);
			setElementValue(theElement.getID(), theElement.getText());
		}
	}
}

std::string xwFieldListController::getAggregateValue(xwFieldListControllerElement* inElement)
{
	const un32 theType = inElement->getType();
	if (theType == qvFieldDef::type_array || theType == qvFieldDef::type_struct)
	{
		std::vector<xwFieldListControllerElement*> theChildren;
		getChildren(inElement, theChildren);
		std::string theText;
		for (xwFieldListControllerElement* theChild : theChildren)
		{
			const std::string thePart = getAggregateValue(theChild);
			// Empty parts are skipped so that no double blanks arise: 10, an empty part and 20
			// give "10 20".
			if (thePart.empty())
				continue;
			if (!theText.empty())
				theText += ' ';
			theText += thePart;
		}
		return theText;
	}
	const un32 kTextKinds = qvFieldDef::type_str | qvFieldDef::type_hexStr | qvFieldDef::type_ipDomain |
	                        qvFieldDef::type_ip | qvFieldDef::type_int;
	// The type may hold no bits beyond the text kinds. Zero would pass that mask test, so it is
	// excluded separately.
	if (inElement->getFieldDef() && (theType & kTextKinds) == theType && theType != 0 && !inElement->hasMultipleValues())
		return inElement->getText();
	return "";
}
