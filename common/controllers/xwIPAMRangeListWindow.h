// The window of one IP address range, or of the result of an address query: one row per address,
// kept in address order, with the address's data in columns; the commands on the selected
// addresses; loading through worker threads. The manager window owns it.
//
// Device-list and ping replies arrive on the connection thread through addIPAMEntry and
// addPingReply, which only hand each row over to the main thread (xwIPAMRowHandOver). The entries
// and rows belong to the main thread alone: it takes the rows handed over before it reads or
// changes them (insertPendingRows, which every reader of the rows calls first, and the writers), so
// the end of one thread of the window may count and show the rows while another one still
// receives.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "controllers/xwTree.h"
#include "controllers/xwTreeQuickFilter.h"
#include "controllers/xwUTCToday.h"
#include "controllers/xwWindow.h"
#include "engine/xwAddrBlock.h"
#include "engine/xwIPAMRange.h"
#include "engine/xwIPAMRangeAccessBits.h"
#include "engine/xwIPAMRangeListInterface.h"
#include "engine/xwIPAMRowHandOver.h"
#include "netrequests/vuzNReqPing.h"
#include "util/qvDate.h"
#include "util/qvIPv6.h"

class qvProgressThread;
class xwCommandThread;
class xwIPAMRangeListWindowSkinBase;

class xwIPAMRangeListWindow : public xwWindow, public xwIPAMRangeListInterface, public vuzNReqPing::responseDelegate
{
public:
	// The commands of an address list, shared with the DHCP scope window.
	enum commandType : int
	{
		command_none = 0,
		command_addDevice = 1,
		command_edit = 2,
		command_delete = 3,
		command_assignAddress = 4,
		command_claim = 5,
		command_release = 6,
		command_history = 7,
		command_refresh = 8,
		command_copy = 9,
		command_pasteCustomFields = 10,
		command_selectAll = 11,
		command_editCustomFields = 12,
		command_ping = 13,
		command_findNextFree = 14,
		command_utilization = 15,
		command_newDevice = 16,
		command_showDevice = 17,
		command_editDevice = 18
	};
	typedef std::map<int, bool> commandMap;

	// The entries of the window by address (memcmp order of the 16 bytes).
	class entryStorage
	{
	public:
		// Stores a copy under its address (replacing all fields of one there); the stored entry.
		entry& addIPAMEntry(const entry& inEntry);
		// The same with the entry's contents moved in.
		entry& addIPAMEntry(entry&& inEntry);
		entry* find(const qvIPv6& inAddress);
		const entry* find(const qvIPv6& inAddress) const;
		// With inCreate, a default entry for the address when none is stored.
		entry* find(const qvIPv6& inAddress, bool inCreate);
		void erase(const qvIPv6& inAddress) { itsEntries.erase(inAddress); }
		void clear() { itsEntries.clear(); }
		size_t size() const { return itsEntries.size(); }

	private:
		template <class E>
		entry& store(E&& inEntry);

		std::map<qvIPv6, entry> itsEntries;
	};

	// Hides the rows whose address is not in use.
	class filterEmptyAddresses : public xwTree::filter
	{
	public:
		bool matches(xwTree::node* inNode) override;
		xwIPAMRangeListWindow* itsWin = nullptr;
	};

	// Orders the Last Seen column by the raw time values of the rows' entries.
	class compareLastSeenDatesHandler : public xwTree::columnFormatHandler
	{
	public:
		explicit compareLastSeenDatesHandler(const xwIPAMRangeListWindow* inWindow) : itsWindow(inWindow) {}
		int compareNodes(const xwTree* inTree, xwTree::node* inA, xwTree::node* inB, unsigned inCol) const override;

	private:
		const xwIPAMRangeListWindow* itsWindow;
	};

	// The place of the Last Seen column, right behind the fixed columns.
	static constexpr unsigned kIPAMRangeListLastSeenColumnPlace = 11;
	// Ranges of at most this many addresses show a row for every address.
	static constexpr un32 kMaxAddressesWithFreeRows = 4095;
	static const xwTree::columnInfo kColumns[];

