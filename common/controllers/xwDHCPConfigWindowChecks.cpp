// The DHCP configuration window's consistency results per address (instances that disagree on a
// reservation, pools of instances that are no failover partners, names that differ from DNS) and
// its statistics page.
#include <cstdio>

#include "controllers/xwDHCPConfigWindow.h"
#include "controllers/xwDHCPConfigWindowSkinBase.h"
#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"
#include "util/qvStringUtils.h"

namespace
{
// A rule is on unless its setting is the number 0.
bool ruleIsOn(const char* inName)
{
	// A setting that yields no number makes the first operand true and leaves the rule on, so the
	// initial 0 is not compared in that case.
	un32 theNumber = 0;
	return !gConfig.getSystemSettingNumber(inName, theNumber) || theNumber != 0;
}

// The DNS name against the lease name with a final dot, letter case ignored, without building
// the dotted text.
bool sameHostName(const std::string& inDNSName, const std::string& inLeaseName)
{
	// An empty lease name counts as dotted, which keeps back() off an empty string and makes the
	// expected length 0, so it equals just an empty DNS name. For the lease name "host.lan" the
	// expected length is 9: "HOST.lan." matches, while "host.lan" already fails on its length of
	// 8.
	const bool theDotted = inLeaseName.empty() || inLeaseName.back() == '.';
	const size_t theLength = inLeaseName.size() + (theDotted ? 0 : 1);
	if (inDNSName.size() != theLength)
		return false;
	// Without a final dot the lease name has at least one character, so after the length test the
	// DNS name has two or more and back() has something to read.
	if (!theDotted && inDNSName.back() != '.')
		return false;
	return qvStringUtils::stringCompare(inDNSName.substr(0, inLeaseName.size()).c_str(), inLeaseName.c_str(), false) ==
	       0;
}
}

// Two empty names match. A caller for which an empty name means "none" has to test for that first,
// as getPeerID and the pool check in checkRow do.
bool xwDHCPConfigWindow::namesMatch(const std::string& inA, const std::string& inB)
{
	return qvStringUtils::stringCompare(inA.c_str(), inB.c_str(), false) == 0;
}

// The whole is tested for 0 before the division. A part above the whole is capped, because leases
// are also counted outside the pools: 12 leases on 10 pool addresses give "100%", 1 of 3 gives
// "33%", and an instance without a pool gives "N/A".
std::string percentStr(un32 inPart, un32 inWhole)
{
	if (inWhole == 0)
		return "N/A";
	if (inPart >= inWhole)
		return "100%";
	char theBuffer[16];
	std::snprintf(theBuffer, sizeof theBuffer, "%.0f%%", static_cast<double>(inPart) * 100.0 / inWhole);
	return theBuffer;
}

// ---- what the checks read once per rebuild

xwDHCPConfigWindow::checkContext::checkContext(const xwDHCPConfigWindow& inWindow, bool inWithPoolTable)
    : itsWindow(inWindow)
{
	// The settings are read once per context, so the rows of one rebuild are judged by the same
	// rules.
	itsCheckNames = ruleIsOn("checkLeaseNames");
	itsCheckPools = ruleIsOn("checkPoolCollisions");
	itsCheckReservationNames = ruleIsOn("checkSplitScopeReservationNames");
	itsCheckReservationDescriptions = ruleIsOn("checkSplitScopeReservationDesc");
	const size_t thePages = inWindow.itsScopes.size();
	itsHasRelationship.assign(thePages, false);
	itsRelationships.assign(thePages, std::string());
	// Both vectors are indexed by page, in the order of itsScopes. checkRow reads a relationship
	// name just where the flag of that page is set.
	for (size_t p = 0; p < thePages; ++p)
		itsHasRelationship[p] =
		    gConfig.getScopeFailoverRelationshipName(inWindow.itsScopes[p].scopeInstanceID, itsRelationships[p]);
	// The table costs a walk over the shown addresses of the pools, which pays off for a full
	// rebuild. Where it stays empty, firstPool scans the pool list and gives the same answer. With
	// a single page there is no second instance to compare with.
	if (!inWithPoolTable || thePages < 2 || inWindow.itsAddresses.empty())
		return;
	// Per page and row the first pool in list order that holds the address: the pools painted
	// from the last to the first.
	const un32 theRows = static_cast<un32>(inWindow.itsAddresses.front().size());
	itsFirstPools.assign(thePages, std::vector<un32>());
	for (size_t p = 0; p < thePages && p < inWindow.itsPools.size(); ++p)
	{
		std::vector<un32>& theTable = itsFirstPools[p];
		theTable.assign(theRows, kNoObjectID);
		const std::vector<vuzAddressPoolInfo>& thePools = inWindow.itsPools[p];
		// With pool 0 at .10 to .20 and pool 1 at .15 to .30, address .15 first gets 1 and is then
		// overwritten with 0, which is what a forward search would find.
		for (size_t k = thePools.size(); k-- > 0;)
		{
			// Clipping to the shown range bounds the work for pools larger than the window. A pool
			// wholly outside it ends up with its start above its end, and the loop does not run.
			const un32 theStart = std::max(thePools[k].start.asNumber(), inWindow.firstShown());
			const un32 theEnd = std::min(thePools[k].end.asNumber(), inWindow.lastShown());
			for (un64 a = theStart; a <= theEnd; ++a)
			{
				const un32 theIndex = inWindow.indexOf(static_cast<un32>(a));
				if (theIndex < theRows)
					theTable[theIndex] = static_cast<un32>(k);
			}
		}
	}
}

