/*
 * Checks the texts for system error numbers and the guard that throws when a device has too little
 * free space. The disk tests first read the device's real statistics and derive their limits from
 * them, so they work on differently sized disks. The helper thrown turns an exception into a pair
 * of code and text, which lets one comparison cover both.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>

#include "messages/qvException.h"
#include "qvAuthenticator.h"
#include "qvSystemError.h"
#include "support/qvTempDirectory.h"
#include "util/qvStream.h"

namespace
{
// Runs inCall and returns the code and text it threw (0 and "" when it did not throw).
template <class F>
std::pair<un16, std::string> thrown(F inCall)
{
	try
	{
		inCall();
	}
	catch (const qvException& inError)
	{
		return {inError.code(), inError.what()};
	}
	// Code 0 stands for "nothing thrown", so callers can test for success by looking at the first
	// member alone.
	return {0, ""};
}
}

TEST(qvSystemError, ErrorNumbersAndTexts)
{
	// Set directly before the read, because library calls in between may change errno.
	errno = ENOENT;
	EXPECT_EQ(qvGetLastError(), static_cast<un32>(ENOENT));
	EXPECT_EQ(qvStrError(ENOENT), std::strerror(ENOENT));
	EXPECT_EQ(qvStrError(99999), std::strerror(99999));
	EXPECT_EQ(qvAuthenticator::getErrorString(2), "[0x2] " + qvStrError(2));
	// rfind with position 0 can match only at the start, so this tests the prefix: the number in
	// lower-case hexadecimal.
	EXPECT_EQ(qvAuthenticator::getErrorString(255).rfind("[0xff] ", 0), 0u);
	EXPECT_EQ(qvAuthenticator::getErrorString(255), "[0xff] " + qvStrError(255));
}

TEST(qvSystemError, DiskFullChecks)
{
	qvTempDirectory theDirectory;
	const std::string theFile = qvTempDirectory::write(theDirectory / "data.bin", "x");
	qvDeviceStatistics theStatistics;
	ASSERT_TRUE(qvStream::deviceStatistics(theFile, theStatistics));
	// The error texts name the directory that was examined, not the file passed in, so the
	// expected messages are built from this value.
	const std::string theExamined = theStatistics.itsDirectory;

	// Enough room: nothing thrown.
	EXPECT_EQ(thrown([&] { qvThrowIfDiskFull(theFile, 0, false, 0.0); }).first, 0);
	EXPECT_EQ(thrown([&] { qvThrowIfDiskFull(theFile, 1, false, 0.00005); }).first, 0);

	// More bytes asked for than any device has: the limit in whole MiB, at least 1.
	const un64 theHuge = std::numeric_limits<un64>::max();
	// The largest 64-bit number divided by 1048576 gives 17592186044415, the figure expected in
	// the message.
	EXPECT_EQ(thrown([&] { qvThrowIfDiskFull(theFile, theHuge, false, 0.0); }),
	          std::make_pair(un16(1548), "Error: The free space on the device \"" + theExamined +
	                                         "\" is below the required limit of " +
	                                         std::to_string(theHuge / (1024 * 1024)) + " megabytes."));
	if (theStatistics.itsAvailableBytes < 1000)
		GTEST_SKIP() << "the temporary directory's device is full";
	ASSERT_LT(theStatistics.itsAvailableBytes, un64(1) << 62);

	// A share of free space: refused above the device's share, accepted below it.
	const double theShare =
	    static_cast<double>(theStatistics.itsAvailableBytes) / static_cast<double>(theStatistics.itsTotalBytes);
	// The limit used below is the current share plus 0.0125; staying under 0.985 keeps it below 1,
	// which is the whole device.
	if (theShare < 0.985)
	{
		// With a share of 0.40 the limit is 0.4125, and the message says 41% because the
		// conversion to int cuts off the fraction. The margin also tolerates small changes in free
		// space between the two readings.
		const auto theResult = thrown([&] { qvThrowIfDiskFull(theFile, 0, false, theShare + 0.0125); });
		EXPECT_EQ(theResult.first, 1548);
		EXPECT_EQ(theResult.second, "Error: The device \"" + theExamined + "\" is below the required limit of " +
		                                std::to_string(static_cast<int>((theShare + 0.0125) * 100)) + "% free space.");
	}
	if (theShare > 0.001)
	{
		// Half the current share leaves room for other programs to use up some space in the
		// meantime.
		EXPECT_EQ(thrown([&] { qvThrowIfDiskFull(theFile, 0, false, theShare / 2); }).first, 0);
	}
}

TEST(qvSystemError, DiskInformationMissing)
{
	// With the working directory removed there is no directory left to examine.
	qvTempDirectory theDirectory;
	const std::string theGone = theDirectory / "gone";
	ASSERT_EQ(::mkdir(theGone.c_str(), 0700), 0);
	// An open descriptor is the way back: fchdir needs no path, so it works from a directory that
	// has been removed.
	const int theHome = ::open(".", O_RDONLY | O_DIRECTORY);
	ASSERT_GE(theHome, 0);
	ASSERT_EQ(::chdir(theGone.c_str()), 0);
	ASSERT_EQ(::rmdir(theGone.c_str()), 0);
	// Both results are collected first and compared only after the return, so the checks and later
	// tests run in a directory that exists.
	const auto theMissing = thrown([] { qvThrowIfDiskFull("", 1, false, 0.5); });
	const auto theIgnored = thrown([] { qvThrowIfDiskFull("", 1, true, 0.5); });
	ASSERT_EQ(::fchdir(theHome), 0);
	::close(theHome);
	EXPECT_EQ(theMissing,
	          std::make_pair(un16(1549), std::string("Error: Information on the device hosting the file \"\" could not be "
	                                                 "retrieved.")));
	// The third argument decides what missing information means: false throws 1549, true lets the
	// call pass silently.
	EXPECT_EQ(theIgnored.first, 0);
}
