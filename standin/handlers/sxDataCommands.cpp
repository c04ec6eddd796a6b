/*
 * Carries out the XML data commands on the data set. A handler looked up by command name reads the
 * command element, changes or queries the data, and builds its answer through writeAnswer. Address
 * spaces and cloud objects exist here as the XML text of the listing answers in itsXMLCommands, so
 * helpers parse a listing, edit the copy and write it back for later commands to see. Problems
 * with single objects go into the answer's errors while the handler still returns 0; a nonzero
 * return rejects the whole command. The current address space belongs to the session, and
 * sessionAnswer answers from there.
 */
#include "handlers/sxDataCommands.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "datastruct/qvObjReference.h"
#include "netobjects/qvNetResponse.h"
#include "util/qvIPAddress.h"

namespace
{
// These numbers are compared with the type of a qvObjReference. In a reference such as {#25-#4}
// the type is 25 and the ID is 4.
constexpr un32 kMovedDNSServer = 2;
constexpr un32 kMovedDHCPServer = 3;
constexpr un32 kPlacedRange = 6;
constexpr un32 kMovedAddress = 8;
constexpr un32 kRemovedNetwork = 30;
constexpr un32 kRemovedService = 35;
constexpr un32 kAddressSpaceType = 25;

constexpr const char* kUnknownObject = "The object is not known.";
constexpr const char* kUnknownSpace = "The address space is not known.";
constexpr const char* kUnknownNetwork = "The cloud network is not known.";
constexpr const char* kNotARange = "The object is no IP range.";

// A null parent, a missing child and a child without text all give an empty string. Callers that
// must tell a missing element from an empty one, as for "mask" and "policyName", look for the
// element themselves.
std::string dataChildText(const TiXmlElement* inParent, const char* inChild)
{
	const TiXmlElement* const theChild = inParent ? inParent->FirstChildElement(inChild) : nullptr;
	const char* const theText = theChild ? theChild->GetText() : nullptr;
	return theText ? theText : "";
}

// The answer document the fixture gives the listing command; false when it gives none.
bool readDataListing(const sxDataSet& inData, const std::string& inCommand, TiXmlDocument& outDocument)
{
	// Looks up with find, because operator[] would add an empty entry to the data set. An answer
	// with a nonzero code is an error and counts as no listing.
	const auto theEntry = inData.itsXMLCommands.itsCommands.find(inCommand);
	if (theEntry == inData.itsXMLCommands.itsCommands.end() || !theEntry->second.itsHasAnswer ||
	    theEntry->second.itsAnswer.itsCode != 0)
		return false;
	outDocument.Parse(theEntry->second.itsAnswer.itsDocument.c_str());
	// Insisting on a root element here lets callers use RootElement() without a null check after a
	// true result.
	return !outDocument.Error() && outDocument.RootElement();
}

// Replaces the document text and nothing else: itsHasAnswer and the code stay as they are. The
// entry must therefore already be one that readDataListing accepts, or be set up first as
// addAddressSpace does.
void writeDataListing(sxDataSet& ioData, const std::string& inCommand, const TiXmlDocument& inDocument)
{
	TiXmlPrinter thePrinter;
	// Stream printing leaves out indentation and line breaks, so the stored text stays compact.
	thePrinter.SetStreamPrinting();
	inDocument.Accept(&thePrinter);
	ioData.itsXMLCommands.itsCommands[inCommand].itsAnswer.itsDocument = thePrinter.Str();
}

// The list element of a listing ("cloudServices" under the response element), or null.
TiXmlElement* dataListOf(TiXmlDocument& ioDocument, const char* inList)
{
	TiXmlElement* const theTop = ioDocument.RootElement();
	return theTop ? theTop->FirstChildElement(inList) : nullptr;
}

// Removes the list's items whose child holds one of the texts; the references of the removed
// items (their "ref") go to outRemoved. The listing's "totalResults" follows the count.
void removeDataItems(TiXmlDocument& ioDocument, const char* inList, const char* inItem, const char* inChild,
                 const std::set<std::string>& inTexts, std::set<std::string>& outRemoved)
{
	// Without the list element nothing changes, "totalResults" included.
	TiXmlElement* const theList = dataListOf(ioDocument, inList);
	if (!theList)
		return;
	size_t theLeft = 0;
	for (TiXmlElement* theItem = theList->FirstChildElement(inItem); theItem;)
	{
		// The next item is fetched first, because RemoveChild deletes the element and its sibling
		// link with it.
		TiXmlElement* const theNext = theItem->NextSiblingElement(inItem);
		if (inTexts.count(dataChildText(theItem, inChild)) != 0)
		{
			// The reference has to be copied before the removal for the same reason. Callers use
			// the set to see whether anything matched and to find dependent items in other
			// listings.
			outRemoved.insert(dataChildText(theItem, "ref"));
			theList->RemoveChild(theItem);
		}
		else
			++theLeft;
		theItem = theNext;
	}
	// The total is rewritten only where the listing has one. With three items of which one is
	// removed, theLeft is 2 and the text becomes "2". Clear drops the old text node, which would
	// otherwise stay in front of the new one.
	if (TiXmlElement* const theTotal = ioDocument.RootElement()->FirstChildElement("totalResults"))
	{
		theTotal->Clear();
		theTotal->LinkEndChild(new TiXmlText(std::to_string(theLeft)));
	}
}

// Whether the listing holds an item with that reference.
bool dataListed(const sxDataSet& inData, const char* inCommand, const char* inList, const char* inItem,
            const std::string& inReference)
{
	// The listing is parsed anew on each call, so the result reflects what earlier commands wrote
	// back.
	TiXmlDocument theDocument;
	if (!readDataListing(inData, inCommand, theDocument))
		return false;
	const TiXmlElement* const theList = dataListOf(theDocument, inList);
	for (const TiXmlElement* theItem = theList ? theList->FirstChildElement(inItem) : nullptr; theItem;
	     theItem = theItem->NextSiblingElement(inItem))
		if (dataChildText(theItem, "ref") == inReference)
			return true;
	return false;
}

// The comparison is on the exact text, so the reference must be spelled as in the listing.
bool knownDataSpace(const sxDataSet& inData, const std::string& inReference)
{
	return dataListed(inData, "GetAddressSpaces", "addressSpaces", "addressSpace", inReference);
}

// The reference of the listed space that the text names: its reference, or its name in any case;
// empty when none.
std::string dataSpaceReference(const sxDataSet& inData, const std::string& inText)
{
	// A reference match is tried first and wins over a space that happens to have the same text as
	// its name.
	if (knownDataSpace(inData, inText))
		return inText;
	TiXmlDocument theDocument;
	if (!readDataListing(inData, "GetAddressSpaces", theDocument))
		return std::string();
	const TiXmlElement* const theList = dataListOf(theDocument, "addressSpaces");
	for (const TiXmlElement* theItem = theList ? theList->FirstChildElement("addressSpace") : nullptr; theItem;
	     theItem = theItem->NextSiblingElement("addressSpace"))
	{
		const std::string theName = dataChildText(theItem, "name");
		// The lengths must be compared first: this form of std::equal reads as many characters
		// from inText as theName has, and would run past the end of a shorter text.
		if (theName.size() == inText.size() &&
		    std::equal(theName.begin(), theName.end(), inText.begin(), [](char inA, char inB) {
			    // The casts are needed because tolower is undefined for negative values, which a
			    // plain char can hold for non-ASCII bytes.
			    return std::tolower(static_cast<unsigned char>(inA)) == std::tolower(static_cast<unsigned char>(inB));
		    }))
			return dataChildText(theItem, "ref");
	}
	return std::string();
}

// Whether the data set holds the object that an address space can take.
bool knownPlaceable(sxDataSet& ioData, const qvObjReference& inReference)
{
	const un32 theId = inReference.getID();
	// The type chooses the collection to search, since an ID alone does not identify an object: ID
	// 7 with type 2 is sought among the DNS servers, with type 6 among the ranges. Types not
	// listed here are refused, and moveToAddressSpace reports them as unknown objects.
	switch (static_cast<un32>(inReference.getType()))
	{
	case kMovedDNSServer:
		return std::any_of(ioData.itsDNSServers.begin(), ioData.itsDNSServers.end(),
		                   [theId](const sxManagedServer& inServer) { return inServer.itsId == theId; });
	case kMovedDHCPServer:
		return ioData.itsDHCP.findServer(theId) != nullptr;
	case kPlacedRange:
		return ioData.findRange(theId) != nullptr;
	case kMovedAddress:
		return ioData.itsIPAM.findDevice(theId) != nullptr;
	default:
		return false;
	}
}

// MoveToAddressSpace: objRefs (ref...), addressSpaceRef, force. The objects the data set holds take
// the address space; the others are per-object errors, all of them when the space is not listed.
un16 moveToAddressSpace(sxRequest& ioRequest, const TiXmlElement& inCommand, TiXmlDocument& outAnswer)
{
	const std::string theSpace = dataChildText(&inCommand, "addressSpaceRef");
	// Checked once before the loop, as the space is the same for every object.
	const bool theSpaceKnown = knownDataSpace(ioRequest.itsData, theSpace);
	std::vector<sxDataCommands::objectError> theErrors;
	size_t theCount = 0;
	const TiXmlElement* const theRefs = inCommand.FirstChildElement("objRefs");
	for (const TiXmlElement* theRef = theRefs ? theRefs->FirstChildElement("ref") : nullptr; theRef;
	     theRef = theRef->NextSiblingElement("ref"), ++theCount)
	{
		const std::string theText = theRef->GetText() ? theRef->GetText() : "";
		// Errors echo the reference text as it was sent, while the map is keyed by the asString()
		// form, so that different spellings of a reference that parse alike share one entry. A
		// failing object does not stop the others from being moved.
		if (!theSpaceKnown)
			theErrors.push_back({theText, kUnknownSpace});
		else if (!knownPlaceable(ioRequest.itsData, qvObjReference(theText)))
			theErrors.push_back({theText, kUnknownObject});
		else
			ioRequest.itsData.itsAddressSpaceOf[qvObjReference(theText).asString()] = theSpace;
	}
	// "force" is only recorded in the note and has no effect on the move. The count includes the
	// objects that failed.
	ioRequest.itsNote = "force=" + dataChildText(&inCommand, "force") + " objects=" + std::to_string(theCount);
	sxDataCommands::writeAnswer(outAnswer, "MoveToAddressSpace", theErrors);
	return 0;
}

// SetCurrentAddressSpace: session, addressSpaceRef (a listed space's reference, or its name in any
// case). That space becomes the one that GetCurrentAddressSpace answers in this session; other
// sessions keep theirs, and a new one starts from the data set's (the fixture's answer).
un16 setCurrentAddressSpace(sxRequest& ioRequest, const TiXmlElement& inCommand, TiXmlDocument& outAnswer)
{
	const std::string theText = dataChildText(&inCommand, "addressSpaceRef");
	const std::string theSpace = dataSpaceReference(ioRequest.itsData, theText);
	std::vector<sxDataCommands::objectError> theErrors;
	// An empty reference means that nothing matched; the session then keeps the space it had. When
	// the text was a name, the session still stores the reference.
	if (!theSpace.empty())
		ioRequest.itsConnection.itsSession.itsAddressSpace = theSpace;
	else
		theErrors.push_back({theText, kUnknownSpace});
	sxDataCommands::writeAnswer(outAnswer, "SetCurrentAddressSpace", theErrors);
	return 0;
}

// AddAddressSpace: session, addressSpace (name, description); 772 without the addressSpace element.
// The space joins the listing that GetAddressSpaces answers, under the reference {#25-#n} with n
// above the highest listed.
un16 addAddressSpace(sxRequest& ioRequest, const TiXmlElement& inCommand, TiXmlDocument& outAnswer)
{
	// Checked before anything is touched, so a rejected command leaves the data set unchanged.
	const TiXmlElement* const theSpace = inCommand.FirstChildElement("addressSpace");
	if (!theSpace)
		return 772;
	TiXmlDocument theListing;
	if (!readDataListing(ioRequest.itsData, "GetAddressSpaces", theListing))
	{
		// A failed parse can leave nodes behind, and Parse adds to what the document holds, so it
		// is emptied before the bare listing is parsed.
		theListing.Clear();
		theListing.Parse("<GetAddressSpacesResponse><addressSpaces/></GetAddressSpacesResponse>");
		sxXMLCommand& theCommand = ioRequest.itsData.itsXMLCommands.itsCommands["GetAddressSpaces"];
		// Without this flag readDataListing would refuse the text that writeDataListing stores
		// further down. The fresh sxXMLAnswer drops whatever the old answer held, its code
		// included.
		theCommand.itsHasAnswer = true;
		theCommand.itsAnswer = sxXMLAnswer();
	}
	// A listing may be readable and yet have no list element; one is then added under the root.
	// LinkEndChild returns the linked node, which the cast turns back into an element.
	TiXmlElement* theList = dataListOf(theListing, "addressSpaces");
	if (!theList)
		theList = static_cast<TiXmlElement*>(theListing.RootElement()->LinkEndChild(new TiXmlElement("addressSpaces")));
	// The new number is one above the highest in use, so gaps are not filled: {#25-#1} and
	// {#25-#4} lead to {#25-#5}, and an empty list to {#25-#1}. References of another type do not
	// count.
	un32 theHighest = 0;
	for (const TiXmlElement* theItem = theList->FirstChildElement("addressSpace"); theItem;
	     theItem = theItem->NextSiblingElement("addressSpace"))
	{
		const qvObjReference theRef(dataChildText(theItem, "ref"));
		if (static_cast<un32>(theRef.getType()) == kAddressSpaceType)
			theHighest = std::max(theHighest, theRef.getID());
	}
	TiXmlElement* const theItem = new TiXmlElement("addressSpace");
	const std::string theReference = "{#25-#" + std::to_string(theHighest + 1) + "}";
	// A missing name or description still yields its element, with empty text. LinkEndChild passes
	// ownership of each new node to its parent, so nothing is deleted here.
	for (const auto& [theName, theText] :
	     {std::make_pair("ref", theReference), std::make_pair("name", dataChildText(theSpace, "name")),
	      std::make_pair("description", dataChildText(theSpace, "description"))})
	{
		TiXmlElement* const theChild = new TiXmlElement(theName);
		theChild->LinkEndChild(new TiXmlText(theText));
		theItem->LinkEndChild(theChild);
	}
	theList->LinkEndChild(theItem);
	// theListing is a parsed copy; until it is written back, the new space is invisible to other
	// commands.
	writeDataListing(ioRequest.itsData, "GetAddressSpaces", theListing);
	ioRequest.itsNote = "space=" + theReference;
	sxDataCommands::writeAnswer(outAnswer, "AddAddressSpace", {});
	return 0;
}

// CountFreeAddresses: session, subnet, mask (a prefix length, or a netmask in dotted form; none: the
// one address). Answer: "count", the addresses of the subnet (without its network and broadcast
// address up to a prefix of 30) that no device and no lease of the data set holds.
un16 countFreeAddresses(sxRequest& ioRequest, const TiXmlElement& inCommand, TiXmlDocument& outAnswer)
{
	const std::string theSubnetText = dataChildText(&inCommand, "subnet");
	const TiXmlElement* const theMaskElement = inCommand.FirstChildElement("mask");
	const std::string theMaskText = dataChildText(&inCommand, "mask");
	qvIPAddress theSubnet;
	// The character test comes first, so that set only sees digits and dots. The zero address is
	// refused as a subnet.
	bool theLegal = theSubnetText.find_first_not_of("0123456789.") == std::string::npos &&
	                theSubnet.set(theSubnetText) && !theSubnet.isZero();
	// Without a mask element the length stays 32, and the range is the single address.
	un16 theLength = 32;
	if (theLegal && theMaskElement)
	{
		// The length and digit tests must precede std::stoul, which throws on text that is no
		// number or is too large. "24" is taken as a prefix length, while "33" falls through to
		// the netmask branch.
		if (!theMaskText.empty() && theMaskText.size() <= 2 &&
		    theMaskText.find_first_not_of("0123456789") == std::string::npos && std::stoul(theMaskText) <= 32)
			theLength = static_cast<un16>(std::stoul(theMaskText));
		else
		{
			qvIPAddress theMask;
			theLegal = theMask.set(theMaskText) && !theMask.isZero() &&
			           qvIPAddress::getSubnetMask(qvIPAddress::getSubnetMask(theMask)) == theMask;
			if (theLegal)
				theLength = qvIPAddress::getSubnetMask(theMask);
		}
	}
	if (!theLegal)
	{
		// The mask is added to the message only if the command had one, so the text shows the
		// subnet as it was asked for.
		const std::string theText = theSubnetText + (theMaskElement ? "/" + theMaskText : std::string());
		ioRequest.itsResponse.setErrorMessage(2049, "\"$s\" is not a legal subnet.", 's', theText);
		return 2049;
	}
	un32 theFirst = qvIPAddress::getNetworkAddress(theSubnet, theLength).asNumber();
	un32 theLast = qvIPAddress::getBroadcastAddress(theSubnet, theLength).asNumber();
	if (theLength <= 30)
	{
		++theFirst;
		--theLast;
	}
	// A set, so that an address held by a device and by a lease, or by several of either, counts
	// once.
	std::set<un32> theHeld;
	const auto theHold = [&](const qvIPv6& inAddress) {
		// IPv6 addresses are left out before the conversion to an IPv4 number.
		if (!inAddress.isIPv4())
			return;
		const un32 theNumber = inAddress.asIPAddress().asNumber();
		// Only addresses inside the range may enter the set, because its size is subtracted from
		// the size of the range; that also keeps the unsigned result from going below zero.
		if (theNumber >= theFirst && theNumber <= theLast)
			theHeld.insert(theNumber);
	};
	for (const sxDevice& theDevice : ioRequest.itsData.itsIPAM.itsDevices)
		theHold(theDevice.itsAddress);
	for (const sxLease& theLease : ioRequest.itsData.itsDHCP.itsLeases)
		theHold(theLease.itsAddress);
	// The sum is done in 64 bits. For the 254 addresses of a /24 with three of them held, the
	// count is 251.
	const un64 theCount = static_cast<un64>(theLast) - theFirst + 1 - theHeld.size();
	sxDataCommands::writeAnswer(outAnswer, "CountFreeAddresses", {});
	TiXmlElement* const theCountElement = new TiXmlElement("count");
	theCountElement->LinkEndChild(new TiXmlText(std::to_string(theCount)));
	// writeAnswer must have run before this, as it creates the root element that the count is
	// attached to.
	outAnswer.RootElement()->LinkEndChild(theCountElement);
	return 0;
}

// GetInheritedDHCPOptions: ref (a DHCP server {#3-#n}, scope {#7-#n} or reservation {#9-#n}),
// policyName (journalled whether given). A scope inherits the options of its server, a
// reservation those of its scope and then those of its server, a server none: one
// "sourcedDHCPOptions" per source, nearest first, its "source" the source's reference and its
// "dhcpOptions" the source's options (option: the identifier, value). An object the data set does
// not hold is a per-object error.
un16 getInheritedDHCPOptions(sxRequest& ioRequest, const TiXmlElement& inCommand, TiXmlDocument& outAnswer)
{
	const std::string theText = dataChildText(&inCommand, "ref");
	const qvObjReference theRef(theText);
	ioRequest.itsNote = inCommand.FirstChildElement("policyName") ? "policy" : "";
	sxDHCPData& theData = ioRequest.itsData.itsDHCP;
	// Holds pointers into the data set, not copies, in the order in which the sources appear in
	// the answer.
	std::vector<std::pair<qvObjReference, const sxOptionHolder*>> theSources;
	const un32 theType = static_cast<un32>(theRef.getType());
	// This result guards the unchecked use of findScope and findReservation below. A server is
	// known as well but adds no source, so its answer has an empty list.
	bool theKnown = theData.findOptionHolder(theType, theRef.getID()) != nullptr;
	// A server ID that leads to no server is skipped without an error.
	const auto theAddServer = [&](un32 inServerId) {
		if (const sxDHCPServer* const theServer = theData.findServer(inServerId))
			theSources.emplace_back(qvObjReference(static_cast<objectType>(kObjectTypeDHCPServer), inServerId), theServer);
	};
	if (theType == kObjectTypeDHCPScope && theKnown)
		theAddServer(theData.findScope(theRef.getID())->itsServerId);
	else if (theType == kObjectTypeDHCPReservation && theKnown)
	{
		const sxReservation* const theReservation = theData.findReservation(theRef.getID());
		// The scope goes in before its server, as nearest comes first. If the reservation's scope
		// is not found, the reservation's own server ID is used instead. The reservation's own
		// options are never listed, since they are not inherited.
		if (const sxScope* const theScope = theData.findScope(theReservation->itsScopeId))
		{
			theSources.emplace_back(qvObjReference(static_cast<objectType>(kObjectTypeDHCPScope), theScope->itsId),
			                        theScope);
			theAddServer(theScope->itsServerId);
		}
		else
			theAddServer(theReservation->itsServerId);
	}
	if (!theKnown)
	{
		sxDataCommands::writeAnswer(outAnswer, "GetInheritedDHCPOptions", {{theText, kUnknownObject}});
		return 0;
	}
	sxDataCommands::writeAnswer(outAnswer, "GetInheritedDHCPOptions", {});
	// Linked even when there are no sources, so a known object gets the element in any case.
	TiXmlElement* const theList = new TiXmlElement("inheritedDHCPOptions");
	outAnswer.RootElement()->LinkEndChild(theList);
	const auto theChild = [](TiXmlElement* inParent, const char* inName, const std::string& inText) {
		TiXmlElement* const theElement = new TiXmlElement(inName);
		theElement->LinkEndChild(new TiXmlText(inText));
		inParent->LinkEndChild(theElement);
	};
	for (const auto& [theSourceRef, theHolder] : theSources)
	{
		TiXmlElement* const theSourced = new TiXmlElement("sourcedDHCPOptions");
		TiXmlElement* const theSource = new TiXmlElement("source");
		theChild(theSource, "ref", theSourceRef.asString());
		theSourced->LinkEndChild(theSource);
		// A source without options still appears, with an empty "dhcpOptions".
		TiXmlElement* const theOptions = new TiXmlElement("dhcpOptions");
		for (const sxFieldValue& theValue : theHolder->itsOptions)
		{
			TiXmlElement* const theOption = new TiXmlElement("dhcpOption");
			theChild(theOption, "option", theValue.itsId);
			theChild(theOption, "value", theValue.itsValue);
			theOptions->LinkEndChild(theOption);
		}
		theSourced->LinkEndChild(theOptions);
		theList->LinkEndChild(theSourced);
	}
	return 0;
}

// PlaceInCloudNetwork: cloudNetworkRef, cloudSubnets (cloudSubnet (rangeRef)...), saveComment. The
// ranges the data set holds take the listed network as theirs.
un16 placeInCloudNetwork(sxRequest& ioRequest, const TiXmlElement& inCommand, TiXmlDocument& outAnswer)
{
	const std::string theNetwork = dataChildText(&inCommand, "cloudNetworkRef");
	const bool theNetworkKnown =
	    dataListed(ioRequest.itsData, "GetCloudNetworks", "cloudNetworks", "cloudNetwork", theNetwork);
	// Only the ID of this reference is used, and only once the network has been found in the
	// listing.
	const qvObjReference theNetworkRef(theNetwork);
	std::vector<sxDataCommands::objectError> theErrors;
	size_t theCount = 0;
	const TiXmlElement* const theSubnets = inCommand.FirstChildElement("cloudSubnets");
	for (const TiXmlElement* theSubnet = theSubnets ? theSubnets->FirstChildElement("cloudSubnet") : nullptr;
	     theSubnet; theSubnet = theSubnet->NextSiblingElement("cloudSubnet"), ++theCount)
	{
		const std::string theText = dataChildText(theSubnet, "rangeRef");
		const qvObjReference theRef(theText);
		// The type is checked before the lookup, so that the ID of some other object is not taken
		// for that of a range.
		sxIPRange* const theRange = static_cast<un32>(theRef.getType()) == kPlacedRange ? ioRequest.itsData.findRange(theRef.getID()) : nullptr;
		// The first failing check decides the error. With a listed network, {#3-#9} is reported as
		// no IP range, and {#6-#9} as unknown if no range has ID 9. A range that passes gets the
		// network's ID alone, without the type, in itsNumbers[2]; the other ranges are handled
		// regardless of errors.
		if (!theNetworkKnown)
			theErrors.push_back({theText, kUnknownNetwork});
		else if (static_cast<un32>(theRef.getType()) != kPlacedRange)
			theErrors.push_back({theText, kNotARange});
		else if (!theRange)
			theErrors.push_back({theText, kUnknownObject});
		else
			theRange->itsNumbers[2] = theNetworkRef.getID();
	}
	// Counts every "cloudSubnet" element, including those that ended as errors.
	ioRequest.itsNote = "ranges=" + std::to_string(theCount);
	sxDataCommands::writeAnswer(outAnswer, "PlaceInCloudNetwork", theErrors);
	return 0;
}
}

