// qvstandin: the stand-in central server, a test peer for the client.
#include "sxServer.h"

int main(int argc, char* argv[])
{
	const qv::project theProject{"qvstandin", "Stand-in central server", "standin"};
	sxServer theServer(theProject);
	return theServer.execute(argc, argv);
}