un32 xwDHCPConfigWindow::checkContext::firstPool(size_t inPage, un32 inRow, const qvIPAddress& inAddress) const
{
	// Once the table is built it is the sole source. A page without a pool list has an empty
	// table, so its rows fall through to kNoObjectID.
	if (inPage < itsFirstPools.size())
		return inRow < itsFirstPools[inPage].size() ? itsFirstPools[inPage][inRow] : kNoObjectID;
	if (inPage >= itsWindow.itsPools.size())
		return kNoObjectID;
	const std::vector<vuzAddressPoolInfo>& thePools = itsWindow.itsPools[inPage];
	for (size_t k = 0; k < thePools.size(); ++k)
		if (!(inAddress < thePools[k].start) && !(thePools[k].end < inAddress))
			return static_cast<un32>(k);
	return kNoObjectID;
}

// ---- the checks

bool xwDHCPConfigWindow::nameMismatch(const xwAddressNode& inRow, const entry& inEntry)
{
	// Addresses that are neither reserved nor leased have no lease name to compare, so DNS names
	// alone are no mismatch.
	if (!(inRow.type & (atReserved | atLeased)))
		return false;
	if (inRow.leaseName.empty() && inEntry.dnsNames.empty())
		return false;
	// Exactly one DNS name has to exist and agree. A lease name without a DNS name is a mismatch,
	// and so are two DNS names even if one of them fits.
	return inEntry.dnsNames.size() != 1 || !sameHostName(inEntry.dnsNames.front(), inRow.leaseName);
}

un32 xwDHCPConfigWindow::checkSyntax(un32 inRow) const
{
	// One row does not justify the pool table, so the context is built without it. A caller that
	// loops over rows should share one context through checkRow instead, since this one reads the
	// settings and relationships on every call.
	const checkContext theContext(*this, false);
	return checkRow(inRow, theContext);
}

un32 xwDHCPConfigWindow::checkSyntax(const qvIPAddress& inAddress) const
{
	return checkSyntax(indexOf(inAddress.asNumber()));
}

void xwDHCPConfigWindow::checkSyntax()
{
	if (itsAddresses.empty() || itsAddresses.front().empty())
		return;
	const checkContext theContext(*this, true);
	const un32 theRows = static_cast<un32>(itsAddresses.front().size());
	for (un32 i = 0; i < theRows; ++i)
	{
		const un32 theResult = checkRow(i, theContext);
		// The result describes the address across the instances, not one instance, so the same
		// value goes onto each page that has the row.
		for (std::vector<xwAddressNode>& thePage : itsAddresses)
			if (i < thePage.size())
				thePage[i].syntaxResult = theResult;
	}
}

