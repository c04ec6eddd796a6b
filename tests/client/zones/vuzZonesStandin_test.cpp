// The zone, DNS-server and history requests of the client against the real stand-in central
// server, over encrypted connections with a logged-on user. The reading suite shares one
// stand-in; every test of the saving suite starts its own, as it changes the data.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>
#include <set>

#include "datastruct/qvRecordChangeList.h"
#include "datastruct/qvResourceRecord.h"
#include "netrequests/vuzNReqGetObjectLog.h"
#include "netrequests/vuzNReqOpenZone.h"
#include "netrequests/xwNReqGetServerLog.h"
#include "netrequests/xwNReqGetServerOptions.h"
#include "netrequests/xwNReqGetZoneOptions.h"
#include "netrequests/xwNReqRecordQuery.h"
#include "netrequests/xwNReqSaveZoneOptions.h"
#include "netrequests/xwNReqSetServerOptions.h"
#include "netrequests/xwNReqUpdateZone.h"
#include "netrequests/yixNReqZoneBackup.h"
#include "netrequests/yixNReqZoneRestore.h"
#include "parser/qvMasterFileParser.h"
#include "threads/qvProgress.h"
#include "util/qvIPv6.h"
#include "vuzZonesStandin.h"

using zonestest::RecordRow;

namespace
{
// A zone as it opened: its records, its control statements and the locked IDs.
struct OpenedZone
{
	// Both collections get the zone's name, as record names are kept relative to it.
	explicit OpenedZone(const std::string& inName) : itsRecords(inName), itsControls(inName) {}
	qvRecordCollection itsRecords;
	qvRecordCollection itsControls;
	std::set<un32> itsLocked;
};

// Opens the zone on the connection; the progress, when given, follows the reading.
un16 openZone(qvNetObjectHandler& inHandler, un32 inZoneID, OpenedZone& outZone, qvProgress* inProgress = nullptr)
{
	// The test is marked as failed here, but the function goes on and returns the code, as gtest's
	// fatal checks need a void function. Callers assert on the result before they use the zone.
	vuzNReqOpenZone theRequest;
	theRequest.setProgress(inProgress);
	theRequest.openZone(inZoneID, &outZone.itsRecords, &outZone.itsControls, &outZone.itsLocked);
	std::string theError;
	const un16 theResult = qvtest::runRequest(inHandler, theRequest, &theError);
	EXPECT_EQ(theResult, 0) << theError;
	return theResult;
}

const qvResourceRecord* recordNamed(const qvRecordCollection& inCollection, const std::string& inName,
                                    qvResRecType inType)
{
	// The first match in display order, or null. The name must be given as the collection holds
	// it: relative, and empty for the apex. The pointer leads into the collection, so it must not
	// be used after that is gone.
	for (un32 i = 0; i < inCollection.size(); ++i)
	{
		const qvResourceRecord* const theRecord = inCollection.getNthRecord(i);
		if (theRecord && theRecord->name() == inName && theRecord->type() == inType)
			return theRecord;
	}
	return nullptr;
}

qvRecordChangeList::entry changeEntry(qvRecordChangeList::entryType inType, const qvResourceRecord& inBefore,
                                      const qvResourceRecord& inAfter)
{
	// A creation has no earlier state and a deletion no later one; the callers pass a default
	// record for that side.
	qvRecordChangeList::entry theEntry;
	theEntry.type = inType;
	theEntry.before = inBefore;
	theEntry.after = inAfter;
	return theEntry;
}

qvResourceRecord newRecord(const std::string& inName, qvResRecType inType, const std::string& inData,
                           const std::string& inComment = std::string())
{
	// The record belongs to no collection and has no TTL of its own and no ID. With empty data an
	// A record leaves the choice of its address to the server.
	return qvResourceRecord(nullptr, inName, "", inType, inData, inComment, 0, true);
}

class vuzZonesReading : public ::testing::Test
{
protected:
	static void SetUpTestSuite()
	{
		sStandin = new qvtest::StandinProcess(QV_STANDIN_BINARY, zonestest::standinOptions());
		// When this fails the pointer stays set, so SetUp checks that the process is running and
		// not only that there is one. TearDownTestSuite then deletes it.
		ASSERT_TRUE(sStandin->start());
	}
	static void TearDownTestSuite()
	{
		delete sStandin;
		sStandin = nullptr;
	}
	void SetUp() override
	{
		// A stand-in that did not start fails every case with its output.
		ASSERT_NE(sStandin, nullptr);
		ASSERT_TRUE(sStandin->running());
		// The process is shared, the connection is not: each test logs on anew and cannot inherit
		// the state of another test's connection.
		itsHandler = zonestest::loggedOn(*sStandin);
		ASSERT_TRUE(itsHandler);
	}