	// The window is empty until it is set up (setup with a range or a query).
	xwIPAMRangeListWindow(qvControllerSkin* inSkin, const xwIPAMRange& inRange);
	~xwIPAMRangeListWindow() override;

	// The window of the range, from the installed window factory; null when none is installed or
	// it opens nothing. A window the factory makes has been set up (setupWindow).
	static xwIPAMRangeListWindow* create(const xwIPAMRange& inRange);
	// A query window of the front end's range-window kind: set up for the query and loading; null
	// when the front end makes no range windows. The user must be an IPAM admin.
	static xwIPAMRangeListWindow* create(const query& inQuery);

	// What a window factory does with a new range window: it goes under the application's manager
	// window, is set up for the range and starts loading.
	void setupWindow(const xwIPAMRange& inRange);
	// The range set-up, then the first load.
	void setup(const xwIPAMRange& inRange);
	// The query set-up and its one device list.
	void setup(const query& inQuery);

	// True for the range this window shows (object type 6 and its ID); never for a query.
	bool isWorkingWith(objectType inType, unsigned inID) const override;
	void threadIsDone(qvProgressThread* inThread) override;

	// ---- receiving: on the connection thread the row is handed over to the main thread; on the
	// main thread it is stored at once, after the rows handed over before it
	void addIPAMEntry(const entry& inEntry) override;
	void addPingReply(const qvIPv6& inAddress, bool inReplied) override;
	// Records the ID of an address (main thread).
	void addIPAMEntry(un32 inID, const qvIPv6& inAddress);

	// ---- loading and set-up
	// Reloads the range: its blocks and rights, then its devices. Nothing in query mode.
	void doRefresh();
	// Launches the thread on the window; with IDs a device list of those addresses is appended, so
	// that their rows are refreshed afterwards.
	void startRequestThread(xwCommandThread* inThread, const std::vector<un32>* inIDs, const std::string* inMessage);
	void setRangeInfo(bool inLocked, bool inShowLastSeen, const std::vector<xwAddrBlock>& inBlocks,
	                  const xwIPAMRangeAccessBits& inAccessBits, bool inIsCloud);
	void doCommonSetup();
	void toggleShowEmptyAddresses(bool inShow);

	// ---- commands
	// Sets an entry for every command the window decides; others are left as they were.
	void getEnabledCommands(commandMap& ioCommands);
	bool doCommand(int inCommand);
	// Selects the address's row, possibly once the rows have arrived; refusals are shown.
	virtual void doJumpTo(const qvIPv6& inAddress);
	// Throws the refusal (2049) of a jump to the address, if any.
	void checkJumpAllowed(const qvIPv6& inAddress) const;
	// Throws the refusal (2049) of a jump to an address that a window of the range does not show.
	[[noreturn]] static void throwNotShown(un32 inRangeID, const qvIPv6& inAddress);
	void moveToAddressSpace(un32 inAddressSpaceID);
	void claimReleaseAddresses(const std::vector<un32>& inIDs, bool inClaim);
	void viewHistory(const qvIPv6& inAddress, un32 inID);
	// The IDs of the addresses in their order; address objects missing at the central server are
	// created first (slots stay 0xFFFFFFFF when that failed).
	bool getAddressIDs(const std::vector<qvIPv6>& inAddresses, std::vector<un32>& outIDs);
	bool getSelectedAddresses(std::vector<qvIPv6>& outAddresses) const;
	bool getSelectedAddresses(std::vector<qvIPv6>& outAddresses, std::vector<un32>& outIDs);
	void editAddress() {}
	void editCustomFields() {}
	void doCmdFindNextFree() {}
	void openUtilizationWindow() {}

