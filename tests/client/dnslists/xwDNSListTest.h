// What the DNS list and manager window suites share: the stand-in with the lists' data set, alice
// logged on with the full reload, the messages shown since the last look, and windows that agree
// or refuse to close and record what they were asked.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/support/xwTestApplication.h"
#include "xwSessionTest.h"

class xwServer;
class xwZone;

namespace dnslisttest
{
// A window that answers the close question as told and records the question and the close.
class CloseProbe : public xwtest::Receiver
{
public:
	explicit CloseProbe(qvControllerSkin* inSkin) : xwtest::Receiver(inSkin) {}
	bool wantsToClose(bool inForce, unsigned inSaveOption) override;
	void attemptClose(bool inForce) override;
	std::string itsName;
	bool itsAgrees = true;
};

class DNSListTest : public sessiontest::SessionTest
{
protected:
	void SetUp() override;
	void TearDown() override;

	// A probe window under the manager window, by name.
	CloseProbe* probe(const std::string& inName, bool inAgrees = true);
	// Whether the window still exists.
	static bool isOpen(const xwWindow* inWindow);
	static std::vector<std::string> takeMessages();
	static xwZone* zone(un32 inID);
	static xwServer* server(un32 inID);
	std::vector<std::string> journalNames() const;

	std::unique_ptr<qvtest::StandinProcess> itsStandin;
	std::vector<CloseProbe*> itsProbes;
};
}