	static qvtest::StandinProcess* sStandin;
	qvtest::HandlerPtr itsHandler;
};
qvtest::StandinProcess* vuzZonesReading::sStandin = nullptr;

class vuzZonesSaving : public ::testing::Test
{
protected:
	void SetUp() override
	{
		itsStandin = std::make_unique<qvtest::StandinProcess>(QV_STANDIN_BINARY, zonestest::standinOptions());
		ASSERT_TRUE(itsStandin->start());
		itsHandler = zonestest::loggedOn(*itsStandin);
		ASSERT_TRUE(itsHandler);
	}
	void TearDown() override
	{
		// The connection goes first, while its server is still running; only then is the process
		// stopped.
		itsHandler.reset();
		itsStandin.reset();
	}

	// The save of SaveCreatesModifiesAndDeletes: a created A record left without data and a
	// created CNAME, the mail address moved, the TXT record deleted.
	void saveTheChanges(OpenedZone& inOpened, std::vector<std::pair<un32, un32>>& outIDs,
	                    std::list<std::pair<un32, qvIPv6>>& outAddresses, std::string& outSerial)
	{
		// The records are taken from the opened zone because they carry the IDs by which the
		// server knows them.
		const qvResourceRecord* const theMail = recordNamed(inOpened.itsRecords, "mail", kARecord);
		const qvResourceRecord* const theOld = recordNamed(inOpened.itsRecords, "old", kTXTRecord);
		// Checked before both pointers are used. A fatal failure ends only this helper, so its
		// callers must ask HasFatalFailure before they go on.
		ASSERT_TRUE(theMail && theOld);
		// A copy, so that name, type, TTL and ID stay and only data and comment differ between the
		// entry's two sides.
		qvResourceRecord theMovedMail(*theMail);
		theMovedMail.setData("198.51.100.26");
		theMovedMail.setComment("moved");
		// The order matters to the callers, as the reply names entries by position: 0 is the new A
		// record, 1 the changed mail record, 2 the CNAME and 3 the deletion.
		qvRecordChangeList theList;
		theList.addEntry(changeEntry(qvRecordChangeList::type_create, qvResourceRecord(), newRecord("new", kARecord, "")));
		theList.addEntry(changeEntry(qvRecordChangeList::type_modify, *theMail, theMovedMail));
		theList.addEntry(
		    changeEntry(qvRecordChangeList::type_create, qvResourceRecord(), newRecord("api", kCNAMERecord, "www", "api")));
		theList.addEntry(changeEntry(qvRecordChangeList::type_delete, *theOld, qvResourceRecord()));
		std::vector<std::string> theErrors;
		xwNReqUpdateZone theRequest;
		// The range ID tells the server where to take the address for the A record that was
		// created without data.
		theRequest.updateZone(zonestest::kZoneID, &theList, "moved mail, added api and new", zonestest::kRangeID, false,
		                      false, false, &outIDs, &outAddresses, &theErrors);
		std::string theError;
		ASSERT_EQ(qvtest::runRequest(*itsHandler, theRequest, &theError), 0) << theError;
		EXPECT_TRUE(theErrors.empty());
		outSerial = theRequest.getSerial();
	}

	std::unique_ptr<qvtest::StandinProcess> itsStandin;
	qvtest::HandlerPtr itsHandler;
};
}

