// The command table of qvcmd and the help command that lists it.
#include <iostream>

#include "messages/qvMessage.h"
#include "skins/xwApplicationSkin.h"
#include "util/qvMessageReporter.h"

// One row per command, in ascending commandID (the order help lists them).
const xwApplicationSkin::commandEntry gCommands[xwApplicationSkin::kCommandCount] = {
	{"", 0, false, 0, nullptr,
	    nullptr,
	    nullptr},
	{"#|rem", 2, false, 0, "Remark",
	    "rem\n"
	    "A remark. The rest of the line is ignored.",
	    nullptr},
	{"add", 3, true, 1, "Adds a record to a zone",
	    "add <zonename> <recno> <recname> [<recttl>] <rectype> <recdata> [<comment>]\n"
	    "Adds a record to a zone.  Providing <recno> as -1 adds the record at the \n"
	    "end of the zone. \n"
	    "Example: add - -1 test.record 1d A 10.2.3.4 ; this is a comment",
	    &xwApplicationSkin::doCmdAdd},
	{"addDevice", 4, true, 4, "Adds a device to the enclosing IP range",
	    "addDevice <address> [<CFx>=<value>]*\n"
	    "Adds a device to the enclosing IP range. The IP Address <address> is locked for\n"
	    "use in DNS. <CFx> is the name of a custom property to set the value to <value>\n"
	    "and you can set more than one custom property at a time.",
	    &xwApplicationSkin::doCmdAddModifyDevice},
	{"addDHCPServer", 5, true, 2, "Adds a DHCP server to the list of known DHCP servers",
	    "addDHCPServer <server> [<proxy>] [address=<value>] type=(MS|ISC|IOS)\n"
	    "              [user=<value>] [password=<value>] [<CFx>=<value>]*\n"
	    "Adds a DHCP server to the list of known servers. The user and password\n"
	    "parameters are only used for Cisco IOS servers",
	    &xwApplicationSkin::doCmdAddDHCPServer},
	{"addIPRange", 7, true, 4, "Adds an IP range",
	    "addIPRange <IP range> title=\"IP Range title\" [subnet=t/f] [locked=t/f]\n"
	    "           [autoassign=t/f] [sc=<save comment>] [<CFx>=<value>]*\n"
	    "Adds an IP range.  The IP range can be in one of the following formats:\n"
	    "   1.2.3.0/24\n"
	    "   1.2.3/24\n"
	    "   1.2.3.1-1.2.3.2\n"
	    "   1.2.3.0/255.255.255.0\n"
	    "Example: addIPRange 10.10.10.0/24 title=\"Internal\" subnet=t custom=\"My range\"",
	    &xwApplicationSkin::doCmdAddModifyIPRange},
	{"addScope", 9, true, 2, "Adds a scope to a DHCP server",
	    "addScope <subnet> <server> <title>\n"
	    "         [c=<comment>] [sc=<save comment>] [<CFx>=<value>]*\n"
	    "Adds a scope to a DHCP server.",
	    &xwApplicationSkin::doCmdAddScope},
	{"addServer", 10, false, 1, "Adds a name server to the list of known servers",
	    "addServer <server> [<proxy>] [address=<value>] type=(MS|BIND)[<CFx>=<value>]*\n"
	    "Adds a name server to the list of known servers.",
	    &xwApplicationSkin::doCmdAddServer},
	{"addSlaveZone", 11, true, 1, "Adds a slave zone to a server",
	    "addSlaveZone <zonename> <server> <master address>+\n"
	    "Adds a slave zone to a server. There must be at least one master IP address but\n"
	    "you can specify more then one.\n"
	    "Note: You can use a dash instead of a zone name to specify the last zone used.",
	    &xwApplicationSkin::doCmdAddSlaveZone},
	{"addZone", 12, true, 1, "Adds a zone to a list of servers",
	    "addZone [-DS [DP=<FQDN>]] <zonename> <server>\n"
	    "        [* | <slave>+] [<CFx>=<value>]*\n"
	    "Adds a zone to a list of servers. -DS argument specifies that the zone\n"
	    "created should be an Active Directory zone. -DP specifies the directory\n"
	    "partition where the zone will be stored. <FQDN> specifies a fully qualified\n"
	    "domain name or can be one of the following: /domain, /forest or /legacy.\n"
	    "Slave servers are optional and you can specify more than one. You can also use\n"
	    "* instead of slave servers to add the zone as a slave zone to all servers\n"
	    "besides the master server.",
	    &xwApplicationSkin::doCmdAddZone},
	{"addSpace", 13, true, 8, "Adds an address space",
	    "addSpace <addressspacename> [<description>]\n"
	    "Adds an address space to the system.",
	    &xwApplicationSkin::doCmdAddSpace},
	{"backup", 14, true, 8, "Creates a backup of the Corvane Central database",
	    "backup [-f] [<path>]\n"
	    "Creates a backup of the Corvane Central database.\n"
	    "If no pathname is specified, the backup file will be created in the Corvane\n"
	    "Central data directory. If a backup file already exist and the -f argument is\n"
	    "not provided the command will fail with an error.",
	    &xwApplicationSkin::doCmdBackup},
	{"close", 16, true, 1, "Closes a zone without saving changes",
	    "close <zonename>\n"
	    "Closes a zone without saving changes.\n"
	    "Note: You can use a dash instead of a zone name to specify the last zone used.",
	    &xwApplicationSkin::doCmdClose},
	{"closeAll", 17, true, 1, "Closes all zones without saving changes",
	    "closeAll\n"
	    "Closes all zones without saving changes.",
	    &xwApplicationSkin::doCmdCloseAll},
	{"defaultTTL", 18, true, 1, "Gets or sets the default TTL for a zone",
	    "defaultTTL <zonename> [<value>]\n"
	    "Gets or sets the default TTL for a zone.\n"
	    "If no value is provided the command returns the current value.\n"
	    "Note: You can use a dash instead of a zone name to specify the last zone used.",
	    &xwApplicationSkin::doCmdDefaultTTL},
	{"delete|del", 19, true, 1, "Deletes a record in a zone",
	    "delete <zonename> <recno>\n"
	    "Deletes a record in a zone.\n"
	    "Note: You can use a dash instead of a zone name to specify the last zone used.",
	    &xwApplicationSkin::doCmdDelete},
	{"deleteZone", 20, true, 1, "Deletes a zone",
	    "deleteZone <zonename> [<server>+]\n"
	    "Deletes a zone.\n"
	    "You can specify more then one server to remove the zone from if no servers are\n"
	    "provided the zone will be removed from all servers.\n"
	    "Note: You can use a dash instead of a zone name to specify the last zone used.",
	    &xwApplicationSkin::doCmdDeleteZone},
	{"delRec", 21, true, 1, "Deletes a record in a zone",
	    "delRec <zonename> <recname> <rectype> <recdata>\n"
	    "Deletes all records that match <recname>, <rectype> and <recdata> from the\n"
	    "zone <zonename>.  Instead of <recdata> you can specify a wildcard (*) that\n"
	    "will match all data values.\n"
	    "Note: You can use a dash instead of a zone name to specify the last zone used.",
	    &xwApplicationSkin::doCmdDelRec},
	{"DHCPServer", 22, true, 2, "Perform various actions on DHCP servers",
	    "DHCPServer <server> <command>\n"
	    "Perform various actions on DHCP servers.\n"
	    "The following commands are supported:\n"
	    "   show optionvalue [all]\n"
	    "      Show DHCP server options.\n"
	    "   set optionvalue [sc=<savecomment>] [<field1>=<value1>] [<value2>]*\n"
	    "      Set DHCP server option.\n"
	    "   delete optionvalue <OptCode>\n"
	    "      Delete DHCP server option.\n"
	    "   show properties [all]\n"
	    "      Show DHCP server properties.\n"
	    "   set property [sc=<savecomment>] [<field1>=<value1>] [<field2>=<value2>]*\n"
	    "      Set DHCP server properties",
	    &xwApplicationSkin::doCmdDHCPServer},
	{"DHCPServers", 23, true, 2, "Lists all available DHCP servers",
	    "DHCPServers\n"
	    "Lists all available DHCP servers.",
	    &xwApplicationSkin::doCmdDHCPServers},
	{"disable", 24, true, 1, "Disables a record in a zone",
	    "disable <zonename> <recno>\n"
	    "Disables a record in a zone.\n"
	    "Note: You can use a dash instead of a zone name to specify the last zone used.",
	    &xwApplicationSkin::doCmdDisable},
	{"echo", 25, false, 0, "Echoes text to current output",
	    "echo <text>\n"
	    "Echoes <text> to current output.",
	    &xwApplicationSkin::doCmdEcho},
	{"edit", 26, true, 1, "Changes a record in a zone",
	    "edit <zonename> <recno> <record>\n"
	    "Changes a record in a zone.\n"
	    "The new record must be of the same type as the old one.\n"
	    "Note: You can use a dash instead of a zone name to specify the last zone used.",
	    &xwApplicationSkin::doCmdEdit},
	{"editDHCPServerName", 27, true, 2, "Changes a DHCP server's name",
	    "editDHCPServerName <server> [name=<server name>] [proxy=<proxy name>]\n"
	    "                   [address=<value>]\n"
	    "Changes a DHCP server's name.",
	    &xwApplicationSkin::doCmdEditDHCPServerName},
	{"editServerName", 28, true, 1, "Changes a server's name",
	    "editServerName <server> [name=<server name>[:<server port>]] [proxy=<value>]\n"
	    "\t\t\t\t\t[address=<value>]\n"
	    "Changes a server's name.",
	    &xwApplicationSkin::doCmdEditServerName},
	{"enable", 29, true, 1, "Enables a record in a zone",
	    "enable <zonename> <recno>\n"
	    "Enables a record in a zone.\n"
	    "Note: You can use a dash instead of a zone name to specify the last zone used.",
	    &xwApplicationSkin::doCmdDisable},
	{"execute", 30, false, 0, "Executes a script file",
	    "execute <filename>\n"
	    "Executes a script file.",
	    &xwApplicationSkin::doCmdExecute},
	{"export", 31, true, 1, "Exports a zone to an external file",
	    "export [-aging] <zonename> <filename>\n"
	    "Exports a zone to an external file.\n"
	    "The -aging argument specifies that if this is a Windows zone that has\n"
	    "scavenging active, the zonefile will contain the aging values for each record.\n"
	    "Note: You can use a dash instead of a zone name to specify the last zone used.",
	    &xwApplicationSkin::doCmdExport},
	{"exportdata", 32, true, 8, nullptr,
	    nullptr,
	    &xwApplicationSkin::doCmdExportData},
	{"findRec", 33, true, 1, "Finds a records in a zone",
	    "findRec <zonename> <recname> <rectype> <recdata>\n"
	    "Finds all records that match <recname>, <rectype> and <recdata> from the\n"
	    "zone <zonename>. Instead of <recdata> you can specify a wildcard (*) that will\n"
	    "match all data values.\n"
	    "Note: You can use a dash instead of a zone name to specify the last zone used.",
	    &xwApplicationSkin::doCmdDelRec},
	{"help|?|h", 34, false, 0, "Prints out this help screen",
	    "help [<command>]\n"
	    "Prints out help information. If a command name is provided as an argument it\n"
	    "will print out more detailed information about that command.",
	    &xwApplicationSkin::doCmdHelp},
	{"logMessages", 35, true, 0, "Shows the system log messages",
	    "logMessages [data=<text>] [from=<fromdate>] [to=<todate>] [fmt=(ymd|dmy|mdy)]\n"
	    "Shows the system log messages.",
	    &xwApplicationSkin::doCmdLogMessages},
	{"import", 36, true, 1, "Imports a zone from an external file",
	    "import [-DS [DP=<FQDN>]] [-aging] <zonename> <server>\n"
	    "       [* | <slave>+] <filename>\n"
	    "Imports a zone from an external file. -DS argument specifies that the zone\n"
	    "created should be an Active Directory zone. -DP specifies the directory\n"
	    "partition where the zone will be stored. <FQDN> specifies a fully qualified\n"
	    "domain name or can be one of the following: /domain, /forest or /legacy.\n"
	    "-aging argument specifies that if the zone is created on a Microsoft Windows\n"
	    "server and <filename> is a zonefile that contains aging values for the records,\n"
	    "the aging values will be honored when the zone is created.\n"
	    "You can also use * instead of slave servers to add the zone as a slave zone\n"
	    "to all servers besides the master server.",
	    &xwApplicationSkin::doCmdAddZone},
	{"importdata", 37, true, 8, nullptr,
	    nullptr,
	    &xwApplicationSkin::doCmdImportData},
	{"ipRanges", 38, true, 4, "Lists all available IP ranges",
	    "ipRanges [-d] [-e] <filter>*\n"
	    "Lists all available IP ranges.\n"
	    "If -d is specified, detailed information are displayed.\n"
	    "If -e is specified, all ranges are listed in the <from>-<to> format.\n"
	    "You can use the name and value of a custom property as a filter.\n"
	    "The format of the filter is: [<label>:<value>].\n"
	    "Example: [Responsible Person:Joe]",
	    &xwApplicationSkin::doCmdIPRanges},
	{"isConnected", 39, false, 0, "Returns true if we are connected to Corvane Central",
	    "isConnected\n"
	    "Prints \"true\" if you are connected to Corvane Central,\n"
	    "or \"false\" if you are not.",
	    &xwApplicationSkin::doCmdIsConnected},
	{"listHosts", 40, true, 4, "Lists all host in an IP range",
	    "listHosts [-f] [-d] <IP range>\n"
	    "Lists all host in an IP range.\n"
	    "If -f is specified, you will not be warned when you try to open a\n"
	    "large IP range.\n"
	    "If -d is specified, more detailed information is printed.\n"
	    "The IP range can be in one of the following formats:\n"
	    "   1.2.3.0/24\n"
	    "   1.2.3/24\n"
	    "   1.2.3.1-1.2.3.2\n"
	    "   1.2.3.0/255.255.255.0",
	    &xwApplicationSkin::doCmdListHosts},
	{"login", 41, false, 0, "Logs on to Corvane Central",
	    "login <server> <username> <password>\n"
	    "Logs on to Corvane Central.\n"
	    "If you do not specify the server, user name and password, you will be prompted",
	    &xwApplicationSkin::doCmdLogin},
	{"modifyDevice", 42, true, 4, "Modifies a device (IP Address)",
	    "modifyDevice <address> [<CFx>=<value>]*\n"
	    "Changes custom properties for a device.\n"
	    "You can change multiple properties at the same time.",
	    &xwApplicationSkin::doCmdAddModifyDevice},
	{"modifyIPRange", 43, true, 4, "Modifies an IP range",
	    "modifyIPRange <IP range> [subnet=t/f] [locked=t/f] [autoassign=t/f]\n"
	    "              [sc=<save comment>] [<CFx>=<value>]*\n"
	    "Modifies an IP range.\n"
	    "The IP range can be in one of the following formats:\n"
	    "   1.2.3.0/24\n"
	    "   1.2.3/24\n"
	    "   1.2.3.1-1.2.3.2\n"
	    "   1.2.3.0/255.255.255.0\n"
	    "Example: modifyIPRange  10.10.10.0/24 locked=t",
	    &xwApplicationSkin::doCmdAddModifyIPRange},
	{"modifyZoneOptions", 44, true, 1, "Modifies options for a zone",
	    "modifyZoneOptions <zonename> [allow-xfer=all|none|ns|<servers>]\n"
	    "                  [notify=all|none|<servers>]\n"
	    "Modifies options for a master zone on a Windows DNS Server.\n"
	    "The <servers> argument is a comma separated list of IP addresses.\n"
	    "Note: This command is not supported for Windows 2000 DNS Server.",
	    &xwApplicationSkin::doCmdModifyZoneOptions},
	{"open", 45, true, 1, "Opens a zone",
	    "open <zonename>\n"
	    "Opens a zone from server.\n"
	    "Note: You can use a dash instead of a zone name to specify the last zone used.",
	    &xwApplicationSkin::doCmdOpen},
	{"print", 46, true, 1, "Print out one or more record from a zone",
	    "print [-l] <zonename> [<range>]\n"
	    "Prints out a zone.\n"
	    "<range> is optional and can be on the form <first recno>[-<last recno>].\n"
	    "If -l is specified line number is printed along with each record.\n"
	    "Note: You can use a dash instead of a zone name to specify the last zone used.",
	    &xwApplicationSkin::doCmdPrint},
	{"prompt", 47, false, 0, "Changes the prompting mode",
	    "prompt [on/off]\n"
	    "Changes the prompting mode.\n"
	    "With prompting on, you will be asked to confirm any drastic changes before\n"
	    "they are performed. When prompting is turned off, you will not be asked. If no\n"
	    "argument is given the current prompting value is printed.",
	    &xwApplicationSkin::doCmdPrompt},
	{"quit|exit", 48, false, 0, "Quits the program",
	    "quit\n"
	    "Quits the program.",
	    &xwApplicationSkin::doCmdQuit},
	{"refresh", 49, true, 1, "Reloads a zone from a server",
	    "refresh [<zonename>]\n"
	    "Reloads a zone from the DNS server. If no zone name is specified,  the list\n"
	    "of known zones and servers is reloaded.\n"
	    "Note: You can use a dash instead of a zone name to specify the last zone used.",
	    &xwApplicationSkin::doCmdRefresh},
	{"reloadZones", 50, true, 1, "Reloads the list of zones from a server",
	    "reloadZones [<server>]\n"
	    "Reloads the list of zones from a server.\n"
	    "If no server name is specified, the list of zones is reloaded from all servers.\n"
	    "This command differs from refresh in that it forces all server configuration to\n"
	    "be reread.",
	    &xwApplicationSkin::doCmdReloadZones},
	{"reloadScopes", 51, true, 2, "Reloads the list of scopes from a server",
	    "reloadScopes [<server>]\n"
	    "Reloads the list of scopes from a server.\n"
	    "If no server is specified then list of scopes is reloaded from all servers.",
	    &xwApplicationSkin::doCmdReloadScopes},
	{"removeDevice", 52, true, 4, "Removes a device (IP Address)",
	    "removeDevice <address>\n"
	    "Removes a device (IP Address).",
	    &xwApplicationSkin::doCmdRemoveDevice},
	{"removeDHCPServer", 53, true, 2, "Removes a DHCP server from the list of known servers",
	    "removeDHCPServer <server> [sc=<save comment>]\n"
	    "Removes a DHCP server from the list of known servers.",
	    &xwApplicationSkin::doCmdRemoveDHCPServer},
	{"removeIPRange", 54, true, 4, "Removes an IP range",
	    "removeIPRange <IP range>  [sc=<save comment>]\n"
	    "Removes an IP range.\n"
	    "The IP range can be in one of the following formats:\n"
	    "   1.2.3.0/24\n"
	    "   1.2.3/24\n"
	    "   1.2.3.1-1.2.3.2\n"
	    "   1.2.3.0/255.255.255.0",
	    &xwApplicationSkin::doCmdRemoveIPRange},
	{"removeScope", 55, true, 2, "Removes a scope from a DHCP server",
	    "removeScope <ScopeAddress> [server=<dhcp server>] [sc=<savecomment>]\n"
	    "Removes a scope from a DHCP server.",
	    &xwApplicationSkin::doCmdRemoveScope},
	{"removeServer", 56, true, 1, "Removes a server from the list of known servers",
	    "removeServer <servername> [sc=<save comment>]\n"
	    "Removes a DNS server from the list of known servers.",
	    &xwApplicationSkin::doCmdRemoveServer},
	{"replaceZone", 57, true, 1, "Replaces zone contents with data from an external file",
	    "replaceZone <zonename> <filename>\n"
	    "Replaces zone contents with data from an external file.",
	    &xwApplicationSkin::doCmdReplaceZone},
	{"save", 58, true, 1, "Saves a zone",
	    "save <zonename> [range=<ip range>] [sc=<comment>]\n"
	    "Save changes done on a zone.\n"
	    "Note: You can use a dash instead of a zone name to specify the last zone used.",
	    &xwApplicationSkin::doCmdSave},
	{"scope", 59, true, 2, "Perform various actions on DHCP scopes",
	    "scope <ScopeAddress> <command>\n"
	    "Perform various actions on DHCP scopes.\n"
	    "\n"
	    "The following commands are supported:\n"
	    "   enable [server=<server>]\n"
	    "       - Enable a scope on a DHCP server.\n"
	    "   disable [server=<server>]\n"
	    "       - Disable a scope on a DHCP server.\n"
	    "   show reservedip\n"
	    "       - Displays all reservations in a a scope.\n"
	    "   show excluderange\n"
	    "       - Displays all exclude ranges in a DHCP scope.\n"
	    "   show iprange\n"
	    "       - Displays all ip ranges in a DHCP scope.\n"
	    "   show leases\n"
	    "       - Displays all leases in a DHCP scope.\n"
	    "   show properties\n"
	    "       - Displays properties and custom properties of DHCP scope.\n"
	    "   <server> add excluderange <StartIP> <EndIP> [sc=<savecomment>]\n"
	    "       - Adds an exclude range to a DHCP scope.\n"
	    "   <server> delete excluderange <StartIP> <EndIP> [sc=<savecomment>]\n"
	    "      - Deletes an exclude range from a DHCP scope.\n"
	    "   <server> add iprange <StartIP> <EndIP> [failover-peer] [sc=<savecomment>]\n"
	    "      - Adds an ip range (pool) to a DHCP scope.\n"
	    "   <server> delete iprange <StartIP> <EndIP> [sc=<savecomment>]\n"
	    "      - Deletes an ip range (pool) from a DHCP scope.\n"
	    "   add reservedip <ReservedIP> <MAC_Address> n=<ClientName>\n"
	    "      [c=<ClientComment>(MS DHCP only)] [t=<ClientType>(DHCP | BOOTP | BOTH)]\n"
	    "      [d=<DDNSHostName>] [sc=<savecomment>]\n"
	    "       - Adds reservation to a DHCP scope.\n"
	    "   delete reservedip <ReservedIP> [sc=<savecomment>]\n"
	    "       - Deletes a reservation from a DHCP scope.\n"
	    "   set property [sc=<savecomment>] [<field1>=<value1>] [<field2>=<value2>]* \n"
	    "       - set properties for scope.\n"
	    "   show optionvalue\n"
	    "       - Show DHCP scope options.\n"
	    "   [<server>] set optionvalue [<field>=<value>,[<value2>]*]\n"
	    "       [sc=<savecomment>]\n"
	    "       - Set DHCP scope option.\n"
	    "   [<server>] delete optionvalue <OptCode>\n"
	    "       - Delete DHCP scope option.\n"
	    "   show reservedoptionvalue <ReservedIP>\n"
	    "       - Show DHCP scope reservation options.\n"
	    "   set reservedoptionvalue <ReservedIP> [<field>=<value>[,<value2>]*]\n"
	    "      [sc=<savecomment>]\n"
	    "       - Set DHCP scope reservation option.\n"
	    "   delete reservedoptionvalue <ReservedIP> <OptCode>\n"
	    "      - Delete DHCP scope reservation option.",
	    &xwApplicationSkin::doCmdScope},
	{"scopes", 60, true, 2, "Lists DHCP scopes",
	    "scopes [-s] [-d] [<server>]\n"
	    "Lists DHCP scopes.\n"
	    "If <server> is specified then it will only list scopes on that server.\n"
	    "If the -s parameter is used, the command considers split scopes when\n"
	    "calculating free addresses in address pools.  When the -d parameter is used,\n"
	    "availability of free addresses for individual split scope instances is\n"
	    "also displayed.",
	    &xwApplicationSkin::doCmdScopes},
	{"sendMessage", 61, true, 0, "Sends a message to all Corvane Consoles",
	    "sendMessage <message>\n"
	    "Sends a message to all Corvane Consoles. You need to\n"
	    "have administrator privileges to use this command.",
	    &xwApplicationSkin::doCmdSendMessage},
	{"serverInfo", 62, true, 1, "Lists information about a server",
	    "serverInfo <server>\n"
	    "Shows information about a DNS server.",
	    &xwApplicationSkin::doCmdServerInfo},
	{"servers", 63, true, 1, "Lists all available servers",
	    "servers\n"
	    "Lists all available DNS servers.",
	    &xwApplicationSkin::doCmdServers},
	{"sleep", 64, false, 0, "Sleeps for specified number of seconds",
	    "sleep <sec>\n"
	    "Sleeps for specified number of seconds.",
	    &xwApplicationSkin::doCmdSleep},
	{"spaces", 65, true, 8, "Lists all address spaces",
	    "addressSpaces\n"
	    "Lists all address spaces.",
	    &xwApplicationSkin::doCmdSpaces},
	{"space", 66, true, 8, "Gets or sets the current address space",
	    "addressSpace [<addressSpace>]\n"
	    "Gets or sets the current address space.\n"
	    "If no address space is provided the command returns the current address space.",
	    &xwApplicationSkin::doCmdSpace},
	{"test", 67, false, 0, nullptr,
	    nullptr,
	    &xwApplicationSkin::doCmdTest},
	{"timer", 68, false, 0, nullptr,
	    nullptr,
	    &xwApplicationSkin::doCmdTimer},
	{"users", 69, true, 0, "Returns a list of all users",
	    "users [-d]\n"
	    "Returns a list of all users.\n"
	    "If -d is specified, detailed information are displayed.",
	    &xwApplicationSkin::doCmdUsers},
	{"verify", 70, true, 1, "Syntax checks a zone",
	    "verify <zonename>\n"
	    "Syntax checks a zone.\n"
	    "Returns a list of syntax errors, or nothing if the zone doesn't contain any.\n"
	    "Note: You can use a dash instead of a zone name to specify the last zone used.",
	    &xwApplicationSkin::doCmdVerify},
	{"version", 71, false, 0, "Returns the version number of the program",
	    "version\n"
	    "Returns the version number of the program.",
	    &xwApplicationSkin::doCmdVersion},
	{"who", 72, true, 0, "Returns a list of users that are logged in",
	    "who\n"
	    "Returns a list of users that are logged in.",
	    &xwApplicationSkin::doCmdWho},
	{"history|zoneHistory", 73, true, 1, "Queries history log",
	    "history [zone=<zonename>] [user=<username>] [from=<fromdate>] [to=<todate>]\n"
	    "            [fmt=(ymd|dmy|mdy)] [data=<text>] [limit=n]\n"
	    "Queries the history log. You can filter the results by zone name, user name,\n"
	    "data and a date range. You can also use the limit parameter to specify the\n"
	    "maximum number of entries to return (default limit is 1000 entries)",
	    &xwApplicationSkin::doCmdHistory},
	{"zoneInfo", 74, true, 1, "Lists information about a zone",
	    "zoneInfo <zonename>\n"
	    "Lists information about a zone.",
	    &xwApplicationSkin::doCmdZoneInfo},
	{"zoneOptions", 75, true, 1, "Returns options for a zone",
	    "zoneOptions <zonename>\n"
	    "Returns options for a zone.",
	    &xwApplicationSkin::doCmdZoneOptions},
	{"zoneModified", 76, true, 1, "Returns indication on whether a zone has been modified",
	    "zoneModified <zonename>\n"
	    "Shows whether a zone has been modified.",
	    &xwApplicationSkin::doCmdZoneModified},
	{"zones", 77, true, 1, "Lists all available zones",
	    "zones [-n] [<server>]\n"
	    "Lists all available zones.\n"
	    "If -n is specified, zones are sorted alphabetically. If omitted, forward zones\n"
	    "are listed first, then reverse zones and finally slave zones.\n"
	    "The argument <server> is optional. If provided, the command only lists\n"
	    "zones on the specified server.",
	    &xwApplicationSkin::doCmdZones},
	{"countFreeAddresses", 78, true, 8, nullptr,
	    nullptr,
	    &xwApplicationSkin::doCmdCountFreeAddresses},
};

