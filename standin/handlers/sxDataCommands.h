// XML commands that change the data set or answer from it instead of from the fixture's answer
// documents: moving objects into an address space, the current address space, adding an address
// space, placing ranges in a cloud network and removing cloud services and networks, the free
// addresses of a subnet and the options a DHCP object inherits. The cloud objects and the address
// spaces live in the fixture's answer documents of the commands that list them, so a change edits
// those documents; the current address space is the session's own. Objects that the data set does
// not hold are reported per object in the reply's "errors" element, one "objectError" (ref, error)
// each; the rest of the command still applies.
#pragma once

#include <string>
#include <vector>

#include "qvTypes.h"
#include "sxRequest.h"

class TiXmlDocument;
class TiXmlElement;

namespace sxDataCommands
{
// Writes the answer document (its top element the command's name followed by "Response"); 0, or
// an error code with the response's error message set.
typedef un16 (*handler)(sxRequest& ioRequest, const TiXmlElement& inCommand, TiXmlDocument& outAnswer);

// The handler of the command, or null.
handler find(const std::string& inCommand);
bool handles(const std::string& inCommand);
// The answer the session's own state gives the command, which wins over the fixture's: the
// current address space once the session chose one. False when there is none.
bool sessionAnswer(const sxRequest& inRequest, const std::string& inCommand, TiXmlDocument& outAnswer);

// One per-object error of a reply.
struct objectError
{
	std::string itsRef;
	std::string itsError;
};
// The reply: the command's response element, with an "errors" element when there are errors.
void writeAnswer(TiXmlDocument& outAnswer, const std::string& inCommand, const std::vector<objectError>& inErrors);

// Removes a cloud service ({#35-#n}) with its account subscriptions and their networks, or a cloud
// network ({#30-#n}), from the listing documents; false when the data set holds no such object.
bool removeCloudObject(sxDataSet& ioData, const std::string& inReference);
}