	// ---- rows
	void entryToNode(const entry& inEntry, xwTree::node* inNode);
	// The row text of the entry, as entryToNode sets it, with "today" given.
	std::string entryText(const entry& inEntry, const qvDate& inToday) const;
	// The same text appended to ioText.
	void appendEntryText(const entry& inEntry, const qvDate& inToday, std::string& ioText) const;
	xwTree::nodeVector::const_iterator lower_bound(const qvIPv6& inAddress) const;
	xwTree::nodeVector::const_iterator find(const qvIPv6& inAddress) const;
	entry* findNodeEntry(const xwTree::node* inNode) const;
	static bool isClaimed(const entry* inEntry) { return inEntry && inEntry->claimed; }
	static bool isInUse(const entry* inEntry) { return inEntry && inEntry->inUse; }
	static bool hasData(const entry* inEntry) { return inEntry && !inEntry->empty(); }
	bool isClaimed(const xwTree::node* inNode) const { return isClaimed(findNodeEntry(inNode)); }
	bool isInUse(const xwTree::node* inNode) const { return isInUse(findNodeEntry(inNode)); }
	bool hasData(const xwTree::node* inNode) const { return hasData(findNodeEntry(inNode)); }
	bool hasDataOrIsClaimed(const qvIPv6& inAddress) const;
	// Whether the window shows every address of its range (a small range that is no container), as
	// decided when its columns were set up.
	bool showsEveryAddress() const { return itsShowsEveryAddress; }
	bool showInTree(const entry& inEntry) const;
	bool contains(const qvIPv6& inAddress) const;
	bool isContainer() const;
	bool isScope() const;
	std::string getDefaultAddressPrefix() const;
	// Empties the data of the addresses' rows, or removes the rows where only used ones show.
	void clearDeletedAddresses(const std::vector<qvIPv6>& inAddresses);
	// False while not counted or a thread runs.
	bool getStatusString(std::string& outText) const;

	static un32 calcAddressCount(const std::vector<xwAddrBlock>& inBlocks);
	static int getIcon(bool inFirst, bool inSecond) { return inSecond ? 2 : inFirst ? 1 : 0; }
	static int getOverlayIcon(const xwTree::node* inNode, pingStateType inState);
	static bool isBlankStr(const std::string& inText);
	// The Last Seen text of a seen entry ("Today at 14:05:09 ARP"), today being given.
	static std::string lastSeenText(const entry& inEntry, const qvDate& inToday);
	// The colour of the Last Seen column: 2 never seen, 3 seen before the last check, else 4.
	static xwTree::textColor lastSeenColor(const entry& inEntry);
	// The order of two entries by Last Seen, compared unsigned: a difference of the two values
	// would turn over beyond 2^31 seconds. Without both entries they are level (0).
	static int compareLastSeen(const entry* inA, const entry* inB);
	// The PTR Status text: "" for 0, "OK" for 1, "Verify" for 2, else "Unknown".
	static const char* ptrStatusText(int32 inStatus);
	// The DNS Name column: the entry's DNS names joined with ",".
	static void appendDNSNames(std::string& ioText, const entry& inEntry);
	// "Ping", "ARP", "Lease" or "Custom"; empty for other kinds.
	static std::string discoveryKindText(int32 inKind);
	// The delete command's name for the two edit flags.
	static std::string deleteCommandName(bool inEditAddressData, bool inEditDNSData);