namespace sxDataCommands
{
// Gives null for a command without a handler, so the result must be checked before it is called.
// Names are matched exactly, including case. A new command needs an entry in this map to be
// reachable.
handler find(const std::string& inCommand)
{
	static const std::map<std::string, handler> sHandlers{
	    {"AddAddressSpace", &addAddressSpace},
	    {"CountFreeAddresses", &countFreeAddresses},
	    {"GetInheritedDHCPOptions", &getInheritedDHCPOptions},
	    {"MoveToAddressSpace", &moveToAddressSpace},
	    {"PlaceInCloudNetwork", &placeInCloudNetwork},
	    {"SetCurrentAddressSpace", &setCurrentAddressSpace},
	};
	const auto theFound = sHandlers.find(inCommand);
	return theFound == sHandlers.end() ? nullptr : theFound->second;
}

// Asks find, so the two cannot disagree about which commands have a handler.
bool handles(const std::string& inCommand)
{
	return find(inCommand) != nullptr;
}

// Answers GetCurrentAddressSpace from the session once setCurrentAddressSpace has stored a space
// there. On false outAnswer is untouched: the command is another one, or the session has chosen no
// space and the data set's answer applies.
bool sessionAnswer(const sxRequest& inRequest, const std::string& inCommand, TiXmlDocument& outAnswer)
{
	const std::string& theSpace = inRequest.itsConnection.itsSession.itsAddressSpace;
	if (inCommand != "GetCurrentAddressSpace" || theSpace.empty())
		return false;
	TiXmlElement* const theTop = new TiXmlElement("GetCurrentAddressSpaceResponse");
	outAnswer.LinkEndChild(theTop);
	TiXmlElement* const theRef = new TiXmlElement("addressSpaceRef");
	theRef->LinkEndChild(new TiXmlText(theSpace));
	theTop->LinkEndChild(theRef);
	return true;
}

// Creates the root element, named after the command, as in "MoveToAddressSpaceResponse". It has to
// be called once, on an empty document, before a handler adds its own children under the root.
void writeAnswer(TiXmlDocument& outAnswer, const std::string& inCommand, const std::vector<objectError>& inErrors)
{
	TiXmlElement* const theTop = new TiXmlElement(inCommand + "Response");
	outAnswer.LinkEndChild(theTop);
	// Without errors the "errors" element is left out altogether, not written empty.
	if (inErrors.empty())
		return;
	TiXmlElement* const theErrors = new TiXmlElement("errors");
	theTop->LinkEndChild(theErrors);
	for (const objectError& theError : inErrors)
	{
		TiXmlElement* const theElement = new TiXmlElement("objectError");
		for (const auto& [theName, theText] : {std::pair<const char*, const std::string&>("ref", theError.itsRef),
		                                       std::pair<const char*, const std::string&>("error", theError.itsError)})
		{
			TiXmlElement* const theChild = new TiXmlElement(theName);
			theChild->LinkEndChild(new TiXmlText(theText));
			theElement->LinkEndChild(theChild);
		}
		theErrors->LinkEndChild(theElement);
	}
}

// Returns true only if an item was really removed. References of types other than cloud service
// and cloud network give false without touching a listing.
bool removeCloudObject(sxDataSet& ioData, const std::string& inReference)
{
	const qvObjReference theRef(inReference);
	// The listings are searched for the asString() form, not for the text as passed in.
	const std::string theText = theRef.asString();
	std::set<std::string> theRemoved;
	if (static_cast<un32>(theRef.getType()) == kRemovedService)
	{
		TiXmlDocument theServices;
		if (!readDataListing(ioData, "GetCloudServices", theServices))
			return false;
		removeDataItems(theServices, "cloudServices", "cloudService", "ref", {theText}, theRemoved);
		// Nothing has been written back at this point, so an unknown service leaves all three
		// listings as they were.
		if (theRemoved.empty())
			return false;
		writeDataListing(ioData, "GetCloudServices", theServices);
		// Its account subscriptions and their networks go with it.
		std::set<std::string> theSubscriptions;
		TiXmlDocument theSubscriptionList;
		// The removal follows the references downwards: subscriptions whose "cloudServiceRef" is
		// the service go first, and their own references are collected in theSubscriptions. If
		// this listing cannot be read, the step is skipped and the service still counts as
		// removed.
		if (readDataListing(ioData, "GetCloudAccountSubscriptions", theSubscriptionList))
		{
			removeDataItems(theSubscriptionList, "cloudAccountSubscriptions", "cloudAccountSubscription",
			            "cloudServiceRef", {theText}, theSubscriptions);
			writeDataListing(ioData, "GetCloudAccountSubscriptions", theSubscriptionList);
		}
		TiXmlDocument theNetworks;
		// Networks point to a subscription through "cloudRef", not to the service, so the
		// collected references are needed here. If subscriptions {A} and {B} were removed, the
		// networks of either go; if none were, the network listing is not touched.
		if (!theSubscriptions.empty() && readDataListing(ioData, "GetCloudNetworks", theNetworks))
		{
			std::set<std::string> theGone;
			removeDataItems(theNetworks, "cloudNetworks", "cloudNetwork", "cloudRef", theSubscriptions, theGone);
			writeDataListing(ioData, "GetCloudNetworks", theNetworks);
		}
		return true;
	}
	// A network has no dependants here, so its own listing is the only one that changes.
	if (static_cast<un32>(theRef.getType()) == kRemovedNetwork)
	{
		TiXmlDocument theNetworks;
		if (!readDataListing(ioData, "GetCloudNetworks", theNetworks))
			return false;
		removeDataItems(theNetworks, "cloudNetworks", "cloudNetwork", "ref", {theText}, theRemoved);
		if (theRemoved.empty())
			return false;
		writeDataListing(ioData, "GetCloudNetworks", theNetworks);
		return true;
	}
	return false;
}
}
