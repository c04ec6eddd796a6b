/*
 * Exercises the shared gConfig: how batches hold change notifications back, within one thread and
 * across several, and how names, references, custom fields and settings are read. The batch tests
 * watch a Receiver window that records the type of each notification. A change made on the main
 * thread with no batch open arrives at once, while one completed on a worker waits in a queue
 * until app()->doIdle() runs. Since gConfig and gUser outlive a single test, the tests that alter
 * settings or log a user in put the defaults back at their end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "client/support/xwTestApplication.h"
#include "engine/xwConfiguration.h"
#include "messages/qvException.h"
#include "support/qvAssertionCapture.h"
#include "users/xwUserInfo.h"

using namespace xwtest;

namespace
{
class ConfigurationTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		app();
		itsReceiver = makeWindow(app());
	}
	void TearDown() override
	{
		itsReceiver->attemptClose(false);
		// Empties the queue so that a notification left over from this test does not reach the
		// receiver of the next one.
		drainMessages();
	}
	// The change types of the notifications 3 received so far.
	std::vector<un32> changes() const
	{
		return itsReceiver->dataOf(xwConfiguration::kChangeNotification);
	}
	Receiver* itsReceiver = nullptr;
};

// A worker that opens a batch, waits for its gate, then ends the batch with its type.
std::unique_ptr<qvFunctionThread> batchThread(qvSingleEvent& inOpened, qvSingleEvent& inGate,
                                              xwConfiguration::changeType inType, bool inChange)
{
	// The events are captured by reference, so they must outlive the thread: the tests declare
	// them first and join before they go out of scope.
	return std::make_unique<qvFunctionThread>([&inOpened, &inGate, inType, inChange](qvFunctionThread&) {
		// The batch belongs to the thread that opens it, so it has to be opened and ended inside
		// the worker. It ends when the lambda returns, after the gate.
		xwConfiguration::qvStBatchModifyMode theBatch(inType);
		if (inChange)
			gConfig.configurationHasChanged(xwConfiguration::change_zones);
		// Raised after the batch is open and the change is made, so a test that has seen this
		// event can rely on both.
		inOpened.raise();
		// The number of turns is limited, so a test that never raises the gate still gets its
		// thread back.
		for (int i = 0; i < 1000 && !inGate.isRaised(); ++i)
			qvThread::sleep(10, &inGate);
	});
}

void waitRaised(qvSingleEvent& inEvent)
{
	// Gives up after 500 turns without reporting a failure; the expectations that follow in the
	// test have to show it.
	for (int i = 0; i < 500 && !inEvent.isRaised(); ++i)
		qvThread::sleep(10, &inEvent);
}
}

TEST_F(ConfigurationTest, BatchesHoldNotificationsBack)
{
	using ct = xwConfiguration;
	struct batchCase
	{
		const char* itsName;
		std::function<void()> itsRun;
		std::vector<un32> itsExpected;
	};
	// A batch reports once, with its own type and not with those of the changes inside it: types
	// 2, 3 and 5 within a batch of type 6 give a single 6. A batch without a change reports
	// nothing.
	const std::vector<batchCase> theCases = {
	    {"a change outside a batch", [] { gConfig.configurationHasChanged(ct::change_scopesAndRanges); }, {3}},
	    {"three changes in a batch opened with 6",
	     [] {
		     ct::qvStBatchModifyMode theBatch(ct::change_everything);
		     gConfig.configurationHasChanged(ct::change_zones);
		     gConfig.configurationHasChanged(ct::change_scopesAndRanges);
		     gConfig.configurationHasChanged(ct::change_foldersAndFilters);
	     },
	     {6}},
	    {"an empty batch", [] { ct::qvStBatchModifyMode theBatch(ct::change_everything); }, {}},
	    {"nested batches on one thread",
	     [] {
		     ct::qvStBatchModifyMode theOuter(ct::change_everything);
		     {
			     ct::qvStBatchModifyMode theInner(ct::change_zones);
			     gConfig.configurationHasChanged(ct::change_servers);
		     }
		     // The inner batch has ended here, but the outer one still holds the change back. The
		     // inner type 2 is dropped and the outer type 6 is reported.
		     EXPECT_TRUE(gConfig.isInBatchModifyMode());
	     },
	     {6}},
	    {"a batch of type 0 with a change", [] {
		     // Type 0 does not suppress the notification: the change makes the batch report, with
		     // 0 as its type.
		     gConfig.beginBatchModify();
		     gConfig.configurationHasChanged(ct::change_dhcpServers);
		     gConfig.endBatchModify(ct::change_none);
	     },
	     {0}},
	};
	for (const batchCase& theCase : theCases)
	{
		SCOPED_TRACE(theCase.itsName);
		itsReceiver->itsReceived.clear();
		theCase.itsRun();
		EXPECT_FALSE(gConfig.isInBatchModifyMode());
		// No idle step is needed before this check, because all these cases run on the main
		// thread.
		EXPECT_EQ(changes(), theCase.itsExpected);
	}
}

TEST_F(ConfigurationTest, TwoThreadsWithOpenBatchesSendOnceWithTheTypeOfTheLastBatch)
{
	// Both orders of ending are tried, to show that the type follows the batch that ends last and
	// not the one that was opened first or that held the change.
	for (bool theSecondEndsLast : {true, false})
	{
		SCOPED_TRACE(theSecondEndsLast);
		itsReceiver->itsReceived.clear();
		// Declared inside the loop so that each pass starts with events that are not raised.
		qvSingleEvent theOpened1, theOpened2, theGate1, theGate2;
		auto theFirst = batchThread(theOpened1, theGate1, xwConfiguration::change_zones, true);
		auto theSecond = batchThread(theOpened2, theGate2, xwConfiguration::change_dhcpServers, false);
		theFirst->start();
		theSecond->start();
		waitRaised(theOpened1);
		waitRaised(theOpened2);
		// A change on the main thread is held back as well.
		gConfig.configurationHasChanged(xwConfiguration::change_servers);
		(theSecondEndsLast ? theGate1 : theGate2).raise();
		(theSecondEndsLast ? theFirst : theSecond)->join();
		// Without this idle step an early notification could sit unseen in the queue and the next
		// check would pass all the same.
		app()->doIdle();
		EXPECT_TRUE(changes().empty());
		EXPECT_TRUE(gConfig.isInBatchModifyMode());
		(theSecondEndsLast ? theGate2 : theGate1).raise();
		(theSecondEndsLast ? theSecond : theFirst)->join();
		EXPECT_TRUE(changes().empty()); // queued for the idle step
		app()->doIdle();
		// When the second thread ends last, its type 4 is sent although it made no change itself;
		// the changes of the first and the main thread count for it. In the other order the first
		// thread's type 2 is sent.
		EXPECT_EQ(changes(), (std::vector<un32>{theSecondEndsLast ? 4u : 2u}));
	}
}

// A change a worker announced waits in the queue while another thread rewrites the cache in a
// batch (a reload after a command): its receivers would read the cache meanwhile.
TEST_F(ConfigurationTest, AQueuedChangeWaitsWhileAnotherThreadHasABatchOpen)
{
	itsReceiver->itsReceived.clear();
	qvFunctionThread theAnnouncer([](qvFunctionThread&) { gConfig.configurationHasChanged(xwConfiguration::change_zones); });
	theAnnouncer.start();
	// Joining here makes sure the change is in the queue before the other thread opens its batch.
	theAnnouncer.join();
	qvSingleEvent theOpened, theGate;
	// This batch makes no change of its own, so whatever arrives at the end stems from the
	// announcer.
	auto theReload = batchThread(theOpened, theGate, xwConfiguration::change_everything, false);
	theReload->start();
	waitRaised(theOpened);
	app()->doIdle();
	// The second idle step shows that a change put off once is still held back and is not
	// delivered on the next try.
	app()->doIdle();
	EXPECT_TRUE(changes().empty());
	theGate.raise();
	theReload->join();
	app()->doIdle();
	// The waiting change keeps its own type 2; the batch of type 6 neither absorbs nor replaces
	// it.
	EXPECT_EQ(changes(), (std::vector<un32>{2}));
}

TEST_F(ConfigurationTest, AReceiverMayOpenABatchOfItsOwn)
{
	// The receiver waits for another thread that opens and ends a batch: a batch lock held while
	// the notification is sent would keep that thread waiting.
	bool theWorkerDone = false;
	itsReceiver->itsOnReceive = [&](unsigned inID, void*) {
		// The batch at the end of this handler sends a notification that enters the handler again.
		// The flag ends that second call, which would otherwise start another worker and another
		// batch, and so on.
		if (inID != xwConfiguration::kChangeNotification || theWorkerDone)
			return;
		qvFunctionThread theWorker([](qvFunctionThread&) {
			xwConfiguration::qvStBatchModifyMode theBatch(xwConfiguration::change_zones);
		});
		theWorker.start();
		// The wait ends early once the worker is done. Asking the event afterwards tells a
		// finished worker from a wait that ran out.
		qvThread::sleep(5000, theWorker.getDoneEvent());
		theWorkerDone = theWorker.getDoneEvent()->isRaised();
		theWorker.join();
		// And one on this thread, with a change, which reports at once.
		xwConfiguration::qvStBatchModifyMode theBatch(xwConfiguration::change_foldersAndFilters);
		gConfig.configurationHasChanged(xwConfiguration::change_zones);
	};
	{
		xwConfiguration::qvStBatchModifyMode theBatch(xwConfiguration::change_everything);
		gConfig.configurationHasChanged(xwConfiguration::change_zones);
	}
	EXPECT_TRUE(theWorkerDone);
	// The outer 6 is recorded before the handler runs, and the handler's own batch adds 5 while
	// the first notification is still being delivered.
	EXPECT_EQ(changes(), (std::vector<un32>{6, 5}));
	// The handler refers to a local variable of this test, and TearDown still delivers messages
	// after the test has returned.
	itsReceiver->itsOnReceive = nullptr;
}

TEST_F(ConfigurationTest, EndingABatchThatWasNotOpenedChangesNothing)
{
	qvAssertionCapture theAssertions;
	itsReceiver->itsReceived.clear();
	gConfig.endBatchModify(xwConfiguration::change_everything);
	// The capture is asked for the text of the failed condition, so renaming the iterator or the
	// member in the checked code breaks this line.
	EXPECT_TRUE(theAssertions.saw("iter != itsBatchModifyThreads.end()"));
	EXPECT_FALSE(gConfig.isInBatchModifyMode());
	EXPECT_TRUE(changes().empty());
	// Another thread's batch is not ended by this one.
	qvSingleEvent theOpened, theGate;
	auto theWorker = batchThread(theOpened, theGate, xwConfiguration::change_zones, true);
	theWorker->start();
	waitRaised(theOpened);
	// Forgets the first assertion, so that the next check cannot be met by it.
	theAssertions.reset();
	// A batch is open now, but on the worker. The main thread has none of its own, so the call
	// must fail as before and leave the worker's batch alone.
	gConfig.endBatchModify(xwConfiguration::change_everything);
	EXPECT_TRUE(theAssertions.saw("iter != itsBatchModifyThreads.end()"));
	EXPECT_TRUE(gConfig.isInBatchModifyMode());
	theGate.raise();
	theWorker->join();
	app()->doIdle();
	// The worker's type 2 arrives, not the 6 of the refused calls.
	EXPECT_EQ(changes(), (std::vector<un32>{2}));
}

// A reload stores the custom-field definitions on its own thread while the windows read them: each
// read sees one whole list, the one before or the one after.
TEST(ConfigurationCustomFieldsTest, DefinitionsReadWhileAnotherThreadStoresThem)
{
	constexpr un32 kObjectType = 8;
	const auto definitions = [](size_t inCount) {
		std::vector<vuzCustomField> theFields(inCount);
		for (size_t i = 0; i < inCount; ++i)
		{
			theFields[i].fieldId = static_cast<un32>(i + 1);
			theFields[i].objectType = kObjectType;
			// The long tail makes the names too long for the small-string buffers of the common
			// standard libraries, so the characters lie on the heap and a read of a half-replaced
			// list is more likely to show.
			theFields[i].name = "Field " + std::to_string(i + 1) + std::string(40, 'x');
		}
		return theFields;
	};
	const std::vector<vuzCustomField> theOne = definitions(1);
	const std::vector<vuzCustomField> theThree = definitions(3);
	// Stored before the thread starts, so that even the first read must find a definition.
	gConfig.setCustomFieldDefinition(kObjectType, theOne);
	std::thread theReload([&] {
		for (int i = 0; i < 2000; ++i)
			gConfig.setCustomFieldDefinition(kObjectType, i % 2 ? theOne : theThree);
	});
	// Mismatches are counted and checked once after the join, because leaving the test early with
	// the thread still joinable would end the program.
	size_t theWrong = 0;
	for (int i = 0; i < 2000; ++i)
	{
		std::vector<vuzCustomField> theRead;
		const bool theFound = gConfig.getCustomFieldDefinition(kObjectType, theRead);
		// The size is tested before back() is called, which needs a list that is not empty. The
		// last name must fit the size: "Field 1" for one entry, "Field 3" for three; a mixture of
		// both lists fails.
		if (!theFound || !gConfig.hasCustomFieldDefinition(kObjectType) ||
		    (theRead.size() != 1 && theRead.size() != 3) ||
		    theRead.back().name != (theRead.size() == 1 ? theOne : theThree).back().name)
			++theWrong;
	}
	theReload.join();
	EXPECT_EQ(theWrong, 0u);
	// An empty list takes the place of the test's definitions for the tests that follow.
	gConfig.setCustomFieldDefinition(kObjectType, {});
}

TEST(ConfigurationNamesTest, ObjectTypeNames)
{
	qvAssertionCapture theAssertions;
	struct nameCase
	{
		un32 itsType;
		bool itsPlural;
		const char* itsExpected;
		bool itsAssertion;
	};
	// Types 0 and 37 have no name and raise an assertion. The plural ending is still added to the
	// empty name, so type 0 gives "s". Type 8 shows a plural in "es".
	for (const nameCase& theCase : {nameCase{8, true, "IP Addresses", false}, nameCase{8, false, "IP Address", false},
	                                nameCase{1, true, "Corvane Suite", false}, nameCase{4, true, "DNS Zones", false},
	                                nameCase{15, false, "DHCP Host", false}, nameCase{33, true, "Report definitions", false},
	                                nameCase{36, false, "Cloud Account Subscription", false},
	                                nameCase{0, false, "", true}, nameCase{0, true, "s", true},
	                                nameCase{37, false, "", true}})
	{
		SCOPED_TRACE(theCase.itsType);
		// One capture serves all cases, so an assertion from the case before has to be forgotten
		// first.
		theAssertions.reset();
		EXPECT_EQ(xwConfiguration::getObjectTypeName(theCase.itsType, theCase.itsPlural), theCase.itsExpected);
		EXPECT_EQ(theAssertions.saw("false"), theCase.itsAssertion);
	}
}

TEST(ConfigurationNamesTest, StringToObjectReference)
{
	struct referenceCase
	{
		un32 itsRequired;
		const char* itsText;
		bool itsResult;
		unsigned itsID; // the output afterwards (it starts at 12345)
	};
	// A required type of 0 accepts any type. With 6 required, "{#7-#42}" fails, yet the ID 42 is
	// still written, so a caller has to go by the result and not by the ID. Malformed texts leave
	// the output at 12345. The last case is the largest 32-bit ID.
	for (const referenceCase& theCase :
	     {referenceCase{7, "{#7-#42}", true, 42}, referenceCase{0, "{#7-#42}", true, 42},
	      referenceCase{6, "{#7-#42}", false, 42}, referenceCase{0, "{#7#42}", false, 12345},
	      referenceCase{0, "{7-#42}", false, 12345}, referenceCase{0, "#7-#42", false, 12345},
	      referenceCase{0, "{#-#42}", false, 12345}, referenceCase{0, "{#7-#}", false, 12345},
	      referenceCase{0, "{}", false, 12345}, referenceCase{0, "{#7-#42#1}", false, 12345},
	      referenceCase{0, "{#x-#42}", false, 12345}, referenceCase{25, "{#25-#4294967295}", true, 4294967295u}})
	{
		SCOPED_TRACE(theCase.itsText);
		unsigned theID = 12345;
		EXPECT_EQ(xwConfiguration::stringToObjectReference(theCase.itsRequired, theCase.itsText, theID),
		          theCase.itsResult);
		EXPECT_EQ(theID, theCase.itsID);
	}
}

TEST(ConfigurationSettingsTest, HasADSitesAndLDAP)
{
	struct siteCase
	{
		const char* itsSpace;
		const char* itsAvailable;
		const char* itsEnabled;
		bool itsExpected;
	};
	const vuzSystemSettings theDefaults;
	// The result is true when the address space is {#25-#1} and neither setting is "0". An empty
	// setting counts as on, and so does "2".
	for (const siteCase& theCase :
	     {siteCase{"{#25-#1}", "1", "1", true}, siteCase{"{#25-#2}", "1", "1", false},
	      siteCase{"{#25-#1}", "0", "1", false}, siteCase{"{#25-#1}", "1", "0", false},
	      siteCase{"{#25-#1}", "", "", true}, siteCase{"{#25-#1}", "2", "1", true}, siteCase{"", "1", "1", false}})
	{
		SCOPED_TRACE(std::string(theCase.itsSpace) + " " + theCase.itsAvailable + " " + theCase.itsEnabled);
		gConfig.itsCurrentAddressSpace.itsReference = theCase.itsSpace;
		gConfig.itsSystemSettings.itsSettings["adSitesAndSubnetsAvailable"] = theCase.itsAvailable;
		gConfig.itsSystemSettings.itsSettings["adSitesAndSubnetsEnabled"] = theCase.itsEnabled;
		EXPECT_EQ(gConfig.hasADSites(), theCase.itsExpected);
	}
	// The address space is still the empty one of the last case, and the exception comes all the
	// same: the setting is converted to a number before the space could decide the result.
	gConfig.itsSystemSettings.itsSettings["adSitesAndSubnetsAvailable"] = "yes";
	EXPECT_THROW(gConfig.hasADSites(), std::invalid_argument);
	gConfig.itsSystemSettings = theDefaults;
	// The defaults: AD sites are not available.
	EXPECT_FALSE(gConfig.hasADSites());
	EXPECT_FALSE(gConfig.isLDAPAuthenticationEnabled());
	gConfig.itsSystemSettings.set("enableLDAP", true);
	EXPECT_TRUE(gConfig.isLDAPAuthenticationEnabled());
	gConfig.itsSystemSettings.itsSettings["enableLDAP"] = "";
	EXPECT_TRUE(gConfig.isLDAPAuthenticationEnabled());
	gConfig.itsSystemSettings = theDefaults;
	gConfig.itsCurrentAddressSpace = xwAddressSpace();
	try
	{
		gConfig.itsSystemSettings.get("noSuchSetting");
		// Reached when get returns instead of throwing, which must not pass unnoticed.
		ADD_FAILURE();
	}
	catch (const qvException& theException)
	{
		EXPECT_EQ(theException.code(), 2049);
		EXPECT_STREQ(theException.what(), "System setting \"noSuchSetting\" does not exist.");
	}
}

TEST(ConfigurationSettingsTest, CanCreateDirectoryAuthenticatedUser)
{
	struct directoryCase
	{
		const char* itsEnableLDAP;
		qvPlatform itsPlatform;
		bool itsExpected;
	};
	const vuzSystemSettings theDefaults;
	// The setting decides first: empty, "1" or "2" give true on the platforms tried. With "0" the
	// platform decides, and the two Windows values are the ones that give true.
	for (const directoryCase& theCase :
	     {directoryCase{"", platform_linux, true}, directoryCase{"1", platform_linux, true},
	      directoryCase{"2", platform_unknown, true}, directoryCase{"0", platform_windows, true},
	      directoryCase{"0", platform_windows64, true}, directoryCase{"0", platform_linux, false},
	      directoryCase{"0", platform_unknown, false}, directoryCase{"0", platform_macOSX, false},
	      directoryCase{"0", platform_hpUX, false}})
	{
		SCOPED_TRACE(std::string("enableLDAP \"") + theCase.itsEnableLDAP + "\", platform " +
		             std::to_string(theCase.itsPlatform));
		gConfig.itsSystemSettings.itsSettings["enableLDAP"] = theCase.itsEnableLDAP;
		// The platform is not a setting of gConfig; it comes from the login data in gUser, so each
		// case logs in anew and closes the connection afterwards.
		gUser.userHasLoggedIn(theCase.itsPlatform, "127.0.0.1", 1231, "", vuzClientType_commandLine, false, nullptr);
		EXPECT_EQ(gConfig.canCreateDirectoryAuthenticatedUser(), theCase.itsExpected);
		gUser.closeWexholdConnection(nullptr);
	}
	// A setting that is no number reaches the caller, whatever the platform.
	gConfig.itsSystemSettings.itsSettings["enableLDAP"] = "off";
	// Windows alone would be enough for true, so the exception shows that the setting is read even
	// then.
	gUser.userHasLoggedIn(platform_windows, "127.0.0.1", 1231, "", vuzClientType_commandLine, false, nullptr);
	EXPECT_THROW(gConfig.canCreateDirectoryAuthenticatedUser(), std::invalid_argument);
	gUser.closeWexholdConnection(nullptr);
	// This last login replaces the Windows platform left in gUser by an unknown one, so later
	// tests do not inherit it.
	gUser.userHasLoggedIn(platform_unknown, "", 0, "", vuzClientType_commandLine, false, nullptr);
	gUser.closeWexholdConnection(nullptr);
	gConfig.itsSystemSettings = theDefaults;
}
