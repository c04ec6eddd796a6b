// The command line's zone names over a cache filled here: the unique names of the mapped zones,
// the fully qualified names where short names collide, and what a typed name resolves to, with
// and without the masters-only flag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controllers/xwManagerWindow.h"
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwView.h"
#include "engine/xwZone.h"
#include "skins/xwManagerWindowSkin.h"

namespace
{
// Fills the global configuration with servers, views and zones, then checks the names a window
// skin gives those zones and the zones it finds for typed names. The fixture adds the zones first
// and only then reports a change to the skin, because the skin answers from maps that a lookup
// rebuilds after such a report. A zone added later therefore needs a further report before its
// short name is used. The tests compare zone pointers, so they tell apart instances that share one
// name.
xwServer* makeNameServer(un32 inID, const std::string& inName, bool inDomainController = false)
{
	const voskNameServerSubType theSubType = inDomainController ? voskNameServerSubType_win2016 : voskNameServerSubType_bind9;
	// The ID is also the last byte of the address, so ID 20 becomes 10.0.0.20. The cast keeps the
	// low eight bits only: ID 257 would get the address of ID 1.
	return new xwServer(inID, inName, "", qvIPv6(10, 0, 0, static_cast<un8>(inID)), qvIPv6(), qvPlatform(0),
	                    serverState_ok, "", 53, inDomainController ? voskNameServerType_win : voskNameServerType_bind,
	                    theSubType, "", inDomainController ? "ad.example" : "", "", true, true, true, true, true, true,
	                    true, true, true, true);
}

xwZone* makeNamedZone(xwView* inView, const std::string& inName, un32 inID, qvZoneType inType, bool inAD = false)
{
	return gConfig.addZone(inView, inName, inID, inType, true, voskZoneCategory_static, inAD, zxZoneReplication_none, "",
	                       false, "", "", "", "", true);
}

class xwZoneNames : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The configuration is global, so zones left by another test would add collisions and
		// change the expected names.
		gConfig.clear();
		xwServer* const ns1 = makeNameServer(1, "ns1.a.b.");
		xwServer* const ns2 = makeNameServer(2, "ns2.a.b.");
		xwServer* const ns3 = makeNameServer(3, "ns3.a.b.");
		// The views of ns1 and ns2 have empty names, which leaves the view piece of a full name
		// empty, as in "ns1.a.b.::example.com.". ns3 gets two named views, so one server can hold
		// the same zone name twice.
		xwView* const ns1Default = ns1->getOrCreateView("", 11);
		xwView* const ns2Default = ns2->getOrCreateView("", 12);
		xwView* const ns3Internal = ns3->getOrCreateView("internal", 13);
		xwView* const ns3External = ns3->getOrCreateView("external", 14);
		onNs1 = makeNamedZone(ns1Default, "example.com.", 100, zt_master);
		onNs2 = makeNamedZone(ns2Default, "example.com.", 101, zt_master);
		internal = makeNamedZone(ns3Internal, "example.com.", 102, zt_master);
		external = makeNamedZone(ns3External, "example.com.", 103, zt_master);
		// Three domain controllers, dc1 to dc3 with server IDs 20 to 22 and view IDs 30 to 32,
		// each hold an instance of the same directory-integrated zone. The instances share zone ID
		// 200, so only the pointer distinguishes them.
		for (un32 i = 0; i < 3; ++i)
		{
			xwServer* const theDC = makeNameServer(20 + i, "dc" + std::to_string(i + 1) + ".ad.example.", true);
			directory.push_back(makeNamedZone(theDC->getOrCreateView("", 30 + i), "ad.example.", 200, zt_master, true));
		}
		slave = makeNamedZone(ns1Default, "copy.example.", 300, zt_slave);
		stub = makeNamedZone(ns2Default, "stub.example.", 301, zt_stub);
		// These two names differ only in case and sit on different servers, so neither can be
		// shown by its short name.
		upper = makeNamedZone(ns1Default, "Case.example.", 302, zt_master);
		lower = makeNamedZone(ns2Default, "case.example.", 303, zt_master);
		unique = makeNamedZone(ns2Default, "only.example.", 304, zt_master);
		// The configuration's own order of the directory-integrated instances decides which is first.
		std::vector<xwZone*> theInstances;
		gConfig.findZonesByName("ad.example.", &theInstances, 0);
		// A fatal failure here ends SetUp before front() and back() could be called on an empty
		// list, and gtest then skips the test body.
		ASSERT_EQ(theInstances.size(), 3u);
		firstDirectory = theInstances.front();
		lastDirectory = theInstances.back();
		itsSkin = std::make_unique<xwManagerWindowSkin>();
		// This must follow the last added zone, since the maps reflect the configuration as a
		// lookup finds it after the report.
		itsSkin->updateData(xwConfiguration::change_everything);
	}
	void TearDown() override
	{
		// The skin goes before the configuration it reads is emptied.
		itsSkin.reset();
		gConfig.clear();
	}

