// The process object of qvcmd and the text skin of its application controller: the program's
// options and usage text, the command loop that reads lines from the log-on line, script files,
// the command line and standard input, the command table's lookup and gates, and every command.
// It lives on main's stack; the application controller it makes is its own.
#pragma once

#include <iosfwd>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controllers/qvProgressThread.h"
#include "controllers/xwApplicationSkinBase.h"
#include "controllers/xwCustomFieldUtil.h"
#include "engine/xwIPAMRangeListInterface.h"
#include "util/qvDate.h"
#include "datastruct/qvObjReference.h"
#include "datastruct/qvResRecType.h"
#include "qvTypes.h"
#include "threads/qvProcess.h"
#include "util/qvProperties.h"
#include "util/qvTimer.h"
#include "engine/xwScope.h"
#include "util/qvIPAddress.h"
#include "util/qvIPv6.h"
#include "voskdns/voskDHCPServerSecurity.h"
#include "voskdns/voskDHCPServerType.h"
#include "voskdns/voskZoneTypes.h"
#include "voskdns/vuzNetTypes.h"

class qvController;
class qvMessage;
class xwApplication;
class xwDHCPServer;
class xwDialogBox;
class xwIPAMRange;
class xwManagerWindowSkin;
class qvRecordCollection;
class xwView;
class xwWindow;
class xwZone;
class xwZoneWindow;

class xwApplicationSkin : public xwApplicationSkinBase, public qvProcess
{
public:
	// A command handler: the rest of its line in, success out.
	typedef bool (xwApplicationSkin::*commandHandler)(std::istream& inArguments);

	// One row of the command table (gCommands).
	struct commandEntry
	{
		// The aliases, separated by '|'; the first is the name help lists.
		const char* names;
		un32 commandID;
		bool requiresLogin;
		// Module bits of the access check: 1 DNS, 2 DHCP, 4 IPAM, 8 address spaces and data.
		un32 moduleMask;
		// Null or empty: not listed by help.
		const char* shortDescription;
		// Null or empty: help has no text for the command.
		const char* helpText;
		// Null: the command does nothing and succeeds.
		commandHandler handler;
	};

	// One pending source of command lines.
	struct inputSource
	{
		// Owned; null for a script file until its first line is read.
		std::unique_ptr<std::istream> stream;
		// Empty for a source made from text.
		std::string fileName;
		// Incremented before each line is read.
		un32 lineNumber = 0;
	};

	// The identifiers of the rows the loop itself knows.
	static constexpr un32 kEmptyCommandID = 0;
	static constexpr un32 kRemarkCommandID = 2;
	// The buffer of one input line: a line of more characters than it holds without its NUL is
	// not run.
	static constexpr size_t kLineBufferSize = 10240;
	// Rows of the command table.
	static constexpr size_t kCommandCount = 75;
	// The number that stands before the text of every message line.
	static constexpr un32 kMessageLineNumber = 65535;
	static constexpr const char* kPrompt = "qvcmd> ";
	static constexpr const char* kDeprecationNote =
	    "Please note that the Corvane command line is no longer being maintained\n"
	    "and will be deprecated in a future version of the Corvane Suite.";

	xwApplicationSkin();
	~xwApplicationSkin() override;

	// ---- the process
	bool parseMainArgs(std::vector<argument>& ioArguments) override;
	void print_help() override;
	bool initialize() override;
	void run() override;
	// The file of the central servers' keys recorded at their first connection and checked at
	// every later one: "qvcmd/known_servers" in $XDG_STATE_HOME (an absolute path), else in
	// ~/.local/state; empty when the user has no home directory.
	static std::string knownServersFile();

	// ---- the command loop's services
	// The row of a command word: the empty word gives row 0, a word beginning with '#' the remark
	// row, any other word its lower-cased alias's row; null when there is none.
	const commandEntry* findCommand(const std::string& inWord) const;
	// Runs the application's idle step until no worker thread is registered.
	static void waitOnRunningThreads();
	// Launches a command's worker thread (empty progress text, the application as owner) and waits
	// for it and every other; whether it succeeded.
	static bool startAndWaitForThread(qvProgressThread* inThread, unsigned inFlags);
	// Prints every queued message as a message line; whether there was one.
	bool showMessages();
	// Writes the application's console lines to standard output and clears them.
	void printConsoleToStdout();
	// Whether drastic changes are to be confirmed.
	bool shouldPromptUser() const;
	// Whether input comes from the terminal and quiet mode is off.
	bool shouldDoOutput() const;

