// qvcmd: the command-line client of the central server.
#include "qvFlavour.h"
#include "skins/xwApplicationSkin.h"

int main(int argc, char* argv[])
{
	// Before anything of the library runs: the client's behaviour where the two programs differ.
	qvSetLibraryFlavour(qvLibraryFlavour::client);
	xwApplicationSkin theApplication;
	return theApplication.execute(argc, argv);
}
