// A small DNS cache for the tests of the object model: three BIND 9 servers with views, three
// domain controllers, a.com on three servers, b.com, a directory-integrated zone on the domain
// controllers, a zone with a zone scope and a zone with a temporary ID.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwView.h"
#include "engine/xwZone.h"

namespace xwtest
{
inline xwServer* makeServer(un32 inID, const std::string& inName,
                            voskNameServerSubType inSubType = voskNameServerSubType_bind9,
                            vuzServerState inState = serverState_ok, bool inUsable = true,
                            const std::string& inDirectory = "")
{
	const voskNameServerType theType =
	    inSubType == voskNameServerSubType_bind9 ? voskNameServerType_bind : voskNameServerType_win;
	return new xwServer(inID, inName, "", qvIPv6(10, 0, 0, static_cast<un8>(inID)), qvIPv6(), qvPlatform(0), inState,
	                    "status", 53, theType, inSubType, "server type", inDirectory, "", true, true, true, true, true,
	                    true, true, true, true, inUsable);
}

inline xwZone* makeZone(xwView* inView, const std::string& inName, un32 inID, qvZoneType inType = zt_master,
                        bool inAD = false, const std::string& inScope = "", bool inExists = true)
{
	return gConfig.addZone(inView, inName, inID, inType, true, voskZoneCategory_static, inAD, zxZoneReplication_none,
	                       "", false, "", "", inScope, "", inExists);
}

class DNSCacheTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// gConfig is global, so whatever an earlier test left behind has to go before the servers
		// are built.
		gConfig.clear();
		// The IDs run against the name order: ns1 has 5, ns2 has 3 and ns3 has 4. A test can thus
		// tell sorting by name from sorting by ID.
		ns1 = makeServer(5, "ns1.example.com.");
		ns2 = makeServer(3, "NS2.example.com.");
		ns3 = makeServer(4, "ns3.example.com.");
		dc1 = makeServer(7, "dc1.ad.example.", voskNameServerSubType_win2016, serverState_ok, true, "ad.example");
		dc2 = makeServer(8, "dc2.ad.example.", voskNameServerSubType_win2016, serverState_ok, true, "ad.example");
		dc3 = makeServer(9, "dc3.ad.example.", voskNameServerSubType_win2016, serverState_ok, true, "ad.example");
		ns1Default = ns1->getOrCreateView("", 100);
		ns1Internal = ns1->getOrCreateView("internal", 101);
		ns2Default = ns2->getOrCreateView("", 102);
		ns3Default = ns3->getOrCreateView("", 103);
		ns3Internal = ns3->getOrCreateView("Internal", 104);
		aOn1 = makeZone(ns1Default, "a.com.", 10);
		// Shares zone ID 10 with aOn1 but sits on another server, so the zone ID alone does not
		// identify an instance.
		aOn2 = makeZone(ns2Default, "A.com.", 10, zt_slave);
		aOn3 = makeZone(ns3Internal, "a.com.", 11);
		b = makeZone(ns1Default, "b.com.", 20);
		for (xwServer* theDC : {dc1, dc2, dc3})
			ad.push_back(makeZone(theDC->getOrCreateView("", kNoObjectID), "ad.example.", 30, zt_master, true));
		// Differs from b in the zone scope alone; the name, the view and ID 20 are the same.
		scoped = makeZone(ns1Default, "b.com.", 20, zt_master, false, "east");
		// Takes the highest temporary ID, since no other zone holds one yet.
		temporary = makeZone(ns2Default, "new.com.", gConfig.getNextFakeZoneID(), zt_master, false, "", false);
	}
	void TearDown() override { gConfig.clear(); }

	xwServer *ns1, *ns2, *ns3, *dc1, *dc2, *dc3;
	xwView *ns1Default, *ns1Internal, *ns2Default, *ns3Default, *ns3Internal;
	xwZone *aOn1, *aOn2, *aOn3, *b, *scoped, *temporary;
	std::vector<xwZone*> ad;
};
} // namespace xwtest
