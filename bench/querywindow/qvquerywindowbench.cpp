// 200,000 history rows (by default) as the reply bytes of a tabular query, six texts a row. Times
// filling the history window through setColumns and addRow, then a quick filter and the CSV export
// to a memory stream, and beside them the plain read of the same bytes with qvNetReader into string
// vectors. Each time is the best of five runs. The aims: the filling within 3 times the plain read,
// the filter and export together within 3 times it.
//
//   qvquerywindowbench [-n <rows>]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "controllers/xwHistoryQueryWindow.h"
#include "controllers/xwQueryWindowSkinBase.h"
#include "netobjects/qvDynamicNetWriter.h"
#include "netobjects/qvNetReader.h"
#include "qvFlavour.h"
#include "../support/qvBenchTiming.h"

using qvbench::bestOf;

namespace
{
constexpr un32 kDefaultRows = 200000;
const std::vector<std::string> kColumns{"Type", "Name", "Time", "User", "Comment", "Data"};

class BenchSkin : public xwQueryWindowSkinBase
{
public:
	BenchSkin() { setGuts(new xwHistoryQueryWindow(this)); }
	xwHistoryQueryWindow* window() const { return static_cast<xwHistoryQueryWindow*>(getGuts()); }
};

// The rows of the reply, after its column names (which the request reads before the rows).
std::string rowBytes(un32 inRows)
{
	qvDynamicNetWriter theWriter(1 << 20);
	static const char* const kTypes[] = {"DNS Zone", "DNS Server", "IP Range", "Global"};
	for (un32 i = 0; i < inRows; ++i)
	{
		theWriter.putString(kTypes[i % 4]);
		theWriter.putString("host" + std::to_string(i) + ".example.com.");
		theWriter.putString("2024-03-" + std::to_string(1 + i % 28) + " 10:" + std::to_string(10 + i % 50) + ":05");
		theWriter.putString(i % 3 == 0 ? "alice" : "bob");
		theWriter.putString(i % 5 == 0 ? "fixed\tthe record" : "routine change");
		theWriter.putString("A 10.0." + std::to_string((i >> 8) & 0xFF) + "." + std::to_string(i & 0xFF));
	}
	return std::string(reinterpret_cast<const char*>(theWriter.getBuffer()), theWriter.count());
}
}

int main(int argc, char** argv)
{
	qvSetLibraryFlavour(qvLibraryFlavour::client);
	un32 theRows = kDefaultRows;
	for (int i = 1; i + 1 < argc; ++i)
		if (std::strcmp(argv[i], "-n") == 0)
			theRows = static_cast<un32>(std::strtoul(argv[++i], nullptr, 10));
	const std::string theBytes = rowBytes(theRows);

	std::vector<std::vector<std::string>> thePlain;
	const double theRead = bestOf([&] { thePlain.clear(); }, [&] {
		qvNetReader theReader(theBytes.data(), static_cast<un32>(theBytes.size()));
		thePlain.reserve(theRows);
		for (un32 i = 0; i < theRows; ++i)
		{
			std::vector<std::string> theRow;
			theRow.reserve(kColumns.size());
			for (size_t c = 0; c < kColumns.size(); ++c)
				theRow.emplace_back(theReader.getConstStrPtr());
			thePlain.push_back(std::move(theRow));
		}
	});

	BenchSkin theSkin;
	xwHistoryQueryWindow* const theWindow = theSkin.window();
	const double theFill = bestOf([&] { theWindow->getResultTree().clear(); }, [&] {
		theWindow->setColumns(kColumns);
		qvNetReader theReader(theBytes.data(), static_cast<un32>(theBytes.size()));
		for (un32 i = 0; i < theRows; ++i)
			theWindow->addRow(i, theReader);
	});

	size_t theVisible = 0;
	size_t theSize = 0;
	const double theFilterAndExport = bestOf([&] { theWindow->getResultFilter().setFilterStr(""); }, [&] {
		theWindow->getResultFilter().setFilterStr("alice");
		theWindow->getResultTree().applyFilters();
		theVisible = theWindow->getResultTree().countVisibleChildren(nullptr);
		std::ostringstream theStream;
		theWindow->doExport(theStream);
		theSize = theStream.str().size();
	});

	const double theFilter = bestOf([&] { theWindow->getResultFilter().setFilterStr(""); }, [&] {
		theWindow->getResultFilter().setFilterStr("alice");
		theWindow->getResultTree().applyFilters();
	});
	const double theExport = bestOf([] {}, [&] {
		std::ostringstream theStream;
		theWindow->doExport(theStream);
	});
	std::printf("rows %u, reply %zu bytes, rows after the filter %zu, CSV %zu bytes\n", theRows, theBytes.size(),
	            theVisible, theSize);
	std::printf("plain read %.4f s, fill %.4f s, filter and export %.4f s (filter %.4f s, export %.4f s)\n", theRead,
	            theFill, theFilterAndExport, theFilter, theExport);
	std::printf("fill / read %.2f (aim at most 3), filter and export / read %.2f (aim at most 3)\n", theFill / theRead,
	            theFilterAndExport / theRead);
	qvbench::reportRatio("history window fill / read", theFill / theRead, 3);
	qvbench::reportRatio("history window filter and export / read", theFilterAndExport / theRead, 3);
	return 0;
}
