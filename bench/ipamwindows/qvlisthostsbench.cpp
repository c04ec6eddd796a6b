// The host table of qvcmd's listHosts -d: 65,536 device-list rows, each with host names, a
// last-seen time and two custom values, fed to the listHosts collector and printed into a stream
// that drops its text, the best of five runs. The baseline, in the same run, is a plain loop that
// formats the same columns with the same library calls and writes them with leftAlignString. The
// aim: within 2 times the baseline. The collector keeps one copy per row received and nothing else.
#include <cstdio>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "../support/qvBenchTiming.h"
#include "engine/xwConfiguration.h"
#include "skins/xwApplicationSkin.h"
#include "util/qvIPAddress.h"

using qvbench::bestOf;

namespace
{
constexpr un32 kRows = 65536;
constexpr double kAim = 2.0;

// A stream buffer that drops every character.
class NullBuffer : public std::streambuf
{
protected:
	int overflow(int inChar) override { return traits_type::not_eof(inChar); }
	std::streamsize xsputn(const char*, std::streamsize inCount) override { return inCount; }
};

std::vector<xwIPAMRangeListInterface::entry> makeRows()
{
	std::vector<xwIPAMRangeListInterface::entry> theRows(kRows);
	for (un32 i = 0; i < kRows; ++i)
	{
		xwIPAMRangeListInterface::entry& theRow = theRows[i];
		theRow.addr = qvIPv6(qvIPAddress::fromNumber(0x0A000000u + i));
		theRow.dnsNames = {"host" + std::to_string(i) + ".example.com."};
		if (i % 4 == 0)
			theRow.dnsNames.push_back("alias" + std::to_string(i) + ".example.com.");
		theRow.discoveryType = i % 3 == 0 ? 1 : 2;
		theRow.lastSeen = qvDateTime(1600000000u + i * 61);
		theRow.customValues = {{1, "Owner " + std::to_string(i % 97)}, {2, "Room " + std::to_string(i % 13)}};
	}
	return theRows;
}

// The same lines as the table, written plainly.
void plainLoop(std::ostream& ioStream, const std::vector<xwIPAMRangeListInterface::entry>& inRows)
{
	for (const xwIPAMRangeListInterface::entry& theRow : inRows)
	{
		xwApplicationSkin::leftAlignString(ioStream, theRow.addr.dottedFormat(), 17, false);
		std::string theSeen = theRow.lastSeen.asString(static_cast<qvDate::dateFormat>(0), true, false, true);
		theSeen += theRow.discoveryType == 1 ? " Ping" : " ARP";
		xwApplicationSkin::leftAlignString(ioStream, theSeen, 33, false);
		std::string theNames;
		for (const std::string& theName : theRow.dnsNames)
			theNames += (theNames.empty() ? "" : ",") + theName;
		xwApplicationSkin::leftAlignString(ioStream, theNames.substr(0, 28), 30, false);
		for (const vuzCustomFieldValue& theValue : theRow.customValues)
			xwApplicationSkin::leftAlignString(ioStream, theValue.value, 20, false);
		ioStream << '\n';
	}
}
}

int main()
{
	std::vector<vuzCustomField> theFields(2);
	theFields[0].fieldId = 1;
	theFields[0].name = "Owner";
	theFields[1].fieldId = 2;
	theFields[1].name = "Room";
	gConfig.setCustomFieldDefinition(objectType_ipAddress, theFields);
	const std::vector<xwIPAMRangeListInterface::entry> theRows = makeRows();
	NullBuffer theBuffer;
	std::ostream theStream(&theBuffer);
	// Yesterday's date: every row prints its full date, as rows seen before today do.
	qvDate theToday;
	theToday.getCurrentDate(true);

	size_t theKept = 0;
	const double theHosts = bestOf([] {}, [&] {
		std::vector<xwIPAMRangeListInterface::entry> theEntries;
		xwApplicationSkin::OutputHosts theCollector(&theEntries);
		for (const xwIPAMRangeListInterface::entry& theRow : theRows)
			theCollector.addIPAMEntry(theRow);
		xwApplicationSkin::hostTable theTable(true, theToday);
		theTable.printHeader(theStream);
		for (const xwIPAMRangeListInterface::entry& theEntry : theEntries)
			theTable.printRow(theStream, theEntry);
		theKept = theEntries.size();
	});
	const double thePlain = bestOf([] {}, [&] { plainLoop(theStream, theRows); });
	const double theRatio = theHosts / thePlain;
	std::printf("rows=%u kept=%zu listHosts_d_s=%.4f plain_s=%.4f ratio=%.2f (aim: at most %.0f) %s\n", kRows,
	            theKept, theHosts, thePlain, theRatio, kAim, theRatio <= kAim ? "met" : "missed");
	return qvbench::reportRatio("listHosts -d / plain leftAlignString loop", theRatio, kAim) ? 0 : 1;
}
