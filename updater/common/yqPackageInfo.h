// One update package as the daemon knows it, and the states it moves through.
#pragma once

#include <map>
#include <string>

#include "qvTypes.h"
#include "util/qvStringUtils.h"

// The kind of an update as the sender names it; the daemon only stores it.
typedef un8 qvUpdateType;

enum qvUpdaterStatus
{
	status_none = 0,       // none, or failed
	status_receiving = 1,  // its bytes are arriving
	status_verified = 2,   // received and verified, ready to install
	status_installing = 3, // being installed
	status_installed = 4
};

struct qvUploadPackageInfo
{
	un32 updateType = 0;
	std::string originalFileName; // the package's file name (base name)
	std::string additionalArgs;   // the argument text of the installer script
	std::string signature;        // hexadecimal signature text; the record's key
	un32 fileSize = 0;            // declared size in bytes
	qvUpdaterStatus updateStatus = status_none;
	std::string tmpFileName;      // the stored package file; empty when there is none
	std::string tmpDirName;       // the unpacked directory; empty when there is none
	// The stored file was in the temporary directory before the upload (a local package): the
	// daemon did not make it and never deletes it. Not in the package map file: a record read
	// from it has false.
	bool localFile = false;
	// When the record was stored, counted up by its map: the oldest goes first when the map is
	// full. Not in the package map file: records read from it count in the file's order.
	un64 storedOrder = 0;
};

// Signature to record; signatures that differ only in ASCII letter case name one package.
typedef std::map<std::string, qvUploadPackageInfo, qvStringUtils::lowercase_compare> qvUploadPackageInfoMap;
