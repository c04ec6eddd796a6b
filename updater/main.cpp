// qvupdaterd: receives, verifies and installs signed update packages on an appliance.
#include "common/yqServer.h"

int main(int argc, char* argv[])
{
	const qv::project theProject{"Corvane Updater", "Corvane Updater", "updater"};
	yqServer theServer(theProject, yqServer::kDefaultPort, yqServer::kDefaultConnectionLimit);
	return theServer.execute(argc, argv);
}