un32 xwDHCPConfigWindow::checkRow(un32 inRow, const checkContext& inContext) const
{
	// Rows out of range count as consistent, which lets callers pass an index from indexOf without
	// testing it first.
	if (itsAddresses.empty() || inRow >= itsAddresses.front().size() || inRow >= itsEntries.size())
		return syntax_ok;
	const xwAddressNode& theFirst = itsAddresses.front()[inRow];
	const entry& theEntry = itsEntries[inRow];
	un32 theResult = syntax_ok;
	// The results have a rank: a split mismatch returns at once, a pool collision replaces a name
	// mismatch, and a name mismatch is set just while nothing else was found.
	if (inContext.itsCheckNames && nameMismatch(theFirst, theEntry))
		theResult = syntax_nameMismatch;
	if (itsAddresses.size() < 2)
		return theResult;

	// The reference of the pool check: the first page, or the first later one with a pool here.
	un32 theReferenceBits = theFirst.type & (atPool | atExcluded);
	size_t theReferencePage = 0;
	// The relationship vectors are indexed by page below, so itsScopes has to hold at least as
	// many entries as itsAddresses.
	un32 theReferencePool = inContext.firstPool(0, inRow, theFirst.ip);
	bool theHasRelationship = inContext.itsHasRelationship[0];
	const std::string* theRelationship = &inContext.itsRelationships[0];
	for (size_t u = 1; u < itsAddresses.size(); ++u)
	{
		if (inRow >= itsAddresses[u].size())
			break;
		const xwAddressNode& theRow = itsAddresses[u][inRow];
		if (theFirst.type & atReserved)
		{
			// A reservation on the first page has to exist on the others with the same MAC address
			// and protocol. Name and description count just when their rules are on. The branch
			// below covers the reverse case, a reservation missing from the first page.
			if (!(theRow.type & atReserved) || theRow.leaseMACAddress != theFirst.leaseMACAddress ||
			    (inContext.itsCheckReservationNames && theRow.leaseName != theFirst.leaseName) ||
			    (inContext.itsCheckReservationDescriptions && theRow.leaseDescription != theFirst.leaseDescription) ||
			    theRow.protocol != theFirst.protocol)
				return syntax_splitMismatch;
		}
		else if (theRow.type & atReserved)
			return syntax_splitMismatch;

		// After a collision the pool comparison is skipped, but the loop goes on, because a later
		// page may still show a split mismatch, which outranks it.
		if (inContext.itsCheckPools && theResult != syntax_poolCollision)
		{
			if (theReferenceBits & atPool)
			{
				// An excluded reference cannot lease the address, so one other page that can is no
				// collision. Clearing the bit records that an instance able to lease has been
				// seen: with page 0 excluded and pages 1 and 2 open, page 1 passes and page 2 is
				// then compared.
				if ((theRow.type & atPool) && (theReferenceBits & atExcluded))
				{
					if (!(theRow.type & atExcluded))
						theReferenceBits &= ~static_cast<un32>(atExcluded);
				}
				else if ((theRow.type & atPool) && !(theRow.type & atExcluded))
				{
					// Both instances can lease the address.
					const un32 thePool = inContext.firstPool(u, inRow, theRow.ip);
					const std::string* theReferencePeer =
					    theReferencePool != kNoObjectID ? &itsPools[theReferencePage][theReferencePool].text1 : nullptr;
					bool thePartners = false;
					bool theRelationshipStep = theHasRelationship;
					// Partners are pools that name the same failover peer. An empty peer name
					// means no partner, so it is ruled out before namesMatch, which would accept
					// two empty names.
					if (thePool != kNoObjectID && theReferencePeer && !theReferencePeer->empty())
						thePartners = namesMatch(itsPools[u][thePool].text1, *theReferencePeer);
					// Two ways clear the overlap: the same failover relationship or the same peer
					// name. If the reference has a relationship and this page has one too, the
					// relationship names decide alone. If this page has none, the peer names have
					// to match. If the reference has none, matching peer names are enough.
					if (!theRelationshipStep && !thePartners)
						theResult = syntax_poolCollision;
					else if (theRelationshipStep)
					{
						if (inContext.itsHasRelationship[u])
						{
							if (!namesMatch(inContext.itsRelationships[u], *theRelationship))
								theResult = syntax_poolCollision;
						}
						else if (!thePartners)
							theResult = syntax_poolCollision;
					}
				}
			}
			else
			{
				// The reference has no pool at this address, so this page takes its place, and is
				// itself replaced in the next round if it has none either.
				theReferenceBits = theRow.type & (atPool | atExcluded);
				theReferencePage = u;
				theReferencePool = inContext.firstPool(u, inRow, theRow.ip);
				if (!theHasRelationship)
				{
					theHasRelationship = inContext.itsHasRelationship[u];
					theRelationship = &inContext.itsRelationships[u];
				}
			}
		}
		if (inContext.itsCheckNames && theResult == syntax_ok && nameMismatch(theRow, theEntry))
			theResult = syntax_nameMismatch;
	}
	return theResult;
}

// ---- statistics

