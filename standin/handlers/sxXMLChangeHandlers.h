// The XML commands that change the data set: each applies its change after the command passed the
// fixture's checks and before its answer goes out. A command of these that the fixture lists
// without an answer is answered with its empty response element; one it does not list is refused.
//  - SetProperties: the "enabled" property of a DHCP server reference ("0" disables, any other
//    value enables); other properties and objects are answered without a change.
//  - RemoveObjects: the AD forests among the references leave the data set with their sites, the
//    cloud services with their subscriptions and networks, and the cloud networks.
//  - RemoveFromCloudNetwork: the ranges of "rangeRefs" leave their cloud network.
#pragma once

#include <string>
#include <vector>

class TiXmlElement;
struct sxDataSet;

namespace sxXMLChangeHandlers
{
// Whether the command has a change of its own; and every such command.
bool changes(const std::string& inCommand);
std::vector<std::string> names();
// Applies the command's change; does nothing for a command without one.
void apply(const TiXmlElement& inCommand, sxDataSet& ioData);
}
