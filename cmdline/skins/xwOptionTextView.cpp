/*
 * Matches typed option names against element identifiers without regard to case, and prints the
 * identifier as part of the label.
 */
#include "skins/xwOptionTextView.h"

#include "controllers/xwFieldListControllerElement.h"
#include "debug/qvInfoLog.h"
#include "util/qvStringUtils.h"

namespace
{
const std::string kStandardOptionPrefix = "::";
}

bool xwOptionTextView::isLabelEqual(const xwFieldListControllerElement* inElement, const std::string& inName) const
{
	qvAssert(inElement);
	if (!inElement)
		return false;
	const std::string& theID = inElement->getID();
	if (qvStringUtils::stringCompare(theID.c_str(), inName.c_str(), false) == 0)
		return true;
	// Typing "003" finds "::003". A name typed with its own prefix was already decided by the full
	// comparison above, so it is not prefixed twice.
	if (qvStringUtils::startsWith(theID, kStandardOptionPrefix, true) &&
	    !qvStringUtils::startsWith(inName, kStandardOptionPrefix, true))
		return qvStringUtils::stringCompare(theID.c_str(), (kStandardOptionPrefix + inName).c_str(), false) == 0;
	return false;
}

void xwOptionTextView::printElementLabel(std::ostream& ioStream, const xwFieldListControllerElement* inElement) const
{
	leftAlignString(ioStream, inElement->getID() + " " + inElement->getLabel() + ":", kOptionLabelWidth);
}
