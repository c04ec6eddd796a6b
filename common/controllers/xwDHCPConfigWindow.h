// The window of one DHCP scope, address by address: one page (a tree of address rows) per scope
// instance, the instances side by side. Opened for the instances of one IP range (scope mode) or
// for the instances and an IP range inside the scope (subrange mode, only that range's address
// blocks shown). The manager window owns it.
//
// Every shown address has one IPAM entry (itsEntries) and, per page, one row record
// (itsAddresses), both in address order: row k of every page and entry k belong to the same
// address, so an address's entry and row are found by arithmetic on the address.
//
// Device-list and ping replies arrive on the connection thread through addIPAMEntry and
// addPingReply, which only hand each row over to the main thread (xwIPAMRowHandOver). The entries
// belong to the main thread alone: it takes the rows handed over at the end of every thread of the
// window (threadIsDone) and before it reads or changes the entries outside of it, so the end of one
// thread may rebuild the rows while another one still receives. The rows are built from the
// entries once a thread has ended; the node readers answer false or 0 while a blocking thread
// runs. The address blocks and access bits are read by the loading thread into its own members
// and taken over on the main thread when it has ended (setupThreadIsDone).
#pragma once

#include <set>
#include <string>
#include <vector>

#include "controllers/xwIPAMRangeListWindow.h"
#include "controllers/xwTree.h"
#include "controllers/xwTreeQuickFilter.h"
#include "controllers/xwUTCToday.h"
#include "controllers/xwWindow.h"
#include "dhcp/qvLease.h"
#include "engine/xwAddrBlock.h"
#include "engine/xwIPAMRange.h"
#include "engine/xwIPAMRangeAccessBits.h"
#include "engine/xwIPAMRangeListInterface.h"
#include "engine/xwIPAMRowHandOver.h"
#include "engine/xwScope.h"
#include "netrequests/vuzNReqPing.h"
#include "util/qvIPv6.h"
#include "voskdns/qdNetTypes.h"
#include "voskdns/voskDHCPServerType.h"
#include "voskdns/vuzNetTypes.h"

class qvMessage;
class qvProgressThread;
class xwCommandThread;
class xwDHCPConfigWindowSkinBase;
class xwDHCPGetDataThread;

// "N/A" of a whole of 0, "100%" when the part reaches the whole, else the part's whole percent.
std::string percentStr(un32 inPart, un32 inWhole);

class xwDHCPConfigWindow : public xwWindow, public xwIPAMRangeListInterface, public vuzNReqPing::responseDelegate
{
public:
	// What an instance does with an address (xwAddressNode::type).
	enum AddressType : un32
	{
		atActive = 1,
		atPool = 2,
		atReserved = 4,
		atExcluded = 8,
		atLeased = 16
	};

	// The consistency result of an address (xwAddressNode::syntaxResult).
	enum syntaxType : un32
	{
		syntax_ok = 0,
		// The instances disagree on a reservation of the address.
		syntax_splitMismatch = 1,
		// Two instances can both lease the address without being failover partners.
		syntax_poolCollision = 2,
		// The lease or reservation name is not the address's DNS name.
		syntax_nameMismatch = 3
	};
	typedef xwIPAMRangeListWindow::commandMap commandMap;

	// One address of one page: what the page's scope instance holds for it.
	struct xwAddressNode
	{
		qvIPv6 serverAddress;
		qvIPAddress scopeAddress;
		qvIPAddress ip;
		un32 type = 0;
		bool isSecondary = false;
		un32 syntaxResult = 0;
		std::string leaseExpires;
		std::string leaseMACAddress;
		std::string ddnsHostName;
		std::string leaseName;
		std::string protocol;
		std::string leaseDescription;
		std::string failoverPeer;
	};

	// Orders the Last Seen column by the raw time values of the rows' entries.
	class compareLastSeenDatesHandler : public xwTree::columnFormatHandler
	{
	public:
		explicit compareLastSeenDatesHandler(const xwDHCPConfigWindow* inWindow) : itsWindow(inWindow) {}
		int compareNodes(const xwTree* inTree, xwTree::node* inA, xwTree::node* inB, unsigned inCol) const override;

	private:
		const xwDHCPConfigWindow* itsWindow;
	};

	// A page holds at most this many addresses.
	static constexpr un32 kMaxAddresses = 0xFFFE;
	// The place of the Last Seen column among the scope tree's columns.
	static constexpr unsigned kLastSeenColumn = 12;
	static const xwTree::columnInfo kScopeColumns[];
	static const xwTree::columnInfo kStatisticsColumns[];

	explicit xwDHCPConfigWindow(qvControllerSkin* inSkin);
	~xwDHCPConfigWindow() override;

