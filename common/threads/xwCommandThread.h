// The general worker thread: runs a queue of requests in order on the user's connection,
// optionally followed by a reload of the session and of the configuration cache. Dialogs, windows
// and command handlers fill it on the main thread before it is launched.
#pragma once

#include <string>
#include <vector>

#include "threads/xwRequestThread.h"

class xwCommandThread : public xwRequestThread
{
public:
	struct reqEntry
	{
		qvNetRequest* itsRequest = nullptr;
		// A failure of this entry lets the later entries run (the thread still fails).
		bool itsContinueOnError = false;
		// Deleted with the thread; otherwise the caller's, and it must outlive the thread.
		bool itsOwned = false;
	};

	// A non-null request becomes the first entry (stopping the queue when it fails). The text and
	// the number are a tag that the thread's owner may read when the thread has ended.
	explicit xwCommandThread(qvNetRequest* inRequest = nullptr, bool inOwned = true, bool inReload = false,
	                         const std::string& inText = std::string(), un32 inNumber = 0);
	~xwCommandThread() override;

	void addRequest(qvNetRequest* inRequest, bool inContinueOnError, bool inOwned);
	const std::vector<reqEntry>& getEntries() const { return itsEntries; }
	bool getReload() const { return itsReload; }
	const std::string& getTag() const { return itsText; }
	un32 getTagNumber() const { return itsNumber; }

	void run() override;

protected:
	// The queue and the reload; true when no entry failed.
	bool runQueue();

	std::vector<reqEntry> itsEntries;
	bool itsReload;
	std::string itsText;
	un32 itsNumber;
};
