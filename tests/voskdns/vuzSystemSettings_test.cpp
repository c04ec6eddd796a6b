/*
 * Pins down how a settings table behaves, by holding it to a byte-exact default wire form and by
 * calling its setters, getters and reader directly. The table is two maps under the same names,
 * one of values and one of descriptions, and the description's type decides how a text is checked,
 * stored and shown. The helpers turn a table into bytes, feed bytes into a table, build wire forms
 * from pairs and catch the expected exception text. The tests build their own tables, so they can
 * run in any order; the captured log lines are static and are cleared when a capture starts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <vector>

#include "debug/qvInfoLog.h"
#include "messages/qvException.h"
#include "netobjects/qvDynamicNetWriter.h"
#include "netobjects/qvNetReader.h"
#include "qvBuildConfig.h"
#include "support/qvAssertionCapture.h"
#include "voskdns/vuzSystemSettings.h"

namespace
{
// The wire form of a default table: the count (97), then every name and value, names in byte
// order, so that upper-case names come first.
const char kDefaultWireForm[] =
    "\x00\x00\x00\x61"
    "OnlyDNSAdminCanAnalyzeZones\0" "0\0"
    "RunCommandsFromDirectory\0" "\0"
    "SNMPTrapCommunity\0" QV_SNMP_TRAP_COMMUNITY "\0"
    "SNMPTrapEnabled\0" "0\0"
    "SNMPTrapPort\0" "162\0"
    "SNMPTrapServer\0" "\0"
    "SOAPLogPerformance\0" "0\0"
    "SOAPLoggingFrequency\0" "60\0"
    "SOARecordBINDNegCaching\0" "\0"
    "SOARecordExpire\0" "\0"
    "SOARecordHostmaster\0" "\0"
    "SOARecordMSDNSDefaultTTL\0" "\0"
    "SOARecordRefresh\0" "\0"
    "SOARecordRetry\0" "\0"
    "SOARecordTTLofSOA\0" "\0"
    "SSLCARootCertificate\0" "\0"
    "SSLCertificatePolicy\0" "Permissive\0"
    "adSitesAndSubnetsAvailable\0" "0\0"
    "adSitesAndSubnetsEnabled\0" "1\0"
    "adSitesSyncDescriptionCF\0" "\0"
    "adSitesSyncLocationCF\0" "\0"
    "addressInUseClaimed\0" "1\0"
    "addressInUseCustomFields\0" "All IP Address Custom Fields\0"
    "addressInUseHost\0" "1\0"
    "addressInUseHostPingTime\0" "1\0"
    "adjustZT\0" "1\0"
    "adjustZTBIND\0" "1\0"
    "allowActiveScopeMigrate\0" "0\0"
    "allowAllocateWithinContainers\0" "1\0"
    "allowSplitPoolsForISCReservations\0" "0\0"
    "alwaysShowDiscoveryInfo\0" "0\0"
    "automaticallyCreatePTR\0" "1\0"
    "backupDHCPServers\0" "1\0"
    "centralInfoLogFile\0" "\0"
    "centralInfoLogLevel\0" "\0"
    "checkLeaseNames\0" "1\0"
    "checkPoolCollisions\0" "1\0"
    "checkSplitScopeReservationDesc\0" "1\0"
    "checkSplitScopeReservationNames\0" "1\0"
    "checkUnderscoresInHostsNames\0" "0\0"
    "cloudsEnabled\0" "1\0"
    "considerExtraneousPTRRecordsAsAssigned\0" "0\0"
    "createDelegationRecords\0" "1\0"
    "daysToRetainConfigBackups\0" "30\0"
    "daysToRetainLogMessages\0" "0\0"
    "daysToRetainOldLeaseHistory\0" "90\0"
    "deleteRangeWhenScopeDisappears\0" "0\0"
    "disableHealthChecks\0" "0\0"
    "disableStatCollection\0" "0\0"
    "disableVrfScan\0" "0\0"
    "enableIncrementalAzureSync\0" "0\0"
    "enableIncrementalRoute53Sync\0" "0\0"
    "enableLDAP\0" "0\0"
    "enableProtectedADRecords\0" "1\0"
    "enableVeltry\0" "0\0"
    "enforceADSiteInheritance\0" "1\0"
    "extraLoggingForAddressCollection\0" "0\0"
    "ignoreMissingReverseZones\0" "1\0"
    "includeDNSSECDerivedData\0" "0\0"
    "initialInheritAccess\0" "1\0"
    "maxLimitForTempClaimedAddressBlocks\0" "10\0"
    "minimumConfigBackups\0" "10\0"
    "monitorDHCPScopes\0" "0\0"
    "monitorDHCPScopesMailFrom\0" "\0"
    "monitorDHCPScopesMailServer\0" "\0"
    "monitorServiceDHCP\0" "1\0"
    "monitorServiceDNS\0" "1\0"
    "monitorServiceMinBetween\0" "1\0"
    "monitorUsingSNMPWalk\0" "1\0"
    "named-CheckconfTimeout\0" "120\0"
    "oldLeaseHistoryFileName\0" "\0"
    "onlyUseLTSReleases\0" "0\0"
    "openScopeSubrangesAsScopes\0" "1\0"
    "pingTime\0" "300\0"
    "placeSubrangesInFolder\0" "0\0"
    "pollDHCPServerLeaseHistory\0" "0\0"
    "reportDynamicOverwrite\0" "0\0"
    "resyncSignedZonesOnEdit\0" "0\0"
    "revertDynamicOverwrite\0" "0\0"
    "showDNSSECKeyTags\0" "1\0"
    "showSaveCommentDialog\0" "\0"
    "singleSignonAvailable\0" "0\0"
    "singleSignonEnabled\0" "0\0"
    "singleSignonEnabledViaWeb\0" "0\0"
    "syncScopeAndRangeDescription\0" "0\0"
    "syncScopeAndRangeNames\0" "0\0"
    "useCaseSensitiveComparisonForCustomFieldValues\0" "1\0"
    "useWebProxyAWS\0" "0\0"
    "veltryEndpoint\0" QV_VELTRY_HOST ":80\0"
    "warnDNSNamingConflicts\0" "0\0"
    "webAppDefaultLandingPagePath\0" "/\0"
    "webProxyPassword\0" "\0"
    "webProxyPort\0" "\0"
    "webProxyServer\0" "\0"
    "webProxyUsername\0" "\0"
    "webServerHost\0" "localhost\0"
    "willPing\0" "1\0";

// The length has to come from count(), because the form is full of zero bytes and a string built
// from the pointer alone would stop at the first. The default table is much longer than the 64
// passed to the writer, so this also exercises output beyond that size.
std::string wireFormOf(const vuzSystemSettings& inSettings)
{
	qvDynamicNetWriter theWriter(64);
	theWriter << inSettings;
	return std::string(reinterpret_cast<const char*>(theWriter.getBuffer()), theWriter.count());
}

// An exception from the reader passes through to the caller, and outSettings then holds whatever
// was stored before it. The truncation test depends on that.
void readInto(const std::string& inBytes, vuzSystemSettings& outSettings)
{
	qvNetReader theReader(inBytes.data(), static_cast<un32>(inBytes.size()));
	theReader >> outSettings;
}

// A wire form from (name, value) pairs.
std::string pairs(const std::vector<std::pair<std::string, std::string>>& inPairs)
{
	// The count goes out high byte first: two pairs give 00 00 00 02, so index 3 is the byte to
	// change when a test wants a false count. Pairs keep the caller's order and are not sorted,
	// and an empty list gives four zero bytes.
	std::string theBytes;
	const un32 theCount = static_cast<un32>(inPairs.size());
	for (int theShift = 24; theShift >= 0; theShift -= 8)
		theBytes += static_cast<char>((theCount >> theShift) & 0xFF);
	for (const auto& [theName, theValue] : inPairs)
	{
		theBytes += theName;
		theBytes += '\0';
		theBytes += theValue;
		theBytes += '\0';
	}
	return theBytes;
}

// Runs the call and returns the text of the qvException it throws, checking its code 2049.
template <typename F>
std::string errorOf(F inCall)
{
	// Another exception type is not caught here and fails the test through the framework. A wrong
	// code is a non-fatal failure, so the text is still returned for the caller to compare.
	try
	{
		inCall();
	}
	catch (const qvException& theException)
	{
		EXPECT_EQ(theException.code(), 2049);
		return theException.what();
	}
	// The empty text returned after this failure keeps the caller's comparison running, so the
	// report also shows which message was expected.
	ADD_FAILURE() << "no exception";
	return std::string();
}

// Every log line written while it lives, at every level.
class logCapture
{
public:
	// The lines outlive the object, so those of an earlier capture are dropped before the handler
	// is registered. Two captures alive at once would share one list, and the second would empty
	// what the first had gathered.
	logCapture()
	{
		lines().clear();
		qvInfoLog::registerHandler(&handler, 7);
	}
	~logCapture() { qvInfoLog::unRegisterHandler(&handler); }
	bool contains(const std::string& inText) const
	{
		for (const auto& theLine : lines())
			if (theLine.find(inText) != std::string::npos)
				return true;
		return false;
	}

private:
	// A function-local static gives the static handler a place to write without an object, and it
	// is built on first use.
	static std::vector<std::string>& lines()
	{
		static std::vector<std::string> theLines;
		return theLines;
	}
	// Static because its plain address is registered and later unregistered; it has no object to
	// reach and so goes through lines().
	static bool handler(qvInfoLogLevel, const std::string& inText)
	{
		lines().push_back(inText);
		return true;
	}
};
} // namespace

TEST(vuzSystemSettings, defaultTableHoldsEveryRowWithItsTypeAndGroup)
{
	const vuzSystemSettings theSettings;
	// Equal sizes here, together with the lookup of every description's name in the values below,
	// prove that both maps hold the same names. These stop the test at once, since later checks
	// would only repeat the failure.
	ASSERT_EQ(theSettings.itsSettings.size(), 97u);
	ASSERT_EQ(theSettings.itsSettingInfo.size(), 97u);
	std::map<vuzSystemSettings::settingType, int> theTypes;
	int theAdvanced = 0;
	for (const auto& [theName, theInfo] : theSettings.itsSettingInfo)
	{
		EXPECT_EQ(theSettings.itsSettings.count(theName), 1u) << theName;
		++theTypes[theInfo.itsType];
		theAdvanced += theInfo.itsShowInAdvanced ? 1 : 0;
		// Written as an equality so that it works both ways: the password must be sensitive and no
		// other default may be.
		EXPECT_EQ(theInfo.itsIsSensitive, theName == "webProxyPassword") << theName;
	}
	// The five counts add up to the whole table: 20 + 1 + 18 + 56 + 2 = 97. A new default has to
	// raise one of them as well as the sizes, and the advanced count below if it is shown there.
	EXPECT_EQ(theTypes[vuzSystemSettings::type_string], 20);
	EXPECT_EQ(theTypes[vuzSystemSettings::type_password], 1);
	EXPECT_EQ(theTypes[vuzSystemSettings::type_number], 18);
	EXPECT_EQ(theTypes[vuzSystemSettings::type_boolean], 56);
	EXPECT_EQ(theTypes[vuzSystemSettings::type_tristate], 2);
	EXPECT_EQ(theAdvanced, 46);

	struct row
	{
		const char* itsName;
		vuzSystemSettings::settingType itsType;
		bool itsAdvanced;
		const char* itsDescription;
	};
	// A sample with at least one row of each type, with and without a description. Each element
	// names its type because a range-for over a braced list cannot deduce it from nested braces.
	for (const row& theRow : {
	         row{"pingTime", vuzSystemSettings::type_number, false, ""},
	         row{"alwaysShowDiscoveryInfo", vuzSystemSettings::type_boolean, true, "Always show discovery info"},
	         row{"placeSubrangesInFolder", vuzSystemSettings::type_tristate, false, ""},
	         row{"syncScopeAndRangeNames", vuzSystemSettings::type_tristate, false, ""},
	         row{"centralInfoLogLevel", vuzSystemSettings::type_number, true, "Logging level for Corvane Central (1-7)"},
	         row{"webProxyPort", vuzSystemSettings::type_string, true, "Web proxy port (defaults to port 80)"},
	         row{"webProxyPassword", vuzSystemSettings::type_password, true, "Password for web proxy authentication"},
	         row{"named-CheckconfTimeout", vuzSystemSettings::type_number, true, "Timeout in seconds for named-checkconf"},
	         row{"enableVeltry", vuzSystemSettings::type_boolean, false, "Enable Veltry (experimental)"},
	         row{"veltryEndpoint", vuzSystemSettings::type_string, false, "Endpoint used to connect to Veltry"},
	     })
	{
		SCOPED_TRACE(theRow.itsName);
		EXPECT_EQ(theSettings.getType(theRow.itsName), theRow.itsType);
		EXPECT_EQ(theSettings.getShowInAdvanced(theRow.itsName), theRow.itsAdvanced);
		EXPECT_EQ(theSettings.getDescription(theRow.itsName), theRow.itsDescription);
		EXPECT_EQ(theSettings.getIsSensitive(theRow.itsName), theRow.itsType == vuzSystemSettings::type_password);
		// Comparing addresses shows that the lookup returns a reference into the map and not a
		// copy, so it lasts no longer than the entry.
		EXPECT_EQ(&theSettings.getSettingInfo(theRow.itsName), &theSettings.itsSettingInfo.at(theRow.itsName));
	}
	EXPECT_EQ(theSettings.get("pingTime"), "300");
}

// The site's SNMP community and Veltry host come from the build, not from the source.
TEST(vuzSystemSettings, siteDefaultsComeFromTheBuildSettings)
{
	const vuzSystemSettings theSettings;
	EXPECT_EQ(theSettings.get("SNMPTrapCommunity"), QV_SNMP_TRAP_COMMUNITY);
	EXPECT_EQ(theSettings.get("veltryEndpoint"), std::string(QV_VELTRY_HOST) + ":80");
	// Guards the check above it: with an empty host both sides would be ":80" and would still
	// match.
	EXPECT_FALSE(std::string(QV_VELTRY_HOST).empty());
}

// A new default setting needs a higher count byte in the expected form and its pair at the right
// place. Byte order is not alphabetical order: "adSitesSyncLocationCF" comes before
// "addressInUseClaimed" because 'S' is 0x53 and 'd' is 0x64.
TEST(vuzSystemSettings, wireFormListsEveryPairInByteOrderOfTheNames)
{
	// sizeof is needed because the form begins with a zero byte, so strlen would give 0. The
	// subtracted byte is the terminator the compiler adds; the zero that ends the last value is
	// written out in the literal and stays.
	const std::string theExpected(kDefaultWireForm, sizeof(kDefaultWireForm) - 1);
	EXPECT_EQ(wireFormOf(vuzSystemSettings()), theExpected);

	// A default table read back from that form is unchanged.
	vuzSystemSettings theRead;
	readInto(theExpected, theRead);
	EXPECT_EQ(theRead.itsSettings, vuzSystemSettings().itsSettings);
}

TEST(vuzSystemSettings, readerStoresKnownNamesAndSkipsTheOthers)
{
	vuzSystemSettings theSettings;
	// The unknown pair sits in the middle on purpose. The reader must consume its value too, or
	// "x" would be taken as the next name and every later pair would be shifted by one text.
	readInto(pairs({{"pingTime", "60"}, {"noSuchSetting", "x"}, {"SNMPTrapServer", "traps.example"},
	                {"willPing", "maybe"}, {"webProxyPassword", "0A1B"}}),
	         theSettings);
	EXPECT_EQ(theSettings.get("pingTime"), "60");
	EXPECT_EQ(theSettings.get("SNMPTrapServer"), "traps.example");
	// Values arrive as the server holds them, unchecked; a password arrives encrypted.
	EXPECT_EQ(theSettings.get("willPing"), "maybe");
	// The reader stores this text as it came, whereas set() on the same name would encrypt it.
	// Passing received values through set() would encrypt them twice.
	EXPECT_EQ(theSettings.get("webProxyPassword"), "0A1B");
	EXPECT_EQ(theSettings.itsSettings.count("noSuchSetting"), 0u);
	EXPECT_EQ(theSettings.itsSettingInfo.count("noSuchSetting"), 0u);
	EXPECT_EQ(theSettings.itsSettings.size(), 97u);
	// Absent settings keep their values.
	EXPECT_EQ(theSettings.get("checkLeaseNames"), "1");

	vuzSystemSettings theDefaults;
	// A count of zero is a valid form and leaves all the defaults in place.
	readInto(pairs({}), theDefaults);
	EXPECT_EQ(theDefaults.itsSettings, vuzSystemSettings().itsSettings);
}

TEST(vuzSystemSettings, readerThatRunsOutKeepsWhatItRead)
{
	vuzSystemSettings theSettings;
	// Three pairs announced, one and a half sent.
	std::string theBytes = pairs({{"pingTime", "60"}, {"willPing", "0"}});
	// The full form is 4 + 12 + 11 = 27 bytes. Raising the count to 3 and cutting the last two
	// bytes removes the value "0" and its terminator, so the data ends right after the name
	// "willPing".
	theBytes[3] = 3;
	theBytes.resize(theBytes.size() - 2);
	EXPECT_THROW(readInto(theBytes, theSettings), std::out_of_range);
	// Pairs are stored as they are read, with no rollback: the first survives the exception, while
	// the second, which lost its value, keeps its default. A caller that needs all or nothing has
	// to read into a separate table.
	EXPECT_EQ(theSettings.get("pingTime"), "60");
	EXPECT_EQ(theSettings.get("willPing"), "1");
	// Here even the count is cut short, at two of its four bytes. The explicit length keeps the
	// zero bytes, which a plain literal would lose.
	EXPECT_THROW(readInto(std::string("\x00\x00", 2), theSettings), std::out_of_range);
}

TEST(vuzSystemSettings, textSetterChecksAndNormalisesByType)
{
	struct setCase
	{
		const char* itsName;
		const char* itsValue;
		const char* itsStored; // null when refused
		const char* itsError;
	};
	// Booleans are normalised to "0" or "1", so "7" becomes "1", but a tristate takes no number
	// above 2 and refuses "3". The empty text is legal for tristates, numbers and strings, not for
	// booleans. Numbers are checked and then kept as typed, so "+0042" stays, and the upper limit
	// is 4294967295, with one more refused.
	for (const setCase& theCase : {
	         setCase{"willPing", "yes", "1", nullptr},
	         setCase{"willPing", "FALSE", "0", nullptr},
	         setCase{"willPing", "T", "1", nullptr},
	         setCase{"willPing", "7", "1", nullptr},
	         setCase{"willPing", "0", "0", nullptr},
	         setCase{"willPing", "maybe", nullptr, "\"maybe\" is not a legal boolean value."},
	         setCase{"willPing", "", nullptr, "\"\" is not a legal boolean value."},
	         setCase{"placeSubrangesInFolder", "2", "2", nullptr},
	         setCase{"placeSubrangesInFolder", "", "", nullptr},
	         setCase{"placeSubrangesInFolder", "3", nullptr, "\"3\" is not a legal tristate value."},
	         setCase{"placeSubrangesInFolder", "x", nullptr, "\"x\" is not a legal tristate value."},
	         setCase{"pingTime", "-5", nullptr, "\"-5\" is not a legal number."},
	         setCase{"pingTime", "4294967296", nullptr, "\"4294967296\" is not a legal number."},
	         setCase{"pingTime", "+0042", "+0042", nullptr},
	         setCase{"pingTime", "4294967295", "4294967295", nullptr},
	         setCase{"SOARecordRefresh", "", "", nullptr},
	         setCase{"SNMPTrapServer", "traps.example", "traps.example", nullptr},
	         setCase{"SNMPTrapServer", "", "", nullptr},
	     })
	{
		SCOPED_TRACE(std::string(theCase.itsName) + " = " + theCase.itsValue);
		// A new table for each case, so that a value stored by one case cannot hide the failure of
		// the next.
		vuzSystemSettings theSettings;
		const std::string theBefore = theSettings.get(theCase.itsName);
		if (theCase.itsStored != nullptr)
		{
			// The explicit std::string selects the text overload, the one that parses and checks.
			theSettings.set(theCase.itsName, std::string(theCase.itsValue));
			EXPECT_EQ(theSettings.get(theCase.itsName), theCase.itsStored);
		}
		else
		{
			EXPECT_EQ(errorOf([&] { theSettings.set(theCase.itsName, std::string(theCase.itsValue)); }),
			          theCase.itsError);
			// A refused value must leave the old one untouched, so the check has to come before
			// the store.
			EXPECT_EQ(theSettings.get(theCase.itsName), theBefore);
		}
	}
}

TEST(vuzSystemSettings, typedSettersStoreTheirTexts)
{
	vuzSystemSettings theSettings;
	theSettings.set("willPing", false);
	EXPECT_EQ(theSettings.get("willPing"), "0");
	theSettings.set("willPing", true);
	EXPECT_EQ(theSettings.get("willPing"), "1");
	// The largest unsigned 32-bit value; passing through a signed type would turn it into "-1".
	theSettings.set("pingTime", 4294967295u);
	EXPECT_EQ(theSettings.get("pingTime"), "4294967295");
	// A text literal is a text, not the bool true.
	theSettings.set("SNMPTrapServer", "traps.example");
	EXPECT_EQ(theSettings.get("SNMPTrapServer"), "traps.example");
	// This tells the overloads apart: a pointer converted to bool is true and would store "1",
	// while the parsed text "no" stores "0".
	theSettings.set("willPing", "no");
	EXPECT_EQ(theSettings.get("willPing"), "0");
}

TEST(vuzSystemSettings, passwordIsStoredEncryptedAndNeverShown)
{
	const std::string kSecret = "pr0xy-s3cret";
	vuzSystemSettings theSettings;
	// Started before the first set(), so that lines logged while the password is being stored are
	// captured too.
	logCapture theLog;
	theSettings.set("webProxyPassword", kSecret);
	const std::string theStored = theSettings.get("webProxyPassword");
	EXPECT_NE(theStored, kSecret);
	EXPECT_EQ(theStored.find(kSecret), std::string::npos);
	// Must hold before the hexadecimal check, which an empty text would pass without proving
	// anything.
	ASSERT_FALSE(theStored.empty());
	EXPECT_EQ(theStored.find_first_not_of("0123456789ABCDEF"), std::string::npos);
	EXPECT_EQ(vuzSystemSettings::setting(theStored).asDecryptedString(), kSecret);
	EXPECT_EQ(vuzSystemSettings::setting(theSettings.get("webProxyServer")).asDecryptedString(), "");

	// The placeholder keeps the value; the empty text clears it.
	theSettings.set("webProxyPassword", kEncryptedSettingString);
	EXPECT_EQ(theSettings.get("webProxyPassword"), theStored);

	// The wire carries the encrypted text, as the central server expects.
	EXPECT_NE(wireFormOf(theSettings).find("webProxyPassword" + std::string(1, '\0') + theStored), std::string::npos);
	EXPECT_EQ(wireFormOf(theSettings).find(kSecret), std::string::npos);

	// Listings show the placeholder for the secret and the value for everything else.
	EXPECT_EQ(theSettings.displayValue("webProxyPassword"), kEncryptedSettingString);
	EXPECT_EQ(theSettings.displayValue("pingTime"), "300");
	EXPECT_EQ(kEncryptedSettingString, "**********");
	// A value without its description could be anything: it is not shown either.
	vuzSystemSettings theBare(theSettings.itsSettings, {});
	EXPECT_EQ(theBare.displayValue("pingTime"), kEncryptedSettingString);
	EXPECT_FALSE(theLog.contains(kSecret));
	// The encrypted text is kept out of the log as well, since asDecryptedString() turns it back
	// into the password.
	EXPECT_FALSE(theLog.contains(theStored));

	theSettings.set("webProxyPassword", "");
	EXPECT_EQ(theSettings.get("webProxyPassword"), "");
}

TEST(vuzSystemSettings, nonSensitiveCopyLeavesThePasswordOut)
{
	vuzSystemSettings theSettings;
	theSettings.set("pingTime", 60u);
	theSettings.set("webProxyPassword", "secret");
	const vuzSystemSettings theCopy = theSettings.getNonSensitive();
	// The entry leaves both maps, 97 - 1 = 96, so the copy remains consistent and can itself be
	// listed or written.
	EXPECT_EQ(theCopy.itsSettings.size(), 96u);
	EXPECT_EQ(theCopy.itsSettingInfo.size(), 96u);
	EXPECT_EQ(theCopy.itsSettings.count("webProxyPassword"), 0u);
	EXPECT_EQ(theCopy.get("pingTime"), "60");
	EXPECT_EQ(theCopy.getDescription("SSLCertificatePolicy"), "SSL Certificate policy");

	// A description whose value is missing is an unknown setting.
	vuzSystemSettings::valueMap theValues = theSettings.itsSettings;
	theValues.erase("pingTime");
	// The constructor accepts maps that do not match. The missing value shows up when
	// getNonSensitive() walks the descriptions and looks up each value.
	const vuzSystemSettings theBroken(theValues, theSettings.itsSettingInfo);
	EXPECT_EQ(errorOf([&] { theBroken.getNonSensitive(); }), "System setting \"pingTime\" does not exist.");
}

TEST(vuzSystemSettings, unknownNamesThrowFromEveryLookup)
{
	vuzSystemSettings theSettings;
	const std::string kMessage = "System setting \"noSuchSetting\" does not exist.";
	const std::string kName = "noSuchSetting";
	{
		// These six calls treat an unknown name as an ordinary error: they throw and raise no
		// assertion, which the count at the end of the block confirms.
		qvAssertionCapture theAssertions;
		EXPECT_EQ(errorOf([&] { theSettings.get(kName); }), kMessage);
		EXPECT_EQ(errorOf([&] { theSettings.getSettingInfo(kName); }), kMessage);
		EXPECT_EQ(errorOf([&] { theSettings.set(kName, true); }), kMessage);
		EXPECT_EQ(errorOf([&] { theSettings.set(kName, 1u); }), kMessage);
		EXPECT_EQ(errorOf([&] { theSettings.set(kName, std::string("1")); }), kMessage);
		EXPECT_EQ(errorOf([&] { theSettings.displayValue(kName); }), kMessage);
		EXPECT_EQ(theAssertions.count(), 0u);
	}
	// The four description getters report the missing name first.
	for (const auto& theCall : std::vector<std::function<void()>>{
	         [&] { theSettings.getType(kName); }, [&] { theSettings.getShowInAdvanced(kName); },
	         [&] { theSettings.getIsSensitive(kName); }, [&] { theSettings.getDescription(kName); }})
	{
		qvAssertionCapture theAssertions;
		EXPECT_EQ(errorOf(theCall), kMessage);
		// The assertion is matched by its source text, so renaming the parameter or the map in the
		// getters breaks this check. The exception still follows the assertion.
		EXPECT_TRUE(theAssertions.saw("itsSettingInfo.find(inName) != itsSettingInfo.end()"));
	}
	// A refused set() must not have created the name as a side effect, as operator[] on the map
	// would.
	EXPECT_EQ(theSettings.itsSettings.size(), 97u);
}

TEST(vuzSystemSettings, defineReplacesAndReportsAnExistingName)
{
	vuzSystemSettings theSettings;
	qvAssertionCapture theAssertions;
	// Value, type, description and flag are all given new contents, so a define() that kept part
	// of the old entry would be noticed. The assertion reports the clash but does not stop the
	// replacement.
	theSettings.define("pingTime", "30", vuzSystemSettings::type_string, true, "Ping interval");
	EXPECT_TRUE(theAssertions.saw(
	    "(itsSettings.find(inName) == itsSettings.end()) && (itsSettingInfo.find(inName) == itsSettingInfo.end())"));
	EXPECT_EQ(theSettings.get("pingTime"), "30");
	EXPECT_EQ(theSettings.getType("pingTime"), vuzSystemSettings::type_string);
	EXPECT_EQ(theSettings.getDescription("pingTime"), "Ping interval");
	// Clears the report from the clash above, so that the count below belongs to the new name
	// alone.
	theAssertions.reset();
	theSettings.define("newSetting", "", vuzSystemSettings::type_number, false, "");
	EXPECT_EQ(theAssertions.count(), 0u);
	// 97 + 1: the new name added an entry and the redefined one did not.
	EXPECT_EQ(theSettings.itsSettings.size(), 98u);
}

TEST(vuzSystemSettings, copiesAreIndependent)
{
	vuzSystemSettings theSettings;
	theSettings.set("pingTime", 60u);
	vuzSystemSettings theCopy(theSettings);
	// Built first and assigned afterwards, so that the assignment operator runs and not the copy
	// constructor.
	vuzSystemSettings theAssigned;
	theAssigned = theSettings;
	// Changed after both copies were made; a shared map would show 90 in them instead of 60.
	theSettings.set("pingTime", 90u);
	EXPECT_EQ(theCopy.get("pingTime"), "60");
	EXPECT_EQ(theAssigned.get("pingTime"), "60");
	EXPECT_EQ(theAssigned.itsSettingInfo.size(), 97u);
}
