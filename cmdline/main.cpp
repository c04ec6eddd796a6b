// qvcmd: the command-line client of the central server.
#include "qvFlavour.h"
#include "skins/xwApplicationSkin.h"
#include "util/qvStream.h"

int main(int argc, char* argv[])
{
	// Before anything of the library runs: the client's behaviour where the two programs differ.
	qvSetLibraryFlavour(qvLibraryFlavour::client);
	// The usage text of -h names the program, and options are parsed before execute records it.
	if (argc > 0 && argv[0])
		qvStream::setStartupFileAndDirectory(argv[0]);
	xwApplicationSkin theApplication;
	return theApplication.execute(argc, argv);
}
