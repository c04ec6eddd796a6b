// An object that follows every thread of the application; it registers with the application for
// its lifetime, so it can only exist while gApp does.
#pragma once

class qvProgressThread;

class xwThreadProgressDelegate
{
public:
	xwThreadProgressDelegate();
	virtual ~xwThreadProgressDelegate();
	xwThreadProgressDelegate(const xwThreadProgressDelegate&) = delete;
	xwThreadProgressDelegate& operator=(const xwThreadProgressDelegate&) = delete;

	virtual void registerThread(qvProgressThread* inThread) = 0;
	virtual void unregisterThread(qvProgressThread* inThread) = 0;
	virtual void updateThreadProgress(qvProgressThread* inThread) = 0;
};