TEST_F(vuzZonesReading, FixtureZoneOpensIntoTwoCollectionsRelativeToTheZone)
{
	OpenedZone theZone(zonestest::kZoneName);
	// The three starting values differ from what the reading sets, so the checks at the end show
	// that the request replaced them all.
	qvProgress theProgress(0, 50, 7);
	ASSERT_EQ(openZone(*itsHandler, zonestest::kZoneID, theZone, &theProgress), 0);
	const std::vector<RecordRow> theRows = zonestest::rowsOf(theZone.itsRecords, true);
	ASSERT_EQ(theRows.size(), 7u) << ::testing::PrintToString(theRows);
	for (const RecordRow& theRow : theRows)
	{
		EXPECT_EQ(theRow.itsName.find("example.org"), std::string::npos) << theRow;
		EXPECT_GE(theRow.itsID, 3000u) << theRow;
		// The range leaves out 3008 on purpose: that is the ID of the control statement, which
		// must be in the other collection.
		EXPECT_LT(theRow.itsID, 3008u) << theRow;
	}
	const qvResourceRecord* const theWWW = recordNamed(theZone.itsRecords, "www", kARecord);
	ASSERT_TRUE(theWWW);
	EXPECT_EQ(theWWW->ttl(), "300");
	EXPECT_EQ(theWWW->data(), "198.51.100.20");
	// A zone file's comment keeps the blank after the semicolon.
	EXPECT_EQ(theWWW->comment(), " web");
	// The apex as the empty name, names in the data relative too.
	const qvResourceRecord* const theMX = recordNamed(theZone.itsRecords, "", kMXRecord);
	ASSERT_TRUE(theMX) << ::testing::PrintToString(theRows);
	// Preference and host name are parted by a tab, and the host has lost the zone's name as the
	// owners have.
	EXPECT_EQ(theMX->data(), "10\tmail");
	ASSERT_EQ(theZone.itsControls.size(), 1u);
	EXPECT_EQ(theZone.itsControls.getNthRecord(0)->type(), kControlGenerate);
	EXPECT_EQ(theZone.itsControls.getNthRecord(0)->recordID(), 3008u);
	EXPECT_TRUE(theZone.itsLocked.empty());
	// The zone file's $TTL travels as a record of its own (3000) and sets the default TTL.
	EXPECT_EQ(theZone.itsRecords.getDefaultTTL(), "3600");
	EXPECT_EQ(theProgress.getMinValue(), 0u);
	// Nine steps: the 7 records, the control statement and the TTL record, which is counted though
	// it is in neither collection.
	EXPECT_EQ(theProgress.getMaxValue(), 9u);
	EXPECT_EQ(theProgress.getCurValue(), 9u);
}

TEST_F(vuzZonesReading, ZoneBackupEqualsTheOpenedRecords)
{
	OpenedZone theZone(zonestest::kZoneName);
	ASSERT_EQ(openZone(*itsHandler, zonestest::kZoneID, theZone), 0);
	qvRecordCollection theBackup(zonestest::kZoneName);
	yixNReqZoneBackup theRequest(zonestest::kZoneID, theBackup);
	std::string theError;
	ASSERT_EQ(qvtest::runRequest(*itsHandler, theRequest, &theError), 0) << theError;
	// A backup delivers records and control statements in one collection, while opening a zone
	// splits them. They are joined in a copy and both sides are sorted, so only the content
	// counts, IDs included.
	qvRecordCollection theBoth(theZone.itsRecords);
	theBoth.append(theZone.itsControls);
	EXPECT_EQ(zonestest::sortedRowsOf(theBackup, true), zonestest::sortedRowsOf(theBoth, true));
}

TEST_F(vuzZonesReading, ServerLogIsFollowedPageByPageToItsEnd)
{
	const std::string kLog =
	    "starting\nzone example.org. loaded serial 2024050101\nlistening on 198.51.100.1#53\nready\n";
	std::string theLog;
	int32 theOffset = 0;
	un32 thePages = 0;
	// The fixture's pages hold 16 bytes: the log and one empty page at its end.
	constexpr un32 kMostPages = 20;
	for (; thePages < kMostPages; ++thePages)
	{
		// Text from before must be gone after the request, or the empty page that ends the loop
		// would never be seen.
		std::string thePage = "left over";
		bool theEndOfLine = false;
		const int32 theBefore = theOffset;
		xwNReqGetServerLog theRequest;
		theRequest.getLog(zonestest::kServerID, &thePage, &theOffset, &theEndOfLine);
		std::string theError;
		ASSERT_EQ(qvtest::runRequest(*itsHandler, theRequest, &theError), 0) << theError;
		EXPECT_LE(thePage.size(), 16u);
		// The offset moves by exactly the bytes received, so that pages neither overlap nor leave
		// a gap.
		EXPECT_EQ(theOffset, theBefore + static_cast<int32>(thePage.size()));
		// The flag tells whether the reading stopped at the end of a line; an empty page counts as
		// such.
		EXPECT_EQ(theEndOfLine, thePage.empty() || thePage.back() == '\n') << thePage;
		// Leaving here skips the increment, so thePages counts only the pages that had text.
		if (thePage.empty())
			break;
		theLog += thePage;
	}
	EXPECT_EQ(theLog, kLog);
	// Rounded up: the log has 87 bytes, and (87 + 15) / 16 is 6, five full pages and one of 7
	// bytes.
	EXPECT_EQ(thePages, (kLog.size() + 15) / 16);
	EXPECT_EQ(theOffset, static_cast<int32>(kLog.size()));
}