	// The window of the instances over the range, from the installed window factory; null when
	// none is installed, or when it opens nothing (all the instances' servers offline). What the
	// set-up throws reaches the caller, the window closed.
	static xwDHCPConfigWindow* create(const std::vector<xwScope>& inScopes, const xwIPAMRange& inRange);

	// What a window factory does with a new window: it goes under the application's manager
	// window and is set up. False when the set-up closed it (it may be gone then); what the set-up
	// throws passes, the window closed.
	bool setupWindow(const std::vector<xwScope>& inScopes, const xwIPAMRange& inRange);
	// The checks, the pages and the first load; false when it closed the window instead (every
	// server offline). Throws 259 and 4096 refusals after closing the window.
	bool setup(const std::vector<xwScope>& inScopes, const xwIPAMRange& inRange);

	bool isWorkingWith(objectType inType, unsigned inID) const override;
	void threadIsDone(qvProgressThread* inThread) override;

	// ---- receiving: on the connection thread the row is handed over to the main thread; on the
	// main thread it is stored at once, after the rows handed over before it
	void addPingReply(const qvIPv6& inAddress, bool inReplied) override;
	void addIPAMEntry(const entry& inEntry) override;

	// ---- loading
	// Empties the entries and blocks and starts the loading thread.
	virtual void doRefresh();
	// Takes over what the loading thread read (its lists are moved out of it).
	void setupThreadIsDone(xwDHCPGetDataThread* inThread);
	// Resolves the address's ID (creating its address object), or remembers the address while the
	// window has no rows; refusals are shown, never thrown.
	virtual void doJumpTo(const qvIPv6& inAddress);

	// ---- commands (the active page's selection)
	// Sets an entry for every command the window decides; nothing while a blocking thread runs.
	void getEnabledCommands(commandMap& ioCommands);
	// False when the command is not available or has no action here.
	bool doCommand(int inCommand);
	bool getSelectedAddresses(std::vector<qvIPAddress>& outAddresses) const;
	bool getSelectedAddresses(std::vector<qvIPAddress>& outAddresses, std::vector<un32>& outIDs);
	// The IDs of the addresses; missing address objects are created first (their slots stay
	// 0xFFFFFFFF when that failed).
	bool getAddressIDs(const std::vector<qvIPAddress>& inAddresses, std::vector<un32>& outIDs);
	void claimReleaseAddresses(const std::vector<un32>& inIDs, bool inClaim);
	// Launches the thread on the window; with IDs a device list of those addresses follows.
	void startRequestThread(xwCommandThread* inThread, const std::vector<un32>* inIDs, const qvMessage* inMessage);
	void moveToAddressSpace(un32 inAddressSpaceID);

	// ---- deleting and storing scope contents
	void deleteReservations();
	void deleteLeases();
	void deletePools();
	void deleteExclusions();
	// Local bookkeeping, then the trees rebuilt.
	void deleteReservations(const std::vector<vuzReservationInfo>& inReservations);
	void updateReservations(const std::vector<vuzReservationInfo>& inReservations);
	// The page kNoObjectID is the active page.
	void updatePool(const vuzAddressPoolInfo& inPool, bool inDropPeer, un32 inPage);
	void updateExclusion(const vuzExclusionInfo& inExclusion);
	// A page's failover peers; no rebuild.
	void addFailoverPeer(const qdFailoverPeer& inPeer, un32 inPage);
	void deleteFailoverPeer(const std::string& inName, un32 inPage);
	bool getReservations(std::vector<vuzReservationInfo>& outReservations) const;
	bool getExclusions(std::vector<vuzExclusionInfo>& outExclusions) const;
	bool getPools(std::vector<vuzAddressPoolInfo>& outPools, un32 inPage) const;
	bool getPools(std::vector<vuzAddressPoolInfo>& outPools, const std::vector<un32>& inInstanceIDs) const;
	bool getReservationByAddress(const qvIPAddress& inAddress, vuzReservationInfo& outReservation, un32 inPage) const;
	std::pair<std::vector<un32>, std::vector<vuzReservationInfo>>
	getScopesAndReservationsForOptionsEdit(const xwAddressNode& inRow) const;
	void findAllPeersAt(const qvIPAddress& inAddress, const std::string& inPeerName, std::vector<un32>& outIDs) const;
	un32 getPeerID(const std::string& inPeerName, un32 inSkippedPage) const;

	// ---- consistency checks and statistics
	// The result of one row index, or of an address's row.
	un32 checkSyntax(un32 inRow) const;
	un32 checkSyntax(const qvIPAddress& inAddress) const;
	// The result of every row, stored in that row of every page.
	void checkSyntax();
	void buildStatisticsTree();
	void addToStatisticsTree(const std::string& inLabel, un32 inTotal, const std::vector<un32>& inByServer);
	void addToStatisticsTree(const std::string& inLabel, const std::string& inTotal,
	                         const std::vector<std::string>& inByServer);

