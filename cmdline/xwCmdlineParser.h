// The arguments of a command line: positional words and named items (a name, '=', a value), checked
// against the required and optional item names a command takes, the custom fields of an object type among
// the items, and the converters of single arguments into dates, addresses, subnets and servers.
// Every argument error is a qvException with code 2049 that the command loop prints.
#pragma once

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "datastruct/qvObjReference.h"
#include "qvTypes.h"
#include "util/qvDate.h"
#include "util/qvDateTime.h"
#include "util/qvIPAddress.h"
#include "util/qvIPv6.h"
#include "voskdns/vuzNetTypes.h"

class qvMessage;
class xwDHCPServer;

class xwCmdlineParser
{
public:
	// Positional arguments in input order, case kept, quotes removed.
	typedef std::vector<std::string> argVector;
	// Named items by lower-cased name.
	typedef std::map<std::string, std::string> itemMap;
	typedef std::vector<vuzCustomFieldValue> customFieldVector;

	static constexpr un16 kArgumentError = 2049;
	static constexpr const char* kMissingArgumentText = "Command missing an argument.";
	static constexpr const char* kIncorrectArgumentText = "Incorrect argument for a command.";
	// A text that is no legal address ($i).
	static constexpr const char* kIllegalAddressText = "\"$i\" is not a legal IP address.";
	// A text that is no legal MAC address ($s).
	static constexpr const char* kIllegalMACText = "\"$s\" is not a legal MAC address.";
	static constexpr const char* kMissingNamedArgumentText = "Missing argument \"$x\".";
	// A word or item that the command does not take ($x).
	static constexpr const char* kUnknownArgumentText = "Unknown argument \"$x\".";
	// A server name or address that no cached server has ($s).
	static constexpr const char* kNotConnectedText = "You are not connected to the server \"$s\".";
	// The gates of the commands that need a right or a module.
	static constexpr const char* kNoPrivilegesText = "You do not have the correct access privileges.";
	static constexpr const char* kIPAMNotLoadedText = "The IPAM module hasn't been loaded.";

	xwCmdlineParser() = delete;

	// Reports the message through the message reporter (the loop prints it after the command) and
	// gives false, the result of the handler that fails with it.
	static bool reportFailure(const qvMessage& inMessage);
	// The gate of the commands that need the IPAM module: true when the logged-on user may use it,
	// otherwise kIPAMNotLoadedText is reported and false given.
	static bool checkIPAMAccess();

	// The full parser. The item names are the required names separated by ',', then '|', then
	// the optional names (case-insensitive); an empty one allows no item. With an object type other
	// than 0, items named like a custom field of that type become custom-field values. The outputs
	// are cleared first and may be partly filled when it throws.
	static void parse(std::istream& inStream, un32 inRequired, un32 inMaximum, const std::string& inItemNames,
	                  objectType inObjectType, bool inRequireMandatoryFields, argVector& outArgs, itemMap& outItems,
	                  customFieldVector& outCustomFields);
	static void parse(std::istream& inStream, un32 inRequired, un32 inMaximum, const std::string& inItemNames,
	                  argVector& outArgs, itemMap& outItems);
	static void parse(std::istream& inStream, un32 inRequired, un32 inMaximum, argVector& outArgs);
	static void parse(const std::string& inText, un32 inRequired, un32 inMaximum, const std::string& inItemNames,
	                  objectType inObjectType, bool inRequireMandatoryFields, argVector& outArgs, itemMap& outItems,
	                  customFieldVector& outCustomFields);
	static void parse(const std::string& inText, un32 inRequired, un32 inMaximum, const std::string& inItemNames,
	                  argVector& outArgs, itemMap& outItems);
	static void parse(const std::string& inText, un32 inRequired, un32 inMaximum, argVector& outArgs);

	// Throws on the first violation: too few or too many positional words, an item not among the
	// item names, a required item missing, a custom-field value that its definition refuses or a
	// mandatory custom field missing (only when inRequireMandatoryFields).
	static void validateArgs(un32 inRequired, un32 inMaximum, const std::string& inItemNames,
	                         objectType inObjectType, bool inRequireMandatoryFields, const argVector& inArgs,
	                         const itemMap& inItems, const customFieldVector& inCustomFields);

	// Removes the first word equal to the option (case-insensitive, the option begins with '-');
	// whether there was one.
	static bool extractOption(const char* inOption, argVector& ioWords);

	// The date at 00:00:00.
	static qvDateTime argAsDate(const std::string& inText, qvDate::dateFormat inFormat);
	// A legal IPv4 or IPv6 address, an IPv4 address held IPv4-mapped.
	static qvIPv6 argAsIP(const std::string& inText);
	// An IPv4 address, the only kind a scope and what it holds have: an IPv6 address, legal for
	// other commands, is refused as an illegal address.
	static qvIPAddress argAsIPv4(const std::string& inText);
	// A MAC address in its normalised form (2049 "\"$s\" is not a legal MAC address." otherwise).
	static std::string argAsMAC(const std::string& inText);
	// The value of an address item: empty gives the empty address, anything else must be an
	// address (2049 "\"$i\" is not a legal IP address." otherwise).
	static qvIPv6 argAsIPOrEmpty(const std::string& inText);
	// An address range: its first address and its prefix length (129 when it is no CIDR block).
	static void argAsSubnet(const std::string& inText, qvIPv6& outFirst, un16& outMaskLength, bool inIPv4Only);
	// An address (with or without a port) unchanged; a server name with its trailing dot, before
	// the port when there is one.
	static std::string argAsServerNameOrIP(const std::string& inText);
	// The id of a known DHCP server given by address or name; copied to outServer when not null.
	static un32 argAsDHCPServer(const std::string& inText, xwDHCPServer* outServer);

	// ---- readers of one word or one item
	// One word; false only when a quote is still open at the end.
	static bool parseItem(std::istream& inStream, std::string& outWord);
	// Lower-cases the name; then '=' and one word as the value. False when no '=' follows (it is
	// left in the stream) or a quote stays open.
	static bool parseItemValue(std::istream& inStream, std::string& ioName, std::string& outValue);
	// A name and '='; the save comment "sc" takes one word, any other name the whole rest of the
	// stream, appended to outValue. False for an open quote or when no '=' follows the name.
	static bool parseSaveCommentOrItemVector(std::istream& inStream, std::string& outName, std::string& outValue);

	// Word reading shared by all of them: blanks skipped; outside quotes a blank or tab ends the
	// word (consumed) and '=' ends it (left in the stream); the double quote switches quoting and
	// is dropped. False when a quote is still open at the end.
	static bool readWord(std::istream& inStream, std::string& outWord);
	static void skipBlanks(std::istream& inStream);
};