TEST_F(vuzZonesSaving, SaveCreatesModifiesAndDeletesAndTheZoneReopensWithTheSavedRecords)
{
	OpenedZone theOpened(zonestest::kZoneName);
	ASSERT_EQ(openZone(*itsHandler, zonestest::kZoneID, theOpened), 0);
	std::vector<std::pair<un32, un32>> theIDs;
	std::list<std::pair<un32, qvIPv6>> theAddresses;
	std::string theSerial;
	saveTheChanges(theOpened, theIDs, theAddresses, theSerial);
	// A fatal failure in the helper does not end this test by itself; without this check the lists
	// below could be empty or half filled.
	ASSERT_FALSE(HasFatalFailure());

	// The two created records under new IDs above the fixture's, in entry order; the created A
	// record gets the range's first address that no A record holds (.20 is www's).
	ASSERT_EQ(theIDs.size(), 2u);
	EXPECT_EQ(theIDs[0].first, 0u);
	// The CNAME is the third entry. The changed record between the two creations keeps its ID and
	// so has no pair.
	EXPECT_EQ(theIDs[1].first, 2u);
	EXPECT_GT(theIDs[0].second, 3007u);
	EXPECT_GT(theIDs[1].second, theIDs[0].second);
	// Only the A record was sent without data. The CNAME has its own and gets no address.
	ASSERT_EQ(theAddresses.size(), 1u);
	EXPECT_EQ(theAddresses.front().first, 0u);
	EXPECT_EQ(theAddresses.front().second.dottedFormat(), "198.51.100.21");
	// The list leaves the SOA alone: the stored serial raised by one.
	EXPECT_EQ(theSerial, "2024050102");

	// What the zone must hold now, worked out from what it held.
	std::vector<RecordRow> theExpected = zonestest::rowsOf(theOpened.itsRecords, true);
	// The expected rows come from the zone as it was opened, with the same changes made by hand.
	// Records the save did not name must therefore come back unchanged, with their IDs.
	theExpected.erase(std::remove_if(theExpected.begin(), theExpected.end(),
	                                 [](const RecordRow& inRow) { return inRow.itsName == "old"; }),
	                  theExpected.end());
	for (RecordRow& theRow : theExpected)
		if (theRow.itsName == "mail" && theRow.itsType == kARecord)
		{
			theRow.itsData = "198.51.100.26";
			theRow.itsComment = "moved";
		}
		else if (theRow.itsType == kSOARecord)
			theRow.itsData.replace(theRow.itsData.find("2024050101"), 10, "2024050102");
	// The new rows use the ID and address the server gave out, so this also checks that the save's
	// reply agrees with what was stored.
	theExpected.push_back({"new", "", kARecord, "198.51.100.21", "", 0, true, theIDs[0].second});
	theExpected.push_back({"api", "", kCNAMERecord, "www", "api", 0, true, theIDs[1].second});
	std::sort(theExpected.begin(), theExpected.end());

	// New collections are needed, as reading into the old ones could mix the former records with
	// the saved ones.
	OpenedZone theReopened(zonestest::kZoneName);
	ASSERT_EQ(openZone(*itsHandler, zonestest::kZoneID, theReopened), 0);
	EXPECT_EQ(zonestest::sortedRowsOf(theReopened.itsRecords, true), theExpected);
	// Compared without sorting: the save must leave the control statements as they were, in their
	// order too.
	EXPECT_EQ(zonestest::rowsOf(theReopened.itsControls, true), zonestest::rowsOf(theOpened.itsControls, true));

	// A backup now equals the reopened zone.
	qvRecordCollection theBackup(zonestest::kZoneName);
	yixNReqZoneBackup theBackupRequest(zonestest::kZoneID, theBackup);
	std::string theError;
	ASSERT_EQ(qvtest::runRequest(*itsHandler, theBackupRequest, &theError), 0) << theError;
	qvRecordCollection theBoth(theReopened.itsRecords);
	theBoth.append(theReopened.itsControls);
	EXPECT_EQ(zonestest::sortedRowsOf(theBackup, true), zonestest::sortedRowsOf(theBoth, true));

	// The zone's history ends with the save, by the user and with the comment.
	std::list<xwObjectLogEntry> theLog;
	vuzNReqGetObjectLog theLogRequest;
	theLogRequest.getObjectLog(zonestest::kZoneID, objectType_dnsZone, &theLog);
	ASSERT_EQ(qvtest::runRequest(*itsHandler, theLogRequest, &theError), 0) << theError;
	ASSERT_FALSE(theLog.empty());
	// The newest entry is the last. Its data lists the changes as text, with a tab between the
	// action and the record's name.
	const xwObjectLogEntry& theSave = theLog.back();
	EXPECT_EQ(theSave.objectName, zonestest::kZoneName);
	EXPECT_EQ(theSave.objectID, zonestest::kZoneID);
	EXPECT_EQ(theSave.objectType, static_cast<un32>(objectType_dnsZone));
	EXPECT_EQ(theSave.userName, zonestest::kUser);
	EXPECT_EQ(theSave.saveComment, "moved mail, added api and new");
	EXPECT_NE(theSave.data.find("create\tnew"), std::string::npos) << theSave.data;
	EXPECT_NE(theSave.data.find("delete\told"), std::string::npos) << theSave.data;
}

