// The skin of the application controller: its wait runs the idle step every 100 ms while a worker
// thread runs, and ends as soon as the thread does. It belongs to the process and is not deleted
// when the controller tree has closed.
#pragma once

#include "unix/skins/qvControllerSkin.h"

class qvApplicationSkin : public qvControllerSkin
{
public:
	qvApplicationSkin() = default;

	void waitOnThread(qvProgressThread* inThread, qvEvent* inEvent) override;
	// Records that the controller tree has closed.
	void doDelete() override { itsClosed = true; }

	bool isClosed() const { return itsClosed; }

	// Milliseconds between two idle steps of a wait.
	static constexpr unsigned kIdleInterval = 100;

protected:
	bool itsClosed = false;
};
