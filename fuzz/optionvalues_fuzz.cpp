// The option-value text of the DHCP option commands: the text a user types for an option, set on
// the option view of a field-list editor (the command line's "set optionvalue") and checked by the
// option's kind. Only qvException may leave the setting; a text the view accepts must commit (but
// for an empty member of a list or structure, which the save refuses);
// and a committed value, printed as the option commands print it, must set and commit to the same
// values again (for lists and structures only when no item holds a separator, a quote, a line end
// or edge blanks, which the printed form writes as they are, and for lists of fewer than ten
// members, which the editor shows in the text order of their identifiers).
//
// Input: the option (one byte), the flags (one byte: bit 0 names a standard option without its
// "::", bit 1 edits two objects whose values differ, bit 2 clears the option after setting it),
// then the text, of which the first 1 KiB is used: the text of the longest value an option holds
// on the wire (255 bytes: 63 addresses of a list) is shorter, so longer texts would only make
// lists longer than any option holds.
#include <algorithm>
#include <map>

#include "messages/qvException.h"
#include "qvFlavour.h"
#include "qvFuzz.h"
#include "qvFuzzOptionEditor.h"

namespace
{
using namespace optioneditor;

std::map<std::string, std::string> valuesOf(const valueList& inObject)
{
	std::map<std::string, std::string> theValues;
	for (const qvFieldValue& theValue : inObject)
		theValues[theValue.getID()] = theValue.getValue();
	return theValues;
}

// A text for a report: a byte 0 would end it.
std::string visible(const std::string& inText)
{
	std::string theText;
	for (const char theChar : inText)
		if (theChar == '\0')
			theText += "\\0";
		else
			theText += theChar;
	return theText;
}

std::string valuesText(const std::map<std::string, std::string>& inValues)
{
	std::string theText;
	for (const auto& [theID, theValue] : inValues)
		theText += theID + "=[" + visible(theValue) + "] ";
	return theText;
}

// Whether the printed form of a list or structure reads back as its items: none holds a separator,
// a quote, a line end or edge blanks, and the list has fewer than ten members (the editor orders a
// list's members by the text of their identifiers, so that a tenth member "x.10" is shown and
// printed after "x.1").
bool printsAsItems(const std::map<std::string, std::string>& inValues, const std::string& inID)
{
	const std::string thePrefix = inID + ".";
	for (const auto& [theID, theText] : inValues)
	{
		if (theID.compare(0, thePrefix.size(), thePrefix) != 0)
			continue;
		const size_t theNumberEnd = theID.find('.', thePrefix.size());
		if ((theNumberEnd == std::string::npos ? theID.size() : theNumberEnd) - thePrefix.size() > 1)
			return false;
		if (theText.empty() || theText.find_first_of(",\"\r\n") != std::string::npos || theText.front() == ' ' ||
		    theText.front() == '\t' || theText.back() == ' ' || theText.back() == '\t')
			return false;
	}
	return true;
}

bool isListOrStructure(const std::string& inID)
{
	for (const qvFieldDef& theDef : definitions())
		if (theDef.getID() == inID)
			return (theDef.getType() & (qvFieldDef::type_array | qvFieldDef::type_struct)) != 0;
	return false;
}

// Sets the text; whether it was accepted. A name that finds no option is a fault of the target.
bool setText(editor& ioEditor, const std::string& inName, const std::string& inText, const std::string& inDetail)
{
	try
	{
		QV_FUZZ_CHECK(ioEditor.itsView.setElement(inName, inText), inDetail);
		return true;
	}
	catch (const qvException& inError)
	{
		QV_FUZZ_CHECK(inError.code() != 0, inDetail + " -> " + inError.what());
		return false;
	}
	catch (const std::exception& inError)
	{
		qvFuzzFailed(__FILE__, __LINE__, "only qvException", inDetail + " -> " + inError.what());
	}
}

// Commits the editor; whether it did. A list or structure member left empty is refused here, at
// the save (a member of a list, or of a structure whose other members are filled, is mandatory);
// any other refusal of an accepted text is a fault.
bool commit(editor& ioEditor, const std::string& inDetail)
{
	try
	{
		ioEditor.itsController.commit(nullptr);
		return true;
	}
	catch (const xwFieldListController::exception& inError)
	{
		const xwFieldListControllerElement* const theElement = inError.itsElement;
		QV_FUZZ_CHECK(theElement && theElement->getParent() && theElement->getParent()->getFieldDef() &&
		                  theElement->getText().empty(),
		              inDetail + " -> " + inError.qvException::what());
	}
	catch (const std::exception& inError)
	{
		qvFuzzFailed(__FILE__, __LINE__, "an accepted text commits", inDetail + " -> " + inError.what());
	}
	return false;
}
}