	// ---- console input and output of the handlers
	// The next word; double quotes group blanks and are dropped. An open quote throws 1793.
	static std::string getNextWord(std::istream& inStream);
	// Asks on standard output and reads the answer from standard input; hidden input is not echoed
	// on a terminal. False when the input ended before an answer, and for hidden input on a
	// terminal whose echo cannot be switched off (nothing is read then).
	static bool promptUser(const std::string& inPrompt, std::string& outAnswer, bool inHidden);
	// The text in a field of the width (or followed by one blank when it does not fit).
	static void leftAlignString(std::ostream& outStream, const std::string& inText, int inWidth, bool inTruncate);

	// ---- what the framework asks of the application skin
	qvController* createProgressWindow() override;
	xwConsoleWindowSkinBase* createConsoleWindowSkin() override;
	qvControllerSkin* createManagerWindowSkin() override;
	xwZoneWindow* createZoneWindow(qvController* inOwner, bool inFlag) override;
	// ---- the query windows' skins
	qvControllerSkin* createHistoryQueryWindowSkin() override;
	qvControllerSkin* createLogMessageQueryWindowSkin() override;
	void revertToStandardLayout() override {}
	void doSplashScreen() {}
	void openWexholdLoginWindow() {}
	void rememberWindowPosAndState() override {}
	void restoreWindowPosAndState() override {}
	void setMultiuserMode(bool inMultiuser, bool inFlag) {}
	// The command line keeps no local preference file.
	void readLocalPrefs(qvProperties& outPrefs) override {}
	void writeLocalPrefs(const qvProperties& inPrefs) override {}

	// The skin's controller as the application controller.
	static xwApplication* guts(xwApplicationSkin* inSkin);

	// ---- the commands (rows of gCommands)
	bool doCmdHelp(std::istream& inArguments);
	bool doCmdQuit(std::istream& inArguments);
	bool doCmdSleep(std::istream& inArguments);
	bool doCmdEcho(std::istream& inArguments);
	bool doCmdTimer(std::istream& inArguments);
	bool doCmdVersion(std::istream& inArguments);
	bool doCmdIsConnected(std::istream& inArguments);
	bool doCmdPrompt(std::istream& inArguments);
	bool doCmdExecute(std::istream& inArguments);
	bool doCmdLogin(std::istream& inArguments);
	bool doCmdSendMessage(std::istream& inArguments);
	bool doCmdUsers(std::istream& inArguments);
	bool doCmdWho(std::istream& inArguments);
	bool doCmdTest(std::istream& inArguments);
	// ---- DNS servers, zone lists, zone options and whole zones
	bool doCmdServers(std::istream& inArguments);
	bool doCmdAddServer(std::istream& inArguments);
	bool doCmdRemoveServer(std::istream& inArguments);
	bool doCmdEditServerName(std::istream& inArguments);
	bool doCmdServerInfo(std::istream& inArguments);
	bool doCmdReloadZones(std::istream& inArguments);
	bool doCmdZoneOptions(std::istream& inArguments);
	bool doCmdModifyZoneOptions(std::istream& inArguments);
	bool doCmdZones(std::istream& inArguments);
	bool doCmdZoneInfo(std::istream& inArguments);
	bool doCmdAddSlaveZone(std::istream& inArguments);
	bool doCmdDeleteZone(std::istream& inArguments);
	// addZone and import: the row being run tells them apart.
	bool doCmdAddZone(std::istream& inArguments);
	bool doCmdReplaceZone(std::istream& inArguments);
	bool doCmdExport(std::istream& inArguments);
	// Reads a zone file (includes refused, an SOA record required) and makes its names relative
	// to the zone; throws 1538 when it does not open and the parser's error when it does not parse.
	static void readZoneFile(const std::string& inFileName, const std::string& inZoneName,
	                         qvRecordCollection& outRecords);
	// A window on a zone the server does not have yet, with its temporary zones in the cache.
	// One line of the zone listing.
	void zoneToStdOut(xwZone* inZone);
	// The listing lines of the zones: each zone ID once, for its first zone in the list.
	void zoneVectorToStdOut(const std::vector<xwZone*>& inZones, bool inIgnoreSlaves, bool inIgnoreReverse,
	                        bool inIgnoreDisabled);
	// The order of zones -n: the lower-cased zone names in byte order.
	static bool sortZonesByName(const xwZone* inA, const xwZone* inB);
	// The zone-option words by value.
	static const char* const kZoneType[6];
	static const char* const kZoneAllowXfer[4];
	static const char* const kZoneNotify[3];