	// ---- pages
	void setActivePage(un32 inPage) { itsPageIndex = inPage; }
	un32 getActivePage() const { return itsPageIndex; }
	std::string getTabName(un32 inPage) const;
	std::string getDHCPServerName(un32 inServerID) const;
	un32 getScopeIndex(un32 inInstanceID) const;
	un32 getScopeIndexFromServerID(un32 inServerID) const;
	un32 findIndex(un32 inServerID) const;
	void getScopeInstanceIDs(std::vector<un32>& outIDs) const;
	un32 countPools(un32 inPage) const;
	bool hasExclusions() const;
	bool canEditCustomFields() const;
	bool isKeaLoadBalancingServer() const;
	bool fixSelectedAddress() { return false; }
	void openUtilizationWindow() {}
	void editAddress() {}
	void editCustomFields() {}
	void doCmdFindNextFree() {}
	void verify() {}

	// ---- rows
	// The rows of every page, then the nodes of every page, then the statistics page.
	void buildAllTrees();
	// The rows of every page from the entries and the instances' lists.
	void buildAddressNodes();
	un32 getAddressCount() const;
	un32 getAddressIndex(const qvIPv6& inAddress) const;
	entry& getEntry(const qvIPAddress& inAddress);
	const entry& findNodeEntry(const qvIPAddress& inAddress) const;
	// The entry of the node's row on the active page; null when the page index is not valid.
	const entry* findNodeEntry(const xwTree::node* inNode) const;
	un32 getIPAddressID(const qvIPAddress& inAddress) const;
	bool getAddress(const qvIPAddress& inAddress, un32 inPage, xwAddressNode& outNode) const;
	bool contains(const qvIPv6& inAddress) const;
	bool hasData(const entry& inEntry) const;
	bool hasData(const xwTree::node* inNode) const;
	static bool isClaimed(const entry& inEntry) { return inEntry.claimed; }
	bool isClaimed(const xwTree::node* inNode) const;
	pingStateType getPingState(const xwTree::node* inNode) const;
	bool hasDataOrIsClaimed(const qvIPv6& inAddress) const;
	void viewHistory(const qvIPAddress& inAddress, un32 inID);
	// The text of one row of a page, as its node shows it, with "today" given.
	void appendRowText(const xwAddressNode& inRow, const entry& inEntry, const qvDate& inToday,
	                   std::string& ioText) const;
	// The Type column of a row.
	static std::string typeText(const xwAddressNode& inRow, const entry& inEntry);
	static void appendTypeText(const xwAddressNode& inRow, const entry& inEntry, std::string& ioText);

	// ---- state the front ends and tests read
	bool isSubrangeMode() const { return itsSubrange.rangeId != kNoObjectID; }
	const std::vector<xwScope>& getScopes() const { return itsScopes; }
	const std::vector<xwTree>& getTrees() const { return itsTrees; }
	std::vector<xwTree>& getTrees() { return itsTrees; }
	const xwTree& getStatisticsTree() const { return itsStatisticsTree; }
	const std::vector<entry>& getEntries() const
	{
		const_cast<xwDHCPConfigWindow*>(this)->takeReceivedRows();
		return itsEntries;
	}
	const std::vector<std::vector<xwAddressNode>>& getAddresses() const { return itsAddresses; }
	const std::vector<xwAddrBlock>& getAddressBlocks() const { return itsAddressBlocks; }
	const std::vector<std::vector<qdFailoverPeer>>& getFailoverPeers() const { return itsFailoverPeers; }
	const xwIPAMRangeAccessBits& getAccessBits() const { return itsAccessBits; }
	const std::vector<vuzCustomField>& getCustomFieldDefs() const { return itsCustomFieldDefs; }
	un32 getRangeID() const { return itsRangeID; }
	voskDHCPServerType getServerType() const { return itsServerType; }
	bool showsLastSeen() const { return itsShowLastSeen; }
	bool historyAllowed() const { return itsHistoryAllowed; }
	const qvIPv6& getPendingJumpAddress() const { return itsPendingJumpAddress; }

protected:
	// What the checks read once per rebuild: the four rules, each instance's failover
	// relationship and, for a whole rebuild, each page's first pool per row.
	struct checkContext
	{
		checkContext(const xwDHCPConfigWindow& inWindow, bool inWithPoolTable);
		// The index of the page's first pool (list order) holding the row's address; kNoObjectID
		// when none.
		un32 firstPool(size_t inPage, un32 inRow, const qvIPAddress& inAddress) const;