	// ---- state the front ends and tests read
	xwTree& getTree()
	{
		insertPendingRows();
		return itsTree;
	}
	const xwTree& getTree() const
	{
		completeRows();
		return itsTree;
	}
	const entryStorage& getEntries() const
	{
		completeRows();
		return itsEntryStorage;
	}
	const xwIPAMRange& getRange() const { return itsRange; }
	bool isQueryMode() const { return itsQueryMode; }
	un32 getRangeID() const { return itsRangeID; }
	un32 getUsedAddresses() const { return itsUsedAddresses; }
	un32 getTotalAddresses() const { return itsTotalAddresses; }
	const std::vector<xwAddrBlock>& getAddressBlocks() const { return itsAddressBlocks; }
	const xwIPAMRangeAccessBits& getAccessBits() const { return itsAccessBits; }
	bool showsLastSeen() const { return itsShowLastSeen; }
	const std::vector<vuzCustomField>& getCustomFieldDefs() const { return itsCustomFieldDefs; }
	const qvIPv6& getPendingJumpAddress() const { return itsPendingJumpAddress; }

protected:
	xwIPAMRangeListWindowSkinBase* rangeSkin() const;
	void reloadTreeInSkin();
	// Points the cursor at the end of the rows.
	void resetCursor();
	// Takes the rows handed over so far, then inserts the rows of the entries that arrived out of
	// address order, all in one pass over the rows; every reader of the rows calls it first.
	void insertPendingRows();
	// Stores and shows the rows handed over by the connection thread, in their order of arrival;
	// nothing while rows are being stored already (the storing steps read the rows themselves).
	void takeReceivedRows();
	// The main thread's steps of a received row: the row of the entry just stored inserted,
	// refreshed or removed; a ping reply's state stored and its row rebuilt.
	void showStoredEntry(entry& inStored);
	void storePingReply(const qvIPv6& inAddress, bool inReplied);
	// insertPendingRows for the const readers: the rows they see are the window's whole rows.
	void completeRows() const { const_cast<xwIPAMRangeListWindow*>(this)->insertPendingRows(); }
	// lower_bound over the rows as they are, without the pending ones.
	xwTree::nodeVector::const_iterator rowLowerBound(const qvIPv6& inAddress) const;
	bool canEdit() const { return itsAccessBits.editAddressData || itsAccessBits.editDNSData; }
	// The row of the stored entry.
	void buildRow(entry& inStored, xwTree::node* inNode);
	void fillRow(const entry& inEntry, entry* inStored, xwTree::node* inNode);
	// Today by the UTC calendar, read from the clock once a day.
	const qvDate& today() { return itsToday.get(); }
	un32 countUsedRows() const;
	void deleteSelectedAddresses();
	void doCopy();
	void doPing();
	void doSelectAll();
	bool askLargeRange(const xwIPAMRange& inRange, const std::vector<xwAddrBlock>& inBlocks);
	void loadDevicesOfRange();
	// What the end of one of the window's threads changes, before a waiting jump runs; false when
	// the window closes.
	bool finishThread(qvProgressThread* inThread);
	// Reads the addresses of the IDs again (a device list of them on a thread of its own).
	void reloadAddresses(const std::vector<un32>& inIDs);

	xwIPAMRange itsRange;
	bool itsQueryMode = false;
	bool itsIsIPv4 = true;
	std::vector<vuzCustomField> itsCustomFieldDefs;
	entryStorage itsEntryStorage;
	xwTree itsTree;
	// The row the next entry in address order lands on: an index into the rows, or kNoRow.
	size_t itsNextNode = 0;
	// Stored entries that arrived before the last row and wait for their rows (insertPendingRows),
	// in their order of arrival; an entry may be here more than once. Filled and emptied under the
	// rules of the rows.
	std::vector<entry*> itsPendingRows;
	// The text of the row being built, kept for its room.
	std::string itsRowText;
	xwTreeQuickFilter itsQuickFilter;
	filterEmptyAddresses itsEmptyAddressFilter;
	// The answer of a delete thread, taken from it on the main thread when it has ended.
	bool itsDeleteSucceeded = true;
	xwIPAMRangeAccessBits itsAccessBits;
	bool itsHistoryAllowed = false;
	bool itsShowLastSeen = false;
	bool itsIsCloudRange = false;
	compareLastSeenDatesHandler itsLastSeenHandler;
	un32 itsRangeID = kNoObjectID;
	std::vector<xwAddrBlock> itsAddressBlocks;
	bool itsLargeRangeSettled = false;
	un32 itsUsedAddresses = kNoObjectID;
	un32 itsTotalAddresses = 0;
	qvIPv6 itsPendingJumpAddress;
	// Set with the columns on the main thread.
	bool itsShowsEveryAddress = false;
	xwUTCToday itsToday;
	query itsQuery;
	// The thread whose end is being handled (it may still be counted among the window's threads).
	const qvProgressThread* itsEndingThread = nullptr;
	// The move into an address space that is under way; the rows are reloaded when it has ended.
	const qvProgressThread* itsMoveThread = nullptr;
	// The rows the connection thread hands over; set while the main thread stores rows.
	xwIPAMRowHandOver itsReceivedRows;
	bool itsStoringRows = false;

	static constexpr size_t kNoRow = static_cast<size_t>(-1);
};
