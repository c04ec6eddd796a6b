// Connects with connectToAnyServer to a host name that resolves to several addresses. The name is
// given by a hosts file of the test, bound over /etc/hosts in a mount namespace of this process
// alone (root only). Arguments: hosts file, host name, port. Prints "connected" with the protocol
// version, or the failure; the library's debug log goes to standard error.
#include <sched.h>
#include <sys/mount.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "debug/qvInfoLog.h"
#include "messages/qvException.h"
#include "netobjects/qvConnectionInfo.h"
#include "netobjects/qvNetObjectHandler.h"
#include "threads/qvThread.h"
#include "util/qvIPv6.h"

int main(int argc, char* argv[])
{
	if (argc != 4)
	{
		std::fprintf(stderr, "usage: %s <hosts file> <host name> <port>\n", argv[0]);
		return 2;
	}
	if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
	    ::mount(argv[1], "/etc/hosts", nullptr, MS_BIND, nullptr) != 0)
	{
		std::printf("no private hosts file: %s\n", std::strerror(errno));
		return 3;
	}
	qvThread::Init();
	qvInfoLog::itsCurrentLogLevel.store(6);
	try
	{
		qvConnectionInfo theInfo;
		qvNetObjectHandler* const theHandler = qvNetObjectHandler::connectToAnyServer(
		    argv[2], qvIPv6(), static_cast<un16>(std::atoi(argv[3])), "any", nullptr, 0, nullptr, theInfo, true);
		std::printf("connected 0x%04X\n", static_cast<unsigned>(theInfo.itsProtocolVersion));
		qvNetObjectHandler::stopHandler(theHandler);
		delete theHandler;
		return 0;
	}
	catch (const qvException& theException)
	{
		std::printf("failed %u %s\n", static_cast<unsigned>(theException.code()), theException.what());
		return 1;
	}
}