	// ---- zone names, the current zone, record commands, opening, saving and closing zones
	// The rows whose handler serves two commands.
	static constexpr un32 kEnableCommandID = 29;
	static constexpr un32 kFindRecCommandID = 33;
	// The zone window the last zone command worked on, and that zone's unique name (which may
	// outlive the window, so that "-" opens the zone again).
	xwZoneWindow* getCurrentZoneWindow() const { return itsCurrentZoneWindow; }
	const std::string& getCurrentZoneName() const { return itsCurrentZoneName; }
	xwManagerWindowSkin* getManagerWindowSkin() const { return itsManagerWinSkin; }
	// The open window of the zone a typed name stands for (masters only), or null.
	xwZoneWindow* findZoneWindow(std::string inName);
	// Makes the window the current zone; null leaves none.
	void setCurrentZone(xwZoneWindow* inWindow);
	// The zone a typed name ("-" for the current zone) stands for; with the report flag a miss is
	// reported.
	xwZone* getZone(std::string inName, bool inMastersOnly, bool inReport);
	// The open window of the master zone of that name, opened from the server when needed; null
	// (reported) when none.
	xwZoneWindow* openZone(std::string inName);
	// Whether the zone of that name ("-" for the current zone) is afterwards the current open zone.
	bool openZoneIfNeeded(std::string inName);
	// Asks the manager window's zone list to open a window on the zone; the window, still loading.
	xwZoneWindow* openZoneWindowFromList(xwZone* inZone);
	// Saves the window's changes, with the range of the text for automatic address assignment;
	// whether the zone was saved.
	bool doSaveZone(xwZoneWindow* inWindow, const std::string& inRangeText, const std::string& inComment);
	// The first cached IP range with exactly the addresses of the text; throws 2049 for a text that
	// is no range and 16403 for a range not cached. A copy: a reload may replace the cached ranges
	// while the command goes on.
	xwIPAMRange getIPAMRange(const std::string& inText);
	// The record text of add and edit: one record read from the stream with the zone's name as
	// origin (no $INCLUDE); false when no complete record was read.
	static bool convertStringToRecord(const std::string& inZoneName, std::istream& inStream, std::string& outOwner,
	                                  std::string& outTTL, qvResRecType& outType, std::string& outData,
	                                  std::string& outComment, un32& outAging, bool& outEnabled);
	bool doCmdOpen(std::istream& inArguments);
	bool doCmdClose(std::istream& inArguments);
	bool doCmdCloseAll(std::istream& inArguments);
	bool doCmdSave(std::istream& inArguments);
	bool doCmdRefresh(std::istream& inArguments);
	bool doCmdZoneModified(std::istream& inArguments);
	bool doCmdPrint(std::istream& inArguments);
	bool doCmdAdd(std::istream& inArguments);
	bool doCmdEdit(std::istream& inArguments);
	bool doCmdDelete(std::istream& inArguments);
	bool doCmdDelRec(std::istream& inArguments);
	bool doCmdDisable(std::istream& inArguments);
	bool doCmdVerify(std::istream& inArguments);
	bool doCmdDefaultTTL(std::istream& inArguments);
	// ---- end of the zone commands