// Answers help in one of three ways, decided by the row that findCommand returns for the typed
// word. A row with help text has that text printed. The row whose commandID is kEmptyCommandID,
// having no text, leads to the list of commands. Any other row without text is reported as
// unknown, just like a word that matches no row. The result is true when help was printed and
// false when a message was reported instead. The method changes no row: the texts come from the
// command table, so a new command's help is written there and not here.
bool xwApplicationSkin::doCmdHelp(std::istream& inArguments)
{
	// Starts empty and stays empty when nothing follows help, since the extraction below then
	// stores no characters. The empty word is still looked up like any other, so a bare help needs
	// no branch of its own before the lookup.
	std::string theWord;
	// Plain extraction, not getNextWord: it skips leading white space and stops at the next, and
	// quotes have no special meaning. With the arguments "add zone" the word is add and zone is
	// never looked at; a quoted name keeps its quote characters and is looked up with them. An
	// unclosed quote therefore raises no exception here, as it would in getNextWord. At the end of
	// the input the stream is left in a failed state, so nothing more can be read from inArguments
	// after this without clearing it.
	inArguments >> theWord;
	// The lookup alone decides which spellings match a row, for instance those separated by '|' in
	// its names. This method compares no names itself, so a change to the matching belongs in
	// findCommand. The row is only read here, and it is not this method's to delete.
	const commandEntry* const theCommand = findCommand(theWord);
	// Must come before the tests below, which all read through the pointer. A bare help has to get
	// past this point too: the list depends on findCommand returning a row for the empty word,
	// which is why the table holds a row with empty names.
	if (!theCommand)
	{
		// The typed word takes the place of $c, so help foo reports: Unknown command "foo". The
		// text goes through the message reporter and not straight to std::cout, where the help
		// itself is written.
		qvMessageReporter::reportMessage(qvMessage("Unknown command \"$c\".", 'c', theWord));
		// The list of commands is not printed as a substitute for an unknown name; the caller gets
		// a failure and the message only.
		return false;
	}
	// A null pointer and an empty string both count as no help. The pointer has to be tested
	// first, because reading the first character through a null one is undefined. This test also
	// comes before the one on commandID: if the row with empty names were ever given a helpText, a
	// bare help would print that text and the list could no longer be reached.
	if (theCommand->helpText && *theCommand->helpText)
	{
		// The help texts in the table end without a line break, so std::endl supplies the last one
		// and flushes. A text that ended in its own "\n" would be followed by a blank line.
		std::cout << theCommand->helpText << std::endl;
		// The text is printed whether or not the row has a handler: the row "#|rem" has nullptr as
		// its handler and still has help to show.
		return true;
	}
	// Only rows without help text get this far, and the ID tells the two kinds apart. The row for
	// exportdata, with nullptr as its text, has an ID of its own and is turned away here; the row
	// kept for an empty command line goes on to the list. The test has to be on the ID, since both
	// rows lack the same texts.
	if (theCommand->commandID != kEmptyCommandID)
	{
		// A hidden command has no help.
		qvMessageReporter::reportMessage(qvMessage("Unknown command \"$c\".", 'c', theWord));
		// The same message and result as for a word that matches no row, so the answer does not
		// reveal that the command exists. Giving such a row a helpText is enough to make help show
		// it by name; appearing in the list depends on its shortDescription instead.
		return false;
	}
	// std::cout is shared by the whole program and its alignment setting outlasts this method, so
	// the flags are kept here and put back after the list. This has to happen before setf below,
	// or the changed flags would be the ones saved.
	const std::ios_base::fmtflags theFlags = std::cout.flags();
	// Pads on the right of the name, so that the descriptions line up in a column. The second
	// argument is the mask that clears the earlier alignment bits first; without it, left could
	// end up set together with right or internal. Unlike the width, this setting holds for the
	// whole loop and is made once.
	std::cout.setf(std::ios_base::left, std::ios_base::adjustfield);
	// Walks the registered rows in the order itsCommands yields them; nothing is sorted here. Only
	// the row is used, as the ID is not printed. The loop looks at no other condition of a row,
	// such as its flag or its group number, so the list is the same whatever the state of the
	// session.
	for (const auto& [theID, theRow] : itsCommands)
	{
		// Leaves out the row with empty names and the commands meant to stay unlisted: exportdata,
		// importdata, test, timer and countFreeAddresses have nullptr here. In the table
		// shortDescription and helpText are either both given or both null. Keep them so: a row
		// with only a description would be listed, yet help on its name would call it unknown.
		if (!theRow->shortDescription || !*theRow->shortDescription)
			continue;
		// A std::string must not be built from a null pointer, so a row without names is given an
		// empty one. The copy is also what makes find and substr available for the cut below.
		const std::string theNames = theRow->names ? theRow->names : "";
		// The width applies to the next formatted output only and then falls back to 0, so it has
		// to be set again for each row, directly before the name. Set once ahead of the loop, it
		// would pad the first name alone. It is a minimum and cuts nothing.
		std::cout.width(18);
		// Shows the first name only. For "delete|del" find returns 6 and substr(0, 6) gives
		// delete, which is padded with 12 blanks to 18 characters. For "add" there is no '|', find
		// returns npos, and substr takes the whole name, followed by 15 blanks. The name that
		// should appear in the list must therefore stand first in the row's names; the others
		// still show nowhere in it. The cut is made before printing, as the width pads the one
		// string it is given.
		std::cout << theNames.substr(0, theNames.find('|'));
		// The width is back to 0 by now, so the description is printed unpadded. The full stop is
		// added here, which is why the short descriptions in the table have none: "Adds a record
		// to a zone" comes out as "Adds a record to a zone." and a stop in the table would be
		// doubled.
		std::cout << theRow->shortDescription << ".\n";
	}
	// Every row has ended its own line, so this '\n' makes an empty line between the list and the
	// note. The rows end in a plain "\n", and the std::endl here flushes them all at once.
	std::cout << '\n' << kDeprecationNote << std::endl;
	// Puts back the alignment that was in force before the list, so that later output with a width
	// is not left-aligned by accident. The width is not part of these flags and needs no
	// restoring, having been used up by the last name. No path leaves the method between the
	// saving and this line, so a return added to the loop would have to restore the flags as well.
	std::cout.flags(theFlags);
	// Listing the commands counts as success, just as printing the help of one command does.
	return true;
}
