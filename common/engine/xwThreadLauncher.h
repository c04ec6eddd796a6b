// Starts every worker thread of the client: binds it to the controller that waits for it, starts
// it, and from then on the framework owns it. A thread that cannot be started is deleted.
#pragma once

class qvController;
class qvMessage;
class qvProgressThread;

class xwThreadLauncher
{
public:
	// The flag values in use (bits of qvProgressThread).
	enum launchFlags : unsigned
	{
		flags_commandHandler = 0x01 | 0x08,      // 9: threads of the command handlers
		flags_window = 0x01 | 0x02 | 0x08,       // 11: loading and action threads of windows, lists, dialogs
		flags_save = 0x01 | 0x02 | 0x04 | 0x08   // 15: save threads, never stopped by closing their controller
	};

	// Null is returned unchanged. When the set-up or the start throws, the thread is detached and
	// deleted and the exception passes on unchanged; the caller must not use the pointer then.
	static qvProgressThread* launchThread(qvProgressThread* inThread, const qvMessage& inTitle,
	                                      qvController* inController, unsigned inFlags);
};