TEST_F(vuzZonesSaving, RecordSearchFindsACreatedRecord)
{
	OpenedZone theOpened(zonestest::kZoneName);
	ASSERT_EQ(openZone(*itsHandler, zonestest::kZoneID, theOpened), 0);
	std::vector<std::pair<un32, un32>> theIDs;
	std::list<std::pair<un32, qvIPv6>> theAddresses;
	std::string theSerial;
	saveTheChanges(theOpened, theIDs, theAddresses, theSerial);
	ASSERT_FALSE(HasFatalFailure());
	// Both IDs are used in the table below, so there must be two before they are read.
	ASSERT_EQ(theIDs.size(), 2u);

	// "API" finds the record "api", so the search does not depend on case. The second case finds
	// the address the server chose, and the third expects no hits, as the deleted record must be
	// gone from the search too.
	const struct
	{
		const char* itsWhat;
		un32 itsType;
		const char* itsText;
		std::vector<un32> itsIDs;
	} kCases[] = {
	    {"the created CNAME by its owner, any type", kAnyRecordType, "API", {theIDs[1].second}},
	    {"the created A record by its assigned address", kARecord, "198.51.100.21", {theIDs[0].second}},
	    {"the deleted record no more", kAnyRecordType, "to be removed", {}},
	};
	for (const auto& theCase : kCases)
	{
		SCOPED_TRACE(theCase.itsWhat);
		vuzRecordQuery theQuery;
		theQuery.recordType = theCase.itsType;
		theQuery.searchText = theCase.itsText;
		std::vector<vuzRecordQueryResultElem> theHits;
		// The search is limited to the one zone, and each hit must name it.
		xwNReqRecordQuery theRequest(theQuery, {zonestest::kZoneID}, &theHits);
		std::string theError;
		ASSERT_EQ(qvtest::runRequest(*itsHandler, theRequest, &theError), 0) << theError;
		std::vector<un32> theFound;
		for (const vuzRecordQueryResultElem& theHit : theHits)
		{
			EXPECT_EQ(theHit.zoneID, zonestest::kZoneID);
			theFound.push_back(theHit.record.recordID());
		}
		// The lists must be equal, so an additional hit fails the case as a missing one does.
		EXPECT_EQ(theFound, theCase.itsIDs);
	}
}

