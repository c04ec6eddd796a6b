// What the zone command suites share: a stand-in central server with the zone fixture (two name
// servers, one with the views internal and external, three domain controllers with one
// directory-integrated zone, a slave, a 12-record zone with a disabled and a faulty record, a
// clean zone, a zone with partial access, a zone whose saves come back with server messages, and
// two IP ranges, one allowing auto-assignment), qvcmd logged on to it, and the 12 record lines of
// the zone as the zone-file writer prints them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/qvStandinProcess.h"
#include "xwQvcmdRun.h"

namespace xwzonetest
{
constexpr const char* kAdminPassword = "zones-admin-password";
// A user with DNS access and no IPAM access.
constexpr const char* kDNSOnlyPassword = "zones-dns-password";
constexpr size_t kZoneRecordCount = 12;
constexpr size_t kDisabledRecord = 8;
constexpr size_t kFaultyRecord = 11;

// Record n of example.com. as print writes it, with or without its number.
std::string zoneLine(size_t inIndex, bool inWithNumber = false);

class ZoneCommandsTest : public ::testing::Test
{
protected:
	void SetUp() override;
	void startStandin();

	std::vector<std::string> logonArguments(const std::string& inUser) const;
	// qvcmd in quiet mode, logged on by its options, the commands on standard input.
	xwcmdtest::QvcmdResult run(const std::string& inInput, const std::string& inUser = "admin") const;
	// qvcmd logged on as admin, the commands in a script file (-f), then standard input.
	xwcmdtest::QvcmdResult runScript(const std::string& inScript, const std::string& inInput = std::string()) const;
	// The requests of that type the stand-in journalled.
	size_t journalCount(const std::string& inName) const;

	std::unique_ptr<qvtest::StandinProcess> itsStandin;
	std::string itsServer;
	xwcmdtest::QvcmdRunner itsRunner;
};
}