constexpr size_t kLongestText = 1024;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
	qvFuzzSetUp();
	static const bool sClient = (qvSetLibraryFlavour(qvLibraryFlavour::client), true);
	(void)sClient;

	qvFuzzData theData(inData, inSize);
	const std::vector<std::string>& theIDs = optionIDs();
	const std::string& theID = theIDs[theData.takeIndex(static_cast<un32>(theIDs.size()))];
	const un8 theFlags = theData.takeUn8();
	const std::string theText = theData.takeRest().substr(0, kLongestText);
	std::string theName = theID;
	if ((theFlags & 1) != 0 && theName.compare(0, 2, "::") == 0)
		theName.erase(0, 2);
	const std::string theDetail = theName + " = " + visible(theText);
	// The option's own editor: the other options take no part in setting it.
	const std::list<qvFieldDef>& theDefinitions = definitionsOf(theID);

	if ((theFlags & 2) != 0)
	{
		// Values that differ among the objects: only the exceptions are checked.
		editor theMixed({{qvFieldValue(theID, "1")}, {qvFieldValue(theID, "2")}}, theDefinitions);
		if (setText(theMixed, theName, theText, theDetail) && (theFlags & 4) != 0)
			QV_FUZZ_CHECK(theMixed.itsView.clearElement(theName), theDetail);
		return 0;
	}

	editor theFirst({valueList()}, theDefinitions);
	if (!setText(theFirst, theName, theText, theDetail))
		return 0;
	if ((theFlags & 4) != 0)
		QV_FUZZ_CHECK(theFirst.itsView.clearElement(theName), theDetail);
	if (!commit(theFirst, theDetail))
		return 0;
	const std::map<std::string, std::string> theValues = valuesOf(theFirst.itsObjects.front());
	if (isListOrStructure(theID) && !printsAsItems(theValues, theID))
		return 0;

	// The committed values as the option commands print them, set again on a new editor.
	editor thePrinter({theFirst.itsObjects.front()}, theDefinitions);
	const std::string thePrinted = thePrinter.printed(theID);
	editor theAgain({valueList()}, theDefinitions);
	QV_FUZZ_CHECK(setText(theAgain, theID, thePrinted, theDetail + "\n printed " + thePrinted),
	              theDetail + "\n printed " + thePrinted);
	QV_FUZZ_CHECK(commit(theAgain, theDetail + "\n printed " + thePrinted), theDetail + "\n printed " + thePrinted);
	const std::map<std::string, std::string> theAgainValues = valuesOf(theAgain.itsObjects.front());
	// The option's own values come back; an option left empty writes nothing.
	std::map<std::string, std::string> theExpected;
	for (const auto& [theValueID, theValueText] : theValues)
		if (!theValueText.empty())
			theExpected[theValueID] = theValueText;
	std::map<std::string, std::string> theGot;
	for (const auto& [theValueID, theValueText] : theAgainValues)
		if (!theValueText.empty())
			theGot[theValueID] = theValueText;
	QV_FUZZ_CHECK(theGot == theExpected, theDetail + "\n printed " + visible(thePrinted) + "\n values " + valuesText(theExpected) +
	                                         "\n again " + valuesText(theGot));
	return 0;
}
