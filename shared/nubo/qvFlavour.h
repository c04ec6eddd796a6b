// Where the client's and the daemon's use of the library differ, the program chooses at start-up.
#pragma once

enum class qvLibraryFlavour
{
	daemon, // the updater daemon: the library's default behaviour
	client  // the command-line client
};

// Set once by main before anything else runs; read everywhere the two programs differ.
void qvSetLibraryFlavour(qvLibraryFlavour inFlavour);
qvLibraryFlavour qvGetLibraryFlavour();
inline bool qvIsClientFlavour()
{
	return qvGetLibraryFlavour() == qvLibraryFlavour::client;
}