TEST_F(vuzZonesSaving, ParsedZoneFileRestoresIntoANewZoneThatOpensWithItsRecords)
{
	const std::string kName = "restored.example.";
	qvRecordCollection theParsed(kName);
	qvMasterFileParser theParser(zonestest::fixturePath("restore.zone"), kName, true, true);
	theParser.getAllRecords(theParsed, true);
	// Checked before anything is sent, so that a file read wrongly does not look like a failed
	// restore.
	ASSERT_EQ(theParsed.size(), 5u);
	yixNReqZoneRestore theRequest(zonestest::kServerID, "", kName, false, theParsed);
	std::string theError;
	ASSERT_EQ(qvtest::runRequest(*itsHandler, theRequest, &theError), 0) << theError;

	// The fixture's only zone is 30: the restored one is 31.
	OpenedZone theRestored(kName);
	ASSERT_EQ(openZone(*itsHandler, zonestest::kZoneID + 1, theRestored), 0);
	// Compared without IDs: the server gives them out during the restore, so the parsed records
	// cannot have the same ones.
	EXPECT_EQ(zonestest::sortedRowsOf(theRestored.itsRecords, false), zonestest::sortedRowsOf(theParsed, false));
	// The default TTL is not among the rows and has to be checked by itself; it travels in the
	// record that leads the restore.
	EXPECT_EQ(theRestored.itsRecords.getDefaultTTL(), "7200");
	EXPECT_TRUE(theRestored.itsControls.isEmpty());
}

TEST_F(vuzZonesSaving, ZoneAndServerOptionsRoundTrip)
{
	std::string theError;
	{
		qvProperties theOptions;
		xwNReqGetZoneOptions theGet;
		theGet.getZoneOption(zonestest::kZoneID, zonestest::kServerID, false, &theOptions);
		ASSERT_EQ(qvtest::runRequest(*itsHandler, theGet, &theError), 0) << theError;
		EXPECT_TRUE(theGet.getResult());
		EXPECT_EQ(theOptions.count(), 2u);
		EXPECT_EQ(theOptions.getString("allow-update"), "none");
		EXPECT_EQ(theOptions.getString("notify"), "yes");

		// One option changed, one removed and one added. The removal shows that a save replaces
		// the whole set and does not merge into the stored one.
		theOptions.putString("notify", "explicit");
		theOptions.erase("allow-update");
		theOptions.putString("also-notify", "198.51.100.2");
		// Both variables start with values the reply must change, so a save that did not fill them
		// would be noticed.
		bool theReloadFailed = true;
		voskZoneCategory theCategory = voskZoneCategory_unknown;
		xwNReqSaveZoneOptions theSave(zonestest::kZoneID, zonestest::kServerID, false, &theOptions, false,
		                              "notify changed", theReloadFailed, theCategory);
		ASSERT_EQ(qvtest::runRequest(*itsHandler, theSave, &theError), 0) << theError;
		EXPECT_FALSE(theReloadFailed);
		EXPECT_NE(theCategory, voskZoneCategory_unknown);

		// An empty set for the second reading, so that each option found in it must have come from
		// the server.
		qvProperties theAgain;
		xwNReqGetZoneOptions theGetAgain;
		theGetAgain.getZoneOption(zonestest::kZoneID, zonestest::kServerID, false, &theAgain);
		ASSERT_EQ(qvtest::runRequest(*itsHandler, theGetAgain, &theError), 0) << theError;
		EXPECT_TRUE(theAgain == theOptions);
		EXPECT_EQ(theAgain.getString("notify"), "explicit");
		EXPECT_FALSE(theAgain.find("allow-update"));
	}
	{
		qvProperties theOptions;
		xwNReqGetServerOptions theGet;
		theGet.getServerOption(zonestest::kServerID, &theOptions);
		ASSERT_EQ(qvtest::runRequest(*itsHandler, theGet, &theError), 0) << theError;
		EXPECT_TRUE(theGet.getResult());
		EXPECT_EQ(theOptions.count(), 2u);
		EXPECT_EQ(theOptions.getString("recursion"), "no");
		EXPECT_EQ(theOptions.getString("version"), "hidden");

		// The same round trip for the server's options: one changed and one added to the 2 that
		// were there, which makes the 3 counted at the end.
		theOptions.putString("recursion", "yes");
		theOptions.putString("listen-on", "198.51.100.1");
		bool theResult = false;
		xwNReqSetServerOptions theSet(zonestest::kServerID, theOptions, false, "recursion on", theResult);
		ASSERT_EQ(qvtest::runRequest(*itsHandler, theSet, &theError), 0) << theError;

		qvProperties theAgain;
		xwNReqGetServerOptions theGetAgain;
		theGetAgain.getServerOption(zonestest::kServerID, &theAgain);
		ASSERT_EQ(qvtest::runRequest(*itsHandler, theGetAgain, &theError), 0) << theError;
		EXPECT_TRUE(theAgain == theOptions);
		EXPECT_EQ(theAgain.count(), 3u);
	}
}