	// ---- DHCP scopes: listing, the scope command, its pools, exclusions, leases and reservations
	bool doCmdScopes(std::istream& inArguments);
	bool doCmdScope(std::istream& inArguments);
	bool doCmdAddScope(std::istream& inArguments);
	bool doCmdRemoveScope(std::istream& inArguments);
	bool doCmdReloadScopes(std::istream& inArguments);
	// The scope list of scopes: every cached instance (of one server's when the ID is not
	// 0xFFFFFFFF); with inSplit the instances of one range follow the plain rows as one group row,
	// with inDetails as well each group's instances.
	static void scopeListToStream(std::ostream& outStream, bool inSplit, bool inDetails, un32 inServerID);
	// The instances of the scope that starts at the address: the one on the server named, or every
	// one when the server text is empty; appended, their IDs once each. Throws 2049 for a server
	// that is not known and 16544 when there is no instance.
	static void getScopes(const qvIPAddress& inScopeAddress, const std::string& inServer,
	                      std::vector<xwScope>& outScopes, std::vector<un32>& outInstanceIDs);
	static void getScopes(const qvIPAddress& inScopeAddress, const std::string& inServer,
	                      std::vector<xwScope>& outScopes);
	static void appendIfMissingUn32(un32 inValue, std::vector<un32>& ioValues);
	// The type of the first instance's DHCP server; unknown for none.
	static voskDHCPServerType getDHCPServerType(const std::vector<xwScope>& inScopes);
	// ---- the argument readers of the scope steps, run before anything is looked up or sent; each
	// throws 2049 for an argument error.
	// "reservedip <address> <MAC> [n=] [c=] [t=] [d=] [sc=]": false when the first word is another.
	struct reservationArguments
	{
		qvIPAddress address;
		// Normalised.
		std::string mac;
		std::string name;
		// Upper-cased.
		std::string type;
		std::string description;
		std::string ddnsName;
		std::string comment;
	};
	static bool readReservationArguments(std::istream& inArguments, reservationArguments& outArguments);
	// "<start> <end> [sc=]", with inPeer a failover peer word after the end.
	struct scopeRangeArguments
	{
		qvIPAddress start;
		qvIPAddress end;
		std::string peer;
		std::string comment;
	};
	static void readScopeRangeArguments(std::istream& inArguments, bool inPeer, scopeRangeArguments& outArguments);
	// addScope's "<subnet> [<mask>] <server> [<title>] [c=] [sc=] [<CFx>=]*": the subnet an IPv4 block
	// (prefix length 96 to 128 of its IPv4-mapped form), the title set on the range's title field,
	// every mandatory custom field filled.
	struct addScopeArguments
	{
		qvIPv6 first;
		un16 maskLength = 0;
		std::string server;
		std::string title;
		std::string description;
		std::string comment;
		std::vector<vuzCustomFieldValue> customFields;
		std::vector<xwCustomFieldUtil::fieldEntry> entries;
	};
	static void readAddScopeArguments(std::istream& inArguments, addScopeArguments& outArguments);
	// The steps of scope: the rest of the line in, success out.
	bool doScopeState(std::istream& inArguments, const qvIPAddress& inScopeAddress, bool inEnable);
	bool doShowScope(std::istream& inArguments, const qvIPAddress& inScopeAddress);
	bool doScopeAdd(std::istream& inArguments, const qvIPAddress& inScopeAddress);
	bool doScopeDelete(std::istream& inArguments, const qvIPAddress& inScopeAddress);
	bool doScopeSet(std::istream& inArguments, const qvIPAddress& inScopeAddress);
	// The lists of show: printed, then whether every instance's list was loaded.
	bool doShowPool(const std::vector<xwScope>& inScopes);
	bool doShowExcludeRange(const std::vector<xwScope>& inScopes);
	bool doShowLeases(const std::vector<xwScope>& inScopes);
	bool doShowReservedIp(const std::vector<xwScope>& inScopes);
	bool doScopeDeleteReservedIP(std::istream& inArguments, const std::vector<xwScope>& inScopes);
	// The steps on the one instance of a named server.
	bool doScopeAddExcludeRange(std::istream& inArguments, const qvIPAddress& inScopeAddress,
	                            const xwDHCPServer& inServer);
	bool doScopeAddPool(std::istream& inArguments, const qvIPAddress& inScopeAddress, const xwDHCPServer& inServer);
	bool doScopeDeleteExcludeRange(std::istream& inArguments, const qvIPAddress& inScopeAddress,
	                               const xwDHCPServer& inServer);
	bool doScopeDeletePool(std::istream& inArguments, const qvIPAddress& inScopeAddress,
	                       const xwDHCPServer& inServer);
	// The option and property steps of scope, on the instances given.
	bool doShowScopeOptions(const std::vector<xwScope>& inScopes);
	bool doShowProperties(const std::vector<xwScope>& inScopes);
	bool doShowScopeReservationOptions(std::istream& inArguments, const std::vector<xwScope>& inScopes);
	// inWord: "optionvalue" or "reservedoptionvalue", in any case.
	bool doSetScopeOption(std::istream& inArguments, const std::string& inWord, const std::vector<xwScope>& inScopes);
	bool doDeleteScopeOption(std::istream& inArguments, const std::string& inWord,
	                         const std::vector<xwScope>& inScopes);
	bool doSetScopeProperties(std::istream& inArguments, const std::vector<xwScope>& inScopes);
	// The options dialog of the reservation at the address (or, on a server other than a Microsoft
	// one, of that name) among the instances' reservations, loading; null when no skin made one.
	// Throws 2049 when there is none.
	static xwDialogBox* createResOrHostOptionsDialog(const std::vector<xwScope>& inScopes, const std::string& inText);
	// ---- end of the scope commands

