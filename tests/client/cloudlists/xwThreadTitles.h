// Follows the application's threads: the titles of those it registers while it lives, in order.
#pragma once

#include <string>
#include <vector>

#include "controllers/qvProgressThread.h"
#include "controllers/xwThreadProgressDelegate.h"

namespace cloudliststest
{
class ThreadTitles : public xwThreadProgressDelegate
{
public:
	void registerThread(qvProgressThread* inThread) override { itsTitles.push_back(inThread->getTitle()); }
	void unregisterThread(qvProgressThread*) override {}
	void updateThreadProgress(qvProgressThread*) override {}
	std::vector<std::string> itsTitles;
};
}
