// The package work of the updater daemon: reception and signature check of update packages,
// their installation, the map of known packages with its file between runs, and the appliance's
// configuration backup and restore. The server object of the daemon is one of these.
//
// Locks: itsUpdateMutex for the whole of one reception or installation (one package operation at
// a time in the whole daemon), itsUpdateInfoMutex inside each access to the map (always taken
// after itsUpdateMutex, never the other way round), itsBackupMutex for a backup or restore (never
// together with the other two).
//
// Files in the temporary directory ($TMPDIR or /tmp), which other users can write too: every file
// the daemon creates there is created anew (never opened when it exists, never through a
// symbolic link), with mode 0600; the package map file is read only when it is a regular file of
// the daemon's user that nobody else can write; packages are unpacked and their installer run in a
// fresh directory of mode 0700, from a copy whose signature is checked while it is made. A
// package's name is one plain file name (letters, digits and "._+-", not beginning with '.'),
// refused at reception otherwise; the directory its installer is taken from is a direct child of
// that fresh directory, never a link. The daemon deletes only what it made: stored packages (a
// regular file of its own user with one link, directly in the temporary directory; never a local
// package, which someone else put there) and its fresh directories (<temp>/qvinstallXXXXXX, of its
// own user; at its start also those that no record names). A local package is taken only when it
// is a regular file of the daemon's user with one link and the declared size, and only the
// declared size is read of it.
//
// The daemon's user: root, as the daemon refuses to run as any other; the classes compare with the
// process's effective user, so that their own tests can run them as the tests' user.
//
// The package map file lies in the temporary directory between runs of the daemon: written when
// the daemon ends, read and deleted when it starts (deleted only when it is a regular file of the
// daemon's user with one link; anything else at the name stays, with a line in the log). While the
// daemon runs, the map is also kept in a file of the same name and form in the daemon's own data
// directory (keepMapIn), rewritten once at the end of each reception or installation that changed
// a record and once more before an installer script runs, so that a daemon that ends without its
// destructor (killed, a crash, a power loss) finds its packages again; the daemon that ends
// normally removes it. Both files are written whole into a new file beside them, which then takes
// the name (so a link or anything else planted at the name is replaced, never followed); a file
// that cannot be written is logged, and when it is the write before an installer script, the
// script does not run (the package stays verified). A package under way is written as failed
// (state 0): a reception, and an installation too, whose script may have run in part.
//
// The map holds no record of a failed package (state 0) that has no stored file and no unpacked
// directory: its state reads 0 all the same. At most kMaxRecords records are kept besides the
// packages under way (states 1 and 3, which are never evicted); one beyond them evicts, with its
// files, the oldest failed record, else the oldest installed one, else the oldest verified one.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "common/voskAdvancedValue.h"
#include "common/yqPackageInfo.h"
#include "messages/qvErrorMessage.h"
#include "netobjects/qvNetReader.h"
#include "threads/qvMemMutex.h"

class qvEvent;

class yqUploadCheck;

class yqPackageManager
{
public:
	// The largest package accepted: 75 MiB.
	static constexpr un32 kMaxPackageSize = 78643200;
	// The time limit of tar, gunzip and an installer script, each.
	static constexpr un32 kInstallTimeout = 600000;
	// The time limit of the backup and restore scripts.
	static constexpr un32 kBackupTimeout = 120000;
	static constexpr const char* kUpdateInfoFileName = "qvUpdateInfo.xml";
	// The most records the package map keeps besides packages under way.
	static constexpr size_t kMaxRecords = 256;

	// Loads the package map from its file and deletes the file; nothing it meets there fails.
	yqPackageManager();
	yqPackageManager(const yqPackageManager&) = delete;
	yqPackageManager& operator=(const yqPackageManager&) = delete;
	// Writes the package map to its file; a failure is dropped.
	virtual ~yqPackageManager();

	// ---- Reception ----
	// Reads an upload (update type, file name, installer arguments, signature, size, the bytes),
	// stores the package in the temporary directory and checks its signature. On success outError
	// has code 0 and outSignature the signature; otherwise outError says why.
	// A check that saw the request arrive gives the verdict when it has hashed exactly the bytes
	// that are stored; otherwise they are hashed while they are written. A check that stored the
	// bytes itself (the request then holds the header only) has its file named as the stored file
	// once they are complete and verified.
	void recieveUpload(qvNetReader& inReader, std::string& outSignature, qvErrorMessage& outError,
	                   yqUploadCheck* inCheck = nullptr);
	// The refusal of an upload whose signature text can verify no package (772), which comes before
	// anything is recorded: by the file name of the header that inHeader reads.
	static qvErrorMessage unusableSignature(qvNetReader& inHeader);