	// ---- DHCP servers: listing, adding, removing, renaming, and their options and properties
	bool doCmdDHCPServers(std::istream& inArguments);
	bool doCmdDHCPServer(std::istream& inArguments);
	bool doCmdAddDHCPServer(std::istream& inArguments);
	bool doCmdRemoveDHCPServer(std::istream& inArguments);
	bool doCmdEditDHCPServerName(std::istream& inArguments);
	// The steps of DHCPServer on the server of the ID: the rest of the line in, success out.
	bool doShowDHCPServer(std::istream& inArguments, un32 inServerID);
	bool doSetDHCPServer(std::istream& inArguments, un32 inServerID);
	bool doDeleteDHCPServer(std::istream& inArguments, un32 inServerID);
	// addDHCPServer's "<server> [<proxy>] type= [address=] [user=] [password=] [<CFx>=]*", read
	// before anything is sent; throws 2049 for an argument error.
	struct dhcpServerArguments
	{
		std::string name;
		std::string proxy;
		qvIPv6 address;
		voskDHCPServerType serverType = voskDHCPServerType_unknown;
		voskDHCPServerSecurity security = static_cast<voskDHCPServerSecurity>(0);
		std::string user;
		std::string password;
		std::vector<vuzCustomFieldValue> customFields;
	};
	static void readAddDHCPServerArguments(std::istream& inArguments, dhcpServerArguments& outArguments);

	// Launches a command's worker thread for the owner and waits for it and every other; whether
	// that thread succeeded.
	static bool startAndWaitForThread(qvProgressThread* inThread, const qvMessage& inTitle, qvController* inOwner,
	                                  unsigned inFlags);
	// ---- queries, address spaces, backup, free addresses and CSV data
	bool doCmdHistory(std::istream& inArguments);
	bool doCmdLogMessages(std::istream& inArguments);
	bool doCmdSpaces(std::istream& inArguments);
	bool doCmdSpace(std::istream& inArguments);
	bool doCmdAddSpace(std::istream& inArguments);
	bool doCmdBackup(std::istream& inArguments);
	bool doCmdCountFreeAddresses(std::istream& inArguments);
	bool doCmdExportData(std::istream& inArguments);
	bool doCmdImportData(std::istream& inArguments);
	// One line of the address-space listing: the name in 50 columns, a blank, the description.
	static void addressSpaceToStdOut(const std::string& inName, const std::string& inDescription);

	// ---- IP ranges, devices and hosts
	static constexpr un32 kAddDeviceCommandID = 4;
	bool doCmdIPRanges(std::istream& inArguments);
	// addIPRange and modifyIPRange: the row being run tells them apart.
	bool doCmdAddModifyIPRange(std::istream& inArguments);
	bool doCmdRemoveIPRange(std::istream& inArguments);
	// One [label:value] filter of ipRanges, its field found later.
	struct rangeFilter
	{
		std::string itsLabel;
		std::string itsValue;
		un32 itsFieldID = kNoObjectID;
	};
	// The arguments of ipRanges: filters, -d and -e in any order; false for anything else or a
	// filter that does not close.
	static bool readIPRangeFilters(std::istream& inArguments, std::vector<rangeFilter>& outFilters, bool& outDetailed,
	                               bool& outFromTo);
	// The items of addIPRange and modifyIPRange after the range: subnet, autoassign (IPv4 only),
	// locked, sc and the range kind's custom fields, set on the range; false (reported) for a bad
	// item or flag, 2049 thrown for an unknown, read-only or illegal custom field or a mandatory one
	// left empty.
	static bool readIPRangeItems(std::istream& inArguments, xwIPAMRange& ioRange, std::string& outComment);
	bool doCmdListHosts(std::istream& inArguments);
	// addDevice and modifyDevice: the row being run tells them apart.
	bool doCmdAddModifyDevice(std::istream& inArguments);
	bool doCmdRemoveDevice(std::istream& inArguments);
	// The address and at least one custom property of the IP address kind; false (reported) otherwise.
	static bool parseDeviceParameters(std::istream& inArguments, qvIPv6& outAddress,
	                                  std::vector<vuzCustomFieldValue>& outValues);
	// The rows of listHosts: a copy of every row received, in the order received. Its receiver
	// outlives the device-list request that calls it.
	class OutputHosts : public xwIPAMRangeListInterface
	{
	public:
		explicit OutputHosts(std::vector<xwIPAMRangeListInterface::entry>* outEntries);
		void addIPAMEntry(const entry& inEntry) override;