public:
	std::unique_ptr<xwManagerWindowSkin> itsSkin;
	// These are public because the tests form pointers such as &xwZoneNames::onNs1. A test body
	// belongs to a derived class, where naming a protected member that way does not compile.
	xwZone *onNs1 = nullptr, *onNs2 = nullptr, *internal = nullptr, *external = nullptr, *slave = nullptr,
	       *stub = nullptr, *upper = nullptr, *lower = nullptr, *unique = nullptr;
	xwZone *firstDirectory = nullptr, *lastDirectory = nullptr;
	// Kept in order of creation, so directory[1] is the instance on dc2, whatever order the
	// configuration returns.
	std::vector<xwZone*> directory;
};
}

TEST_F(xwZoneNames, UniqueNamesAreShortUnlessTheyCollide)
{
	struct Case
	{
		xwZone* xwZoneNames::*itsZone;
		const char* itsName;
	};
	// The view counts as part of the short name: "internal:example.com." and
	// "external:example.com." already differ and need no server. The zones in unnamed views would
	// both be plain "example.com.", so they get their server in front.
	const Case theCases[] = {
	    {&xwZoneNames::onNs1, "ns1.a.b.::example.com."},
	    {&xwZoneNames::onNs2, "ns2.a.b.::example.com."},
	    {&xwZoneNames::internal, "internal:example.com."},
	    {&xwZoneNames::external, "external:example.com."},
	    {&xwZoneNames::firstDirectory, "DS::ad.example."},
	    {&xwZoneNames::lastDirectory, "DS::ad.example."},
	    // Never mapped: its fully qualified name.
	    {&xwZoneNames::slave, "ns1.a.b.::copy.example."},
	    {&xwZoneNames::stub, "stub.example."},
	    // Short names that differ only in case collide.
	    {&xwZoneNames::upper, "ns1.a.b.::Case.example."},
	    {&xwZoneNames::lower, "ns2.a.b.::case.example."},
	    {&xwZoneNames::unique, "only.example."},
	};
	for (const Case& theCase : theCases)
		EXPECT_EQ(itsSkin->getUniqueZoneName(this->*theCase.itsZone), theCase.itsName) << theCase.itsName;
	// The lookups above have brought the maps up to date, so no rebuild may still be pending.
	EXPECT_FALSE(itsSkin->isZoneMapDirty());
}

TEST_F(xwZoneNames, TypedNamesResolve)
{
	struct Case
	{
		const char* itsName;
		bool itsMastersOnly;
		xwZone* xwZoneNames::*itsZone; // null: no zone
	};
	// Matching ignores case, yet a name must still lead to one zone. "case.example." fits two
	// zones and finds none, while "ns1.a.b.::case.example." finds "Case.example." on ns1. An
	// existing server that lacks the zone also gives null, as "ns1.a.b.::only.example." shows.
	const Case theCases[] = {
	    {"ns1.a.b.::example.com.", true, &xwZoneNames::onNs1},
	    {"NS2.A.B.::EXAMPLE.COM.", true, &xwZoneNames::onNs2},
	    // Two candidates, neither directory-integrated.
	    {"example.com.", true, nullptr},
	    {"example.com.", false, nullptr},
	    {"Internal:EXAMPLE.COM.", true, &xwZoneNames::internal},
	    {"external:example.com.", true, &xwZoneNames::external},
	    {"ns3.a.b.:external:example.com.", true, &xwZoneNames::external},
	    {"nosuchview:example.com.", true, nullptr},
	    // The map entry of colliding directory-integrated instances is the last one's; the bare name
	    // finds them all and takes the first; a server part names one instance.
	    {"ds::ad.example.", true, &xwZoneNames::lastDirectory},
	    {"ad.example.", true, &xwZoneNames::firstDirectory},
	    // A slave is found by its fully qualified name whatever the flag, by its bare name only
	    // without it.
	    {"ns1.a.b.::copy.example.", false, &xwZoneNames::slave},
	    {"ns1.a.b.::copy.example.", true, &xwZoneNames::slave},
	    {"copy.example.", false, &xwZoneNames::slave},
	    {"copy.example.", true, nullptr},
	    // A mapped stub is no master.
	    {"stub.example.", false, &xwZoneNames::stub},
	    {"stub.example.", true, nullptr},
	    // A server part that names no server.
	    {"nosuch.a.b.::only.example.", true, nullptr},
	    {"ns1.a.b.::only.example.", true, nullptr},
	    {"ns2.a.b.::only.example.", true, &xwZoneNames::unique},
	    {"only.example.", true, &xwZoneNames::unique},
	    {"extra:ns2.a.b.::only.example.", true, &xwZoneNames::unique},
	    {"case.example.", true, nullptr},
	    {"ns1.a.b.::case.example.", true, &xwZoneNames::upper},
	    {"nosuch.example.", false, nullptr},
	};
	for (const Case& theCase : theCases)
	{
		// A null member pointer must not be applied with ->*, so the rows without a zone are
		// handled apart.
		xwZone* const theExpected = theCase.itsZone ? this->*theCase.itsZone : nullptr;
		EXPECT_EQ(itsSkin->findZoneByUniqueName(theCase.itsName, theCase.itsMastersOnly), theExpected)
		    << theCase.itsName << " " << theCase.itsMastersOnly;
	}
	// A server part names one directory-integrated instance.
	for (const bool theMastersOnly : {true, false})
		EXPECT_EQ(itsSkin->findZoneByUniqueName("dc2.ad.example.::ad.example.", theMastersOnly), directory[1]);
}