		const xwDHCPConfigWindow& itsWindow;
		bool itsCheckNames = true;
		bool itsCheckPools = true;
		bool itsCheckReservationNames = true;
		bool itsCheckReservationDescriptions = true;
		std::vector<bool> itsHasRelationship;
		std::vector<std::string> itsRelationships;
		std::vector<std::vector<un32>> itsFirstPools;
	};
	un32 checkRow(un32 inRow, const checkContext& inContext) const;
	// Stores the rows handed over by the connection thread, in their order of arrival.
	void takeReceivedRows();
	// The main thread's steps of a received row: the entry stored in address order (replacing
	// the one at its address); a ping reply's state stored in its address's entry.
	void storeEntry(entry&& inEntry);
	void storePingReply(const qvIPv6& inAddress, bool inReplied);
	static bool nameMismatch(const xwAddressNode& inRow, const entry& inEntry);
	// Peer, relationship and expiry texts compare without regard to ASCII case.
	static bool namesMatch(const std::string& inA, const std::string& inB);
	// The selected nodes of the active page in row order.
	void getSelectedRows(xwTree::nodeVector& outNodes) const;
	void doCopy();
	void doSelectAll();
	void doPing();
	// The page of a page argument (kNoObjectID: the active page).
	un32 pageOf(un32 inPage) const { return inPage == kNoObjectID ? itsPageIndex : inPage; }
	// The reload asked by a thread that found its object gone, once no other blocking thread runs.
	void refreshIfPending(const qvProgressThread* inEnding);
	// What the end of one of the window's threads changes, before a waiting reload and jump run;
	// false when the window closes.
	bool finishThread(qvProgressThread* inThread);
	// The bookkeeping of a deletion thread that succeeded; false for other threads.
	bool deletionIsDone(const qvProgressThread* inThread);

	xwDHCPConfigWindowSkinBase* scopeSkin() const;
	bool pageIsValid() const { return itsPageIndex < itsTrees.size(); }
	// The part of setup that may throw; false when every server is offline.
	bool checkAndMakePages();
	void askToOpenAsRange();
	// The blocks without the first instance's network and broadcast address.
	void trimAddressBlocks();
	// One entry per shown address, the received device rows at their addresses.
	void makeDenseEntries();
	// The first and last shown address of the first instance, as numbers.
	un32 firstShown() const { return itsScopes.front().fromAddress.asNumber() + 1; }
	un32 lastShown() const { return itsScopes.front().toAddress.asNumber() - 1; }
	// The row index of an address given as a number; kNoObjectID when it is not shown.
	un32 indexOf(un32 inAddress) const;
	void setUpColumns();
	void fillNode(un32 inRow, const xwAddressNode& inAddress, const entry& inEntry, const qvDate& inToday,
	              xwTree::node* inNode);

	un32 itsRangeID = kNoObjectID;
	voskDHCPServerType itsServerType = voskDHCPServerType_unknown;
	un32 itsServerSubType = 0;
	std::vector<xwTree> itsTrees;
	un32 itsPageIndex = 0;
	xwTree itsStatisticsTree;
	std::vector<entry> itsEntries;
	std::vector<std::vector<xwAddressNode>> itsAddresses;
	xwIPAMRange itsSubrange;
	std::vector<xwAddrBlock> itsAddressBlocks;
	std::vector<vuzCustomField> itsCustomFieldDefs;
	bool itsShowLastSeen = false;
	bool itsHistoryAllowed = false;
	xwIPAMRangeAccessBits itsAccessBits;
	std::vector<std::vector<vuzReservationInfo>> itsReservations;
	std::vector<std::vector<vuzExclusionInfo>> itsExclusions;
	std::vector<std::vector<vuzAddressPoolInfo>> itsPools;
	std::vector<xwScope> itsScopes;
	std::vector<std::vector<qvLease>> itsLeases;
	std::vector<std::vector<qdFailoverPeer>> itsFailoverPeers;
	xwTreeQuickFilter itsQuickFilter;
	compareLastSeenDatesHandler itsLastSeenHandler;
	bool itsDeleteSucceeded = true;
	std::set<const qvProgressThread*> itsQuietThreads;
	qvIPv6 itsPendingJumpAddress;
	// The thread whose end is being handled (still counted among the window's threads).
	const qvProgressThread* itsEndingThread = nullptr;
	// A thread found its object gone (16544): the window reloads once its other threads have ended.
	bool itsRefreshPending = false;
	// The move into another address space; the rows reload once it has ended.
	const qvProgressThread* itsMoveThread = nullptr;
	// Today by the UTC calendar, the basis of the Last Seen texts.
	xwUTCToday itsToday;
	// The text of the row being built, kept for its room.
	std::string itsRowText;
	// The Last Seen seconds of the entries in row order, taken with the nodes: the sort reads
	// them without touching the entries.
	std::vector<un32> itsLastSeenSeconds;
	// The rows the connection thread hands over.
	xwIPAMRowHandOver itsReceivedRows;
};