	private:
		std::vector<xwIPAMRangeListInterface::entry>* itsEntries;
	};
	// The table listHosts prints: a header, then a line per row that has a host name or a custom
	// value; the custom columns are the IP address kind's fields.
	class hostTable
	{
	public:
		hostTable(bool inDetailed, const qvDate& inToday);
		void printHeader(std::ostream& outStream) const;
		void printRow(std::ostream& outStream, const xwIPAMRangeListInterface::entry& inEntry);
		// "*Never*", "Today at " and the time, or the date and time; then the discovery kind.
		std::string lastSeenText(const xwIPAMRangeListInterface::entry& inEntry) const;

	private:
		bool itsDetailed;
		qvDate itsToday;
		std::vector<vuzCustomField> itsDefinitions;
		// Reused from row to row.
		std::string itsNames;
		std::vector<xwCustomFieldUtil::fieldEntry> itsFields;
	};

	// Read by the tests.
	bool isQuietMode() const { return itsQuietMode; }
	bool isPromptingOff() const { return itsPromptingOff; }
	const std::list<inputSource>& getSources() const { return itsSources; }
	const std::string& getCommandsString() const { return itsCommandsString; }
	const std::string& getServerName() const { return itsServerName; }
	const std::string& getLogonUserName() const { return itsUserName; }
	bool hasPassword() const { return !itsPassword.empty(); }

	// The command-line commands as lines: every ';' outside double quotes ends a command.
	static std::string splitCommands(const std::string& inCommands);
	// The access check of a row's module mask for a user with these module rights.
	static bool passesAccessCheck(un32 inMask, bool inDNS, bool inDHCP, bool inIPAM);

private:
	// One round's line: finds, gates and runs its command; whether it succeeded.
	bool runLine(const std::string& inLine);
	// Reads the next line from the front source or standard input (see run); false, with its
	// message reported, when nothing is to run and the round fails: the file does not open, or
	// the line is longer than the buffer (its rest up to the line end is skipped).
	bool readNextLine(std::string& outLine);
	// The log-on line and the two messages of a log-on without server or user.
	void queueLogonLine();
	// At the end of input or a stop: asks the controllers to close.
	void tryToClose();
	void buildCommandMaps();
	// Appends a script file to the end of the sources.
	void queueScriptFile(const std::string& inFileName);
	// A worker thread whose end the loop waits for: its failure fails the command that started it.
	void watchLoopThread(qvProgressThread* inThread);
	// Whether every watched thread succeeded; forgets them.
	bool loopThreadsSucceeded();
	// Closes the windows given and every window that works with one of the objects, asking each
	// first with the save option; false, with nothing closed, when one refuses.
	bool closeWindowsWorkingWith(const std::vector<qvObjReference>& inObjects, const std::vector<xwWindow*>& inWindows,
	                             unsigned inSaveOption);
	std::vector<std::unique_ptr<qvProgressThread::waiter>> itsLoopWaiters;

	bool itsPromptingOff = false;
	bool itsQuietMode = false;
	std::string itsServerName;
	std::string itsUserName;
	// Never logged and never echoed.
	std::string itsPassword;
	bool itsEndOfInput = false;
	const commandEntry* itsCurrentCommand = nullptr;
	xwManagerWindowSkin* itsManagerWinSkin = nullptr;
	xwZoneWindow* itsCurrentZoneWindow = nullptr;
	std::string itsCurrentZoneName;
	qvProperties itsServerStats;
	std::list<inputSource> itsSources;
	bool itsReadingFile = false;
	std::string itsCommandsString;
	qvTimer itsTimer;
	std::map<un32, const commandEntry*> itsCommands;
	std::map<std::string, un32> itsCommandStrings;
};

// The command table: 75 rows in ascending commandID.
extern const xwApplicationSkin::commandEntry gCommands[xwApplicationSkin::kCommandCount];