void xwDHCPConfigWindow::buildStatisticsTree()
{
	itsStatisticsTree.beginRebuild();
	itsStatisticsTree.clear();
	const size_t thePages = itsScopes.size();
	std::vector<un32> thePool(thePages, 0), theLeased(thePages, 0), theReserved(thePages, 0);
	un32 theTotalPool = 0;
	un32 theTotalLeased = 0;
	un32 theTotalReserved = 0;
	const size_t theRows = itsAddresses.empty() ? 0 : itsAddresses.front().size();
	for (size_t i = 0; i < theRows; ++i)
	{
		un32 theAll = 0;
		bool theInPool = false;
		// An address is counted once for each page and once in the totals, so a total is not the
		// sum of its columns. An address leased on two pages adds 1 to each column and 1 to the
		// total. One reserved on just one page is a reservation in the totals, while the other
		// page may still count it as pool or lease.
		for (size_t p = 0; p < thePages && p < itsAddresses.size(); ++p)
		{
			if (i >= itsAddresses[p].size())
				continue;
			const un32 theType = itsAddresses[p][i].type;
			theAll |= theType;
			if (theType & atReserved)
				++theReserved[p];
			else
			{
				if (theType & atLeased)
					++theLeased[p];
				if ((theType & atPool) && !(theType & atExcluded))
				{
					++thePool[p];
					theInPool = true;
				}
			}
		}
		if (theAll & atReserved)
			++theTotalReserved;
		else
		{
			if (theAll & atLeased)
				++theTotalLeased;
			if (theInPool)
				++theTotalPool;
		}
	}
	// Leases outside a pool or in an exclusion count too, so they can exceed the pool size.
	// Without the test, 10 minus 12 would wrap to a huge unsigned number.
	const auto theAvailable = [](un32 inPool, un32 inLeased) { return inLeased < inPool ? inPool - inLeased : 0; };
	std::vector<un32> theFree(thePages, 0);
	std::vector<std::string> theUse(thePages);
	for (size_t p = 0; p < thePages; ++p)
	{
		theFree[p] = theAvailable(thePool[p], theLeased[p]);
		theUse[p] = percentStr(theLeased[p], thePool[p]);
	}
	addToStatisticsTree("Effective Pool Size", theTotalPool, thePool);
	addToStatisticsTree("Number of Leases", theTotalLeased, theLeased);
	addToStatisticsTree("Number of Reservations", theTotalReserved, theReserved);
	addToStatisticsTree("Available in Pool", theAvailable(theTotalPool, theTotalLeased), theFree);
	addToStatisticsTree("Pool Utilization", percentStr(theTotalLeased, theTotalPool), theUse);
	itsStatisticsTree.endRebuild();
	// The skin reloads after endRebuild, so that it reads the finished tree. The window can run
	// without a skin.
	if (xwDHCPConfigWindowSkinBase* const theSkin = scopeSkin())
	{
		theSkin->reloadTree(&itsStatisticsTree);
		theSkin->refreshGraphics();
	}
}

void xwDHCPConfigWindow::addToStatisticsTree(const std::string& inLabel, un32 inTotal,
                                             const std::vector<un32>& inByServer)
{
	std::vector<std::string> theTexts;
	theTexts.reserve(inByServer.size());
	for (const un32 theValue : inByServer)
		theTexts.push_back(qvStringUtils::un32ToStr(theValue));
	addToStatisticsTree(inLabel, qvStringUtils::un32ToStr(inTotal), theTexts);
}

void xwDHCPConfigWindow::addToStatisticsTree(const std::string& inLabel, const std::string& inTotal,
                                             const std::vector<std::string>& inByServer)
{
	qvAssertAs(inByServer.size() == itsScopes.size(), "inByServer.size() == itsScopes.size()");
	xwTree::node* const theTop = *itsStatisticsTree.addNodes(nullptr, 1);
	// Tabs separate label, server and value. The top row leaves the server column empty, and the
	// child rows below leave the label column empty.
	theTop->setStr(inLabel + "\t\t" + inTotal);
	// With one instance its value equals the total, so a child row would just repeat the top row.
	if (inByServer.size() < 2)
		return;
	auto theChild = itsStatisticsTree.addNodes(theTop, static_cast<unsigned>(inByServer.size()));
	for (size_t p = 0; p < inByServer.size(); ++p, ++theChild)
		(*theChild)->setStr("\t" + getDHCPServerName(p < itsScopes.size() ? itsScopes[p].dhcpServerID : kNoObjectID) +
		                    "\t" + inByServer[p]);
}