TEST_F(xwZoneNames, SplittingKeepsTheLastThreePieces)
{
	struct Case
	{
		const char* itsName;
		const char* itsServer;
		const char* itsView;
		const char* itsZone;
	};
	// "x:s::a." has the pieces x, s, an empty one and a.; the last three are kept and x is
	// dropped. A server piece of DS, in either case, comes back empty while its view stays. A
	// backslash does not escape the colon after it and remains in the server piece.
	const Case theCases[] = {
	    {"a.", "", "", "a."},          {"v:a.", "", "v", "a."},        {"s:v:a.", "s", "v", "a."},
	    {"x:s::a.", "s", "", "a."},    {"DS::a.", "", "", "a."},       {"ds:v:a.", "", "v", "a."},
	    {"::", "", "", ""},            {"s\\:v:a.", "s\\", "v", "a."}, {"", "", "", ""},
	};
	for (const Case& theCase : theCases)
	{
		// The outputs start non-empty so that an expected empty string proves the call overwrote
		// the old value.
		std::string theServer = "old", theView = "old", theZone = "old";
		xwManagerWindowSkin::splitZoneName(theCase.itsName, theServer, theView, theZone);
		EXPECT_EQ(theServer, theCase.itsServer) << theCase.itsName;
		EXPECT_EQ(theView, theCase.itsView) << theCase.itsName;
		EXPECT_EQ(theZone, theCase.itsZone) << theCase.itsName;
	}
}

TEST_F(xwZoneNames, OnlyZoneChangesMarkTheMaps)
{
	// This lookup brings the maps up to date first. A rebuild still pending from SetUp would make
	// the checks in the loop fail.
	EXPECT_EQ(itsSkin->findZoneByUniqueName("only.example.", true), unique);
	// Adding a zone does not by itself tell the skin, so its maps do not know this one yet.
	xwZone* const theAdded = makeNamedZone(unique->getView(), "later.example.", 305, zt_master);
	// The maps are rebuilt only after a change of the zones or of everything.
	const un32 theOtherChanges[] = {xwConfiguration::change_servers, xwConfiguration::change_scopesAndRanges,
	                                xwConfiguration::change_dhcpServers, xwConfiguration::change_foldersAndFilters};
	for (const un32 theChange : theOtherChanges)
	{
		itsSkin->updateData(theChange);
		EXPECT_FALSE(itsSkin->isZoneMapDirty()) << theChange;
	}
	// The full name shows that the old maps are still in use: the zone's short name is unique but
	// not yet mapped.
	EXPECT_EQ(itsSkin->getUniqueZoneName(theAdded), "ns2.a.b.::later.example.");
	itsSkin->updateData(xwConfiguration::change_zones);
	EXPECT_TRUE(itsSkin->isZoneMapDirty());
	// The report only marked the maps; this lookup rebuilds them and finds the short name free.
	EXPECT_EQ(itsSkin->getUniqueZoneName(theAdded), "later.example.");
	// A second zone of the name makes both fully qualified.
	xwZone* const theSecond = makeNamedZone(onNs1->getView(), "later.example.", 306, zt_master);
	itsSkin->updateData(xwConfiguration::change_everything);
	EXPECT_EQ(itsSkin->getUniqueZoneName(theAdded), "ns2.a.b.::later.example.");
	EXPECT_EQ(itsSkin->getUniqueZoneName(theSecond), "ns1.a.b.::later.example.");
	// Neither of the two zones is directory-integrated, so the bare name that was unique before
	// now resolves to nothing.
	EXPECT_EQ(itsSkin->findZoneByUniqueName("later.example.", true), nullptr);
}