	// ---- Installation ----
	// Installs the verified package of that signature. The lookup, state, name and directory
	// failures come back in outError; a failing command throws 262 after setting the state to 0.
	// A copy of the package, or the kept map before the installer script, that cannot be written
	// (1541) leaves it verified (2) and the script not run.
	void executeUpdate(const std::string& inSignature, qvErrorMessage& outError);

	// ---- The package map ----
	// Stores the record; it replaces the first record of the same file name (whose files go when
	// its signature was another). A record without a signature is not stored.
	void setUploadPackageInfo(qvUploadPackageInfo inInfo);
	// A copy of the record of the signature; false (and state 0 in the output) when there is none.
	bool getUploadPackageInfo(const std::string& inSignature, qvUploadPackageInfo& outInfo);
	void setUpdateStatus(const std::string& inSignature, qvUpdaterStatus inStatus);
	// The map file: written when the daemon ends (false when it could not be, which is logged),
	// read and deleted when it starts.
	bool persistUpdateInfoMap();
	void getPersistedUpdateInfoMap();
	void deletePersistedUpdateInfoMap();
	static std::string getUpdateInfoFilePath();
	// From now on the map is written to the map file of this directory after the changes of a record.
	// A map that a daemon left there (one that did not end normally) replaces the map read at start;
	// then the file is written at once. Called while the daemon starts, before other threads run.
	void keepMapIn(const std::string& inDirectory);
	// Removes the private directories (<temp>/qvinstallXXXXXX) that no record names: those of an
	// installation that did not end (the daemon killed while it copied or unpacked), which nothing
	// would remove later. Only what removing an unpacked directory takes: a directory of the
	// daemon's user, no link of that name; anything else stays. Called while the daemon starts,
	// once the map is read (after keepMapIn), before other threads run.
	void removeLeftInstallDirectories();
	// A copy of the whole map, in map order.
	qvUploadPackageInfoMap getUpdateInfoMap();

	// ---- Configuration backup and restore ----
	void getServerBackup(bool inFull, voskAdvancedValue& outValue);
	void restoreServerBackup(const std::vector<voskAdvancedValue>& inValues);
	// The first line of /opt/.qv_data, else /mnt/sda1.
	static std::string getBackupStorageBase();

	// The temporary directory as an absolute path.
	static std::string getTempDirectory();

	// The package manager of the running daemon (its server object), or null.
	static yqPackageManager* getCurrent() { return sCurrent.load(); }

protected:
	// Steps of an installation after its state became 3.
	void installPackage(qvUploadPackageInfo& ioInfo, qvErrorMessage& outError);
	// Removes a package's files: the stored file, when it is one the daemon made (a regular file
	// of its user with one link, directly in the temporary directory), and the private directory
	// of the unpacked directory, when the path is of the daemon's own form
	// (<temp>/qvinstallXXXXXX[/<stem>]) and the directory is of its user. Anything else stays.
	static void removePackageFile(const std::string& inPath);
	// True when it removed the directory.
	static bool removeUnpackedDirectory(const std::string& inPath);
	// Under itsUpdateInfoMutex: a record changed. The map drops and evicts what it does not keep,
	// and the kept map file is written again, or, while a write is held, once the hold ends.
	void mapChanged();
	// Under itsUpdateInfoMutex: the records that the map does not keep are dropped and evicted.
	void pruneMap();
	// Writes the kept map file now when a held write is due; false when it was due and could not
	// be written (which is logged).
	bool writeHeldMap();
	// Under itsUpdateInfoMutex: writes the kept map file (removes it for an empty map); false when
	// it could not be written (which is logged). Only the write before an installer script stops
	// what follows; the others come after what they record and cannot undo it.
	bool writeKeptMap();
	// Holds the writes of the kept map file while it lives (one reception or installation): the
	// changes are written once, when the last hold ends.
	class heldMapWrite
	{
	public:
		explicit heldMapWrite(yqPackageManager& inManager);
		heldMapWrite(const heldMapWrite&) = delete;
		heldMapWrite& operator=(const heldMapWrite&) = delete;
		~heldMapWrite();

	private:
		yqPackageManager& itsManager;
	};
	// The event that ends the wait for a command: the daemon's stop.
	static qvEvent* getStopEvent();

	qvMemMutex itsUpdateMutex;
	qvMemMutex itsBackupMutex;
	qvMemMutex itsUpdateInfoMutex;
	qvUploadPackageInfoMap itsUpdateInfoMap;
	// The map file kept while the daemon runs; empty when none is kept.
	std::string itsKeptMapFile;
	// Under itsUpdateInfoMutex: the writes held (heldMapWrite), whether a change waits for the
	// write, and the count that orders the records stored.
	un32 itsHeldWrites = 0;
	bool itsWriteDue = false;
	un64 itsStoredCount = 0;

private:
	static std::atomic<yqPackageManager*> sCurrent;
};
