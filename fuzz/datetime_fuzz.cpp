// Date, time-of-day and date-time texts. Parsing is done against a fixed "now" so that each input
// runs the same way every time; a valid date that parses must come back through its text form.
#include "qvFuzz.h"
#include "util/qvDate.h"
#include "util/qvDateTime.h"
#include "util/qvTime.h"

namespace
{
// Built from the getters rather than asString, so a failure message does not depend on the
// formatting being tested; the parts are not padded, as in 2024-3-5.
std::string describe(const qvDate& inDate)
{
	return std::to_string(inDate.getYear()) + "-" + std::to_string(inDate.getMonth()) + "-" +
	       std::to_string(inDate.getDay());
}

void checkDate(const std::string& inText, un8 inFormat)
{
	qvDate theDate;
	// The remainder keeps the format within 0 to 6: a byte of 9 picks format 2.
	const auto theFormat = static_cast<qvDate::dateFormat>(inFormat % 7);
	if (!qvDate::parse(inText.c_str(), theDate, theFormat))
		return;
	QV_FUZZ_CHECK(theDate.getMonth() >= 1 && theDate.getMonth() <= 12 && theDate.getDay() >= 1 &&
	                  theDate.getDay() <= qvDate::daysInMonth(theDate.getMonth(), theDate.getYear()),
	              inText + " gives " + describe(theDate));
	// Each layout read back in its own format, and recognised by format 0; the ISO and month-name
	// layouts only by format 0.
	for (const int theOut : {1, 2, 3, 5, 6})
	{
		const std::string theForm = theDate.asString(static_cast<qvDate::dateFormat>(theOut));
		for (const int theIn : {0, theOut})
		{
			if (theIn > 3)
				continue;
			// A fresh date for each reading, so that a value left by an earlier one cannot pass
			// the comparison.
			qvDate theAgain;
			QV_FUZZ_CHECK(qvDate::parse(theForm.c_str(), theAgain, static_cast<qvDate::dateFormat>(theIn)) &&
			                  theAgain == theDate,
			              inText + " -> " + theForm + " -> " + describe(theAgain));
		}
	}
	(void)theDate.asString(qvDate::format_compact);
	(void)theDate.asString(static_cast<qvDate::dateFormat>(6), false, true);
	qvDate theCopy(theDate.daysSince1900());
	QV_FUZZ_CHECK(theCopy == theDate, inText);
	// Moves forward by the whole byte, 0 to 255 days, though only its remainder chose the format.
	// The result is formatted but not compared.
	theCopy.addDays(inFormat);
	(void)theCopy.asString(qvDate::format_iso);
}

// No result is compared here: a text that parses only has to go through the formatters and the
// conversion.
void checkTime(const std::string& inText)
{
	qvTime theTime;
	if (!qvTime::parse(inText.c_str(), theTime))
		return;
	(void)theTime.asString(":", true, true);
	(void)theTime.asString(".", false, false);
	(void)theTime.mSecSinceMidnight();
}

// One byte steers everything after the parse. With inStep 250 the asString flags are false, true,
// false (low bits 010), the unit is 31 % 7 = 3, addTime gets -6 and moveBeyond a step of 3.
void checkDateTime(const std::string& inText, un32 inNow, un8 inStep)
{
	const qvDateTime theNow(inNow);
	qvDateTime theValue;
	if (!qvDateTime::parse(inText, theValue, theNow))
		return;
	for (int theFormat = 0; theFormat <= 6; ++theFormat)
		(void)theValue.asString(static_cast<qvDate::dateFormat>(theFormat), (inStep & 1) != 0, (inStep & 2) != 0,
		                        (inStep & 4) != 0);
	(void)theValue.getDate();
	(void)theValue.getTime();
	(void)theValue.getTimeAsHoursSince1601();
	const auto theUnit = static_cast<qvTimeUnit>((inStep >> 3) % 7);
	qvDateTime theMoved = theValue;
	// The cast through signed char gives amounts from -128 to 127, so times move backwards too.
	theMoved.addTime(static_cast<int32>(static_cast<signed char>(inStep)), theUnit);
	qvDateTime theBeyond = theValue;
	// Adding 1 keeps the step between 1 and 8, never zero.
	theBeyond.moveBeyond(theNow, 1 + (inStep & 7), theUnit);
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
	qvFuzzSetUp();
	qvFuzzData theData(inData, inSize);
	const un8 theWhich = theData.takeUn8();
	// Taken for every kind, though checkTime has no use for it, so date and time texts start at
	// the same offset.
	const un8 theParameter = theData.takeUn8();
	switch (theWhich % 3)
	{
	case 0:
		checkDate(theData.takeRest(), theParameter);
		break;
	case 1:
		checkTime(theData.takeRest());
		break;
	default:
	{
		// Read in its own statement: the order in which call arguments are evaluated is not fixed,
		// and takeRest must come last.
		const un32 theNow = theData.takeUn32();
		checkDateTime(theData.takeRest(), theNow, theParameter);
		break;
	}
	}
	return 0;
}
