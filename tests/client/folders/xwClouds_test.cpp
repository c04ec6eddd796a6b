/*
 * Runs the readers and cache lookups for cloud services, their account subscriptions and the
 * networks below them. XML text goes through CloudXML into the constructors or fromXML, and the
 * results are compared field by field; errorText turns a failed read into text that can be
 * compared. Other tests fill the lists in gConfig directly, because a subscription finds its
 * service, and a network lookup the subscription, by ID in that shared cache. IDs without a match
 * are covered as well. The last test redirects the log to a file, then puts it back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "client/folders/xwFolderCacheFixture.h"
#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"
#include "messages/qvException.h"
#include "support/qvTempDirectory.h"
#include "util/qvXMLUtil.h"

using namespace xwtest;

namespace
{
// A parsed XML text whose root element the readers are given.
class CloudXML
{
public:
	// A syntax error is reported as a test failure together with the text. EXPECT is needed here,
	// since the ASSERT macros of GoogleTest do not compile in a constructor.
	explicit CloudXML(const std::string& inText)
	{
		qvXMLUtil::parse(itsDocument, inText, TIXML_ENCODING_UTF8);
		EXPECT_FALSE(itsDocument.Error()) << inText;
	}
	// The element belongs to itsDocument, so it is valid only while this object lives.
	const TiXmlElement* root() const { return itsDocument.RootElement(); }

private:
	TiXmlDocument itsDocument;
};

// The flags come in two spellings, true and 0. Each child of awsLogin becomes a login detail under
// its element name. Of the two custom properties only Owner is given a definition by a test, so
// Unknown is dropped.
const char* const kAWSService = "<cloudService><ref>{#35-#3}</ref><name>Amazon</name><type>aws</type>"
                                "<enableDNS>true</enableDNS><enableIPAM>0</enableIPAM>"
                                "<loginInformation><awsLogin><accessKeyID>AKIAEXAMPLEKEY42</accessKeyID>"
                                "<secretAccessKey>wJalrXUtnFEMIsecretEXAMPLE</secretAccessKey></awsLogin>"
                                "</loginInformation>"
                                "<customProperties><property><name>Owner</name><value>ops</value></property>"
                                "<property><name>Unknown</name><value>dropped</value></property></customProperties>"
                                "</cloudService>";

vuzCustomField cloudField(un32 inID, un32 inObjectType, const std::string& inName)
{
	vuzCustomField theField;
	theField.fieldId = inID;
	theField.objectType = inObjectType;
	theField.name = inName;
	return theField;
}

// Sets one right, itsCanEditProperties, so that a right taken from a service can be told from the
// false that a missing service gives.
xwCloudService cloudService(un32 inID, const std::string& inType)
{
	xwCloudService theService;
	theService.cloudServiceID = inID;
	theService.itsName = "service " + std::to_string(inID);
	theService.itsCloudTypeName = inType;
	theService.itsCanEditProperties = true;
	return theService;
}

xwCloudAccountSubscription subscription(un32 inID, un32 inServiceID, const std::string& inName)
{
	xwCloudAccountSubscription theSubscription;
	theSubscription.itsID = inID;
	theSubscription.itsCloudServiceID = inServiceID;
	theSubscription.itsName = inName;
	return theSubscription;
}

xwCloudNetwork network(un32 inID, un32 inSubscriptionID, const std::string& inName)
{
	xwCloudNetwork theNetwork;
	theNetwork.cloudNetworkID = inID;
	theNetwork.itsSubscriptionID = inSubscriptionID;
	theNetwork.itsName = inName;
	return theNetwork;
}

// Only a qvException becomes text, with its code in front, as in "2049 Invalid XML in element
// <enableIPAM>." Anything else escapes and fails the test. A run without an exception gives "no
// error", so a failure that does not happen shows up in the comparison.
std::string errorText(const std::function<void()>& inRun)
{
	try
	{
		inRun();
	}
	catch (const qvException& theError)
	{
		return std::to_string(theError.code()) + " " + theError.what();
	}
	return "no error";
}
}

TEST_F(ObjectCacheTest, CloudServiceFromXML)
{
	// The definition has to be in place before the read, because the constructor turns property
	// names into field IDs: Owner becomes 41. The type 35 is the first number of the service's
	// reference, {#35-#3}; the second is its ID.
	gConfig.setCustomFieldDefinition(35, {cloudField(41, 35, "Owner")});
	CloudXML theXML(kAWSService);
	const xwCloudService theService(theXML.root());
	EXPECT_EQ(theService.cloudServiceID, 3u);
	EXPECT_EQ(theService.itsName, "Amazon");
	EXPECT_EQ(theService.getCloudTypeName(), "aws");
	EXPECT_EQ(theService.getCloudType(), cloudType_aws);
	EXPECT_TRUE(theService.supportsMultipleAccountSubscriptions());
	EXPECT_TRUE(theService.dnsEnabled());
	EXPECT_FALSE(theService.ipamEnabled());
	EXPECT_FALSE(theService.canEditProperties() || theService.canViewHistory() || theService.canCreateNetwork());
	EXPECT_EQ(theService.getDetailField("accessKeyID"), "AKIAEXAMPLEKEY42");
	EXPECT_EQ(theService.getDetailField("secretAccessKey"), "wJalrXUtnFEMIsecretEXAMPLE");
	EXPECT_EQ(theService.getDetailField("sessionToken"), "");
	ASSERT_EQ(theService.itsCustomFields.size(), 1u);
	EXPECT_EQ(theService.itsCustomFields[0].fieldId, 41u);
	EXPECT_EQ(theService.itsCustomFields[0].value, "ops");

	struct typeCase
	{
		const char* itsType;
		bool itsKnown;
		vuzCloudType itsExpected;
	};
	// Type names are matched without letter case. Unknown is itself an accepted name, while Google
	// and the empty text are not and make both calls throw; itsExpected is not read for those two.
	for (const typeCase& theCase : std::vector<typeCase>{{"Azure", true, cloudType_azure},
	                                                     {"AKAMAI", true, cloudType_akamai},
	                                                     {"Unknown", true, cloudType_unknown},
	                                                     {"Google", false, cloudType_unknown},
	                                                     {"", false, cloudType_unknown}})
	{
		xwCloudService theOther = cloudService(1, theCase.itsType);
		if (theCase.itsKnown)
		{
			EXPECT_EQ(theOther.getCloudType(), theCase.itsExpected) << theCase.itsType;
			EXPECT_FALSE(theOther.supportsMultipleAccountSubscriptions()) << theCase.itsType;
		}
		else
		{
			EXPECT_THROW(theOther.getCloudType(), std::out_of_range) << theCase.itsType;
			EXPECT_THROW(theOther.supportsMultipleAccountSubscriptions(), std::out_of_range) << theCase.itsType;
		}
	}

	// A service without login details or flags; a flag that is no flag fails the read.
	CloudXML theBare("<cloudService><ref>{#35-#4}</ref></cloudService>");
	const xwCloudService theBareService(theBare.root());
	EXPECT_EQ(theBareService.cloudServiceID, 4u);
	EXPECT_TRUE(theBareService.itsLoginDetails.empty());
	EXPECT_FALSE(theBareService.dnsEnabled());
	CloudXML theBroken("<cloudService><enableIPAM>maybe</enableIPAM></cloudService>");
	EXPECT_EQ(errorText([&] { xwCloudService theBrokenService(theBroken.root()); }),
	          "2049 Invalid XML in element <enableIPAM>.");
}

TEST_F(ObjectCacheTest, CloudAccountSubscriptionFromXML)
{
	struct subscriptionCase
	{
		const char* itsName;
		std::string itsDetails;
		std::string itsError;
		std::vector<std::string> itsRegions;
		std::vector<std::string> itsResourceGroups;
		std::string itsAlias;
	};
	// AWS details need a regions list, Azure details both regions and resourceGroups. In the two
	// Azure error cases the other list is present but empty, and the error names only the absent
	// one. A list accepts string children only, so a region child after a good entry still fails
	// the whole read.
	const std::vector<subscriptionCase> theCases = {
	    {"AWS details",
	     "<awsDetails><alias>prod</alias><regions><string>eu-west-1</string><string>us-east-2</string></regions>"
	     "</awsDetails>",
	     "",
	     {"eu-west-1", "us-east-2"},
	     {},
	     "prod"},
	    {"Azure details",
	     "<azureDetails><resourceGroups><string>rg1</string></resourceGroups><regions><string>westeurope</string>"
	     "</regions></azureDetails>",
	     "",
	     {"westeurope"},
	     {"rg1"},
	     ""},
	    {"no details", "", "", {}, {}, ""},
	    {"AWS without regions", "<awsDetails><alias>x</alias></awsDetails>",
	     "2049 Missing <regions> child of XML element <awsDetails>.", {}, {}, ""},
	    {"Azure without resource groups", "<azureDetails><regions/></azureDetails>",
	     "2049 Missing <resourceGroups> child of XML element <azureDetails>.", {}, {}, ""},
	    {"Azure without regions", "<azureDetails><resourceGroups/></azureDetails>",
	     "2049 Missing <regions> child of XML element <azureDetails>.", {}, {}, ""},
	    {"a list child with another name", "<awsDetails><regions><string>a</string><region>b</region></regions></awsDetails>",
	     "2049 Unexpected child element <region> of XML element <regions>.", {}, {}, ""},
	};
	for (const subscriptionCase& theCase : theCases)
	{
		SCOPED_TRACE(theCase.itsName);
		// The case without details leaves out the whole accountSubscriptionDetails element rather
		// than sending an empty one.
		const std::string theDetails =
		    theCase.itsDetails.empty() ? "" : "<accountSubscriptionDetails>" + theCase.itsDetails + "</accountSubscriptionDetails>";
		CloudXML theXML("<cloudAccountSubscription><ref>{#36-#12}</ref><cloudServiceRef>{#35-#3}</cloudServiceRef>"
		                "<name>Production</name><dnsServerRef>{#2-#17}</dnsServerRef>" +
		                theDetails + "</cloudAccountSubscription>");
		if (!theCase.itsError.empty())
		{
			EXPECT_EQ(errorText([&] { xwCloudAccountSubscription theSubscription(theXML.root()); }), theCase.itsError);
			continue;
		}
		const xwCloudAccountSubscription theSubscription(theXML.root());
		EXPECT_EQ(theSubscription.itsID, 12u);
		EXPECT_EQ(theSubscription.itsCloudServiceID, 3u);
		EXPECT_EQ(theSubscription.itsName, "Production");
		EXPECT_EQ(theSubscription.itsDNSServerID, 17u);
		EXPECT_EQ(theSubscription.itsRegions, theCase.itsRegions);
		EXPECT_EQ(theSubscription.itsResourceGroups, theCase.itsResourceGroups);
		EXPECT_EQ(theSubscription.getDetailField("alias"), theCase.itsAlias);
	}

	// A DNS server reference that names no object gives no DNS server.
	for (const char* theRef : {"<dnsServerRef>{#0-#17}</dnsServerRef>", "<dnsServerRef>{#2-#4294967295}</dnsServerRef>",
	                           "<dnsServerRef>garbage</dnsServerRef>", ""})
	{
		// The references fail in different ways: object type 0, the largest 32-bit number as ID,
		// text that is no reference, and no element. None of them makes the read fail.
		CloudXML theXML(std::string("<cloudAccountSubscription>") + theRef + "</cloudAccountSubscription>");
		EXPECT_EQ(xwCloudAccountSubscription(theXML.root()).itsDNSServerID, kNoObjectID) << theRef;
	}
}

TEST_F(ObjectCacheTest, ASubscriptionTakesItsRightsAndKindFromItsParent)
{
	xwCloudService theParent = cloudService(3, "AWS");
	theParent.itsDNSEnabled = true;
	theParent.itsCanCreateNetwork = true;
	// The list holds a copy of theParent, so the later change of a right goes through gConfig and
	// not through this local. theOrphan names service 99, which is not in the cache.
	gConfig.itsCloudServices = {theParent};
	const xwCloudAccountSubscription theCached = subscription(12, 3, "Prod");
	const xwCloudAccountSubscription theOrphan = subscription(13, 99, "Lost");
	EXPECT_EQ(theCached.getCloudType(), cloudType_aws);
	EXPECT_EQ(theCached.getCloudTypeName(), "AWS");
	EXPECT_TRUE(theCached.canEditProperties());
	EXPECT_FALSE(theCached.canViewHistory());
	EXPECT_TRUE(theCached.canCreateNetwork());
	EXPECT_TRUE(theCached.dnsEnabled());
	EXPECT_FALSE(theCached.ipamEnabled());
	EXPECT_EQ(theCached.getParent().itsName, "service 3");

	// Without a parent the type name is empty, rights and flags are false, and getParent returns a
	// service with the ID kNoObjectID. getCloudType throws, as it does for a service whose type
	// name is empty.
	EXPECT_EQ(theOrphan.getCloudTypeName(), "");
	EXPECT_FALSE(theOrphan.canEditProperties() || theOrphan.canViewHistory() || theOrphan.canCreateNetwork());
	EXPECT_FALSE(theOrphan.dnsEnabled() || theOrphan.ipamEnabled());
	EXPECT_EQ(theOrphan.getParent().cloudServiceID, kNoObjectID);
	EXPECT_THROW(theOrphan.getCloudType(), std::out_of_range);

	// Looked up anew each time.
	gConfig.itsCloudServices[0].itsCanViewHistory = true;
	EXPECT_TRUE(theCached.canViewHistory());
}

TEST_F(ObjectCacheTest, CloudNetworkFromXML)
{
	gConfig.setCustomFieldDefinition(30, {cloudField(51, 30, "Cost centre")});
	CloudXML theXML("<cloudNetwork><ref>{#30-#21}</ref><cloudRef>{#36-#12}</cloudRef><name>vpc-1</name>"
	                "<region>eu-west-1</region><addressBlocks><addressBlock>10.0.0.0/16</addressBlock>"
	                "<addressBlock>10.1.0.0/16</addressBlock><addressBlock>10.2.0.0/16</addressBlock></addressBlocks>"
	                "<resourceGroup>rg</resourceGroup><customProperties><property><name>Cost centre</name>"
	                "<value>42</value></property></customProperties></cloudNetwork>");
	std::string theReference;
	// fromXML returns the network and writes its reference to the second argument. The
	// subscription ID comes from cloudRef, {#36-#12}, and the three address blocks are joined with
	// commas and no blanks.
	const xwCloudNetwork theNetwork = xwCloudNetwork::fromXML(theXML.root(), theReference);
	EXPECT_EQ(theNetwork.cloudNetworkID, 21u);
	EXPECT_EQ(theReference, "{#30-#21}");
	EXPECT_EQ(theNetwork.itsSubscriptionID, 12u);
	EXPECT_EQ(theNetwork.itsName, "vpc-1");
	EXPECT_EQ(theNetwork.itsRegion, "eu-west-1");
	EXPECT_EQ(theNetwork.itsAddressBlocks, "10.0.0.0/16,10.1.0.0/16,10.2.0.0/16");
	EXPECT_EQ(theNetwork.itsResourceGroup, "rg");
	EXPECT_FALSE(theNetwork.canEditProperties() || theNetwork.canViewHistory() || theNetwork.canDelete());
	ASSERT_EQ(theNetwork.itsCustomFields.size(), 1u);
	EXPECT_EQ(theNetwork.itsCustomFields[0].fieldId, 51u);

	// The reference in another text form comes out in the reference's own form.
	CloudXML theBare("<cloudNetwork><ref>{CloudNetwork-#22}</ref></cloudNetwork>");
	EXPECT_EQ(xwCloudNetwork::fromXML(theBare.root(), theReference).itsAddressBlocks, "");
	EXPECT_EQ(theReference, "{#30-#22}");
	CloudXML theBroken("<cloudNetwork><addressBlocks><addressBlock>a</addressBlock><block>b</block></addressBlocks>"
	                   "</cloudNetwork>");
	EXPECT_EQ(errorText([&] { xwCloudNetwork::fromXML(theBroken.root(), theReference); }),
	          "2049 Unexpected child element <block> of XML element <addressBlocks>.");
}

TEST_F(ObjectCacheTest, CloudLookupsOfTheCache)
{
	EXPECT_FALSE(gConfig.hasCloudServices());
	EXPECT_FALSE(gConfig.hasCloudNetworks());
	gConfig.itsCloudServices = {cloudService(3, "AWS"), cloudService(4, "Azure")};
	gConfig.itsCloudAccountSubscriptions = {subscription(12, 3, "SubA")};
	gConfig.itsCloudNetworks = {network(21, 12, "Net1"), network(22, 99, "Orphan"), network(23, 12, "Net2")};
	EXPECT_TRUE(gConfig.hasCloudServices());
	EXPECT_TRUE(gConfig.hasCloudNetworks());

	// Flattens each entry to its ID and name, so that selection, order and name text are checked
	// in one comparison.
	const auto listed = [](bool inWithSubscription) {
		std::vector<xwNameIDEntry> theEntries;
		gConfig.getCloudNetworks(theEntries, inWithSubscription);
		std::vector<std::string> theNames;
		for (const xwNameIDEntry& theEntry : theEntries)
			theNames.push_back(std::to_string(theEntry.itsID) + " " + theEntry.itsName);
		return theNames;
	};
	// One subscription: plain names; the network whose subscription is missing is left out.
	EXPECT_EQ(listed(true), (std::vector<std::string>{"21 Net1", "23 Net2"}));
	EXPECT_EQ(gConfig.getCloudNetworkName(21, true), "Net1");

	// With a second subscription in the cache, names get the subscription in brackets when asked
	// for. The flag changes only the text: Orphan is missing from both lists.
	gConfig.itsCloudAccountSubscriptions.push_back(subscription(13, 4, "SubB"));
	gConfig.itsCloudNetworks.push_back(network(24, 13, "Net3"));
	EXPECT_EQ(listed(true), (std::vector<std::string>{"21 Net1 [SubA]", "23 Net2 [SubA]", "24 Net3 [SubB]"}));
	EXPECT_EQ(listed(false), (std::vector<std::string>{"21 Net1", "23 Net2", "24 Net3"}));
	struct nameCase
	{
		un32 itsNetwork;
		bool itsWithSubscription;
		const char* itsExpected;
	};
	// A lookup by ID is more lenient than the list: Orphan is found and keeps its plain name, as
	// there is no subscription to add. An unknown network gives an empty text.
	for (const nameCase& theCase : std::vector<nameCase>{
	         {21, true, "Net1 [SubA]"}, {21, false, "Net1"}, {22, true, "Orphan"}, {77, true, ""}})
		EXPECT_EQ(gConfig.getCloudNetworkName(theCase.itsNetwork, theCase.itsWithSubscription), theCase.itsExpected)
		    << theCase.itsNetwork;

	// The type is reached in two steps: 21 leads to subscription 12, then to service 3, AWS; 24
	// leads to 13, then to 4, Azure. A break in the chain gives cloudType_unknown here, whereas
	// getCloudType of an orphaned subscription throws.
	EXPECT_EQ(gConfig.getCloudNetworkType(21), cloudType_aws);
	EXPECT_EQ(gConfig.getCloudNetworkType(24), cloudType_azure);
	EXPECT_EQ(gConfig.getCloudNetworkType(22), cloudType_unknown);
	EXPECT_EQ(gConfig.getCloudNetworkType(77), cloudType_unknown);

	// The output list is replaced, not extended: the stale entry is gone, and Net1 and Net2 are
	// the 2 results. The overload without a subscription also counts Orphan, which gives 4.
	std::vector<xwCloudNetwork> theNetworks = {network(1, 1, "stale")};
	EXPECT_EQ(gConfig.getCloudNetworks(12, theNetworks), 2u);
	EXPECT_EQ(theNetworks[1].itsName, "Net2");
	EXPECT_EQ(gConfig.getCloudNetworks(theNetworks), 4u);
	xwCloudNetwork theNetwork = network(5, 5, "untouched");
	// A failed lookup returns false and leaves the output object as it was.
	EXPECT_FALSE(gConfig.getCloudNetwork(77, theNetwork));
	EXPECT_EQ(theNetwork.itsName, "untouched");
	EXPECT_TRUE(gConfig.getCloudNetwork(23, theNetwork));
	EXPECT_EQ(theNetwork.itsName, "Net2");
	xwCloudService theService;
	EXPECT_TRUE(gConfig.getCloudService(4, theService));
	EXPECT_EQ(theService.getCloudTypeName(), "Azure");
	EXPECT_FALSE(gConfig.getCloudService(5, theService));
	std::vector<xwCloudService> theServices;
	EXPECT_EQ(gConfig.getCloudServices(theServices), 2u);
	xwCloudAccountSubscription theSubscription;
	EXPECT_TRUE(gConfig.getCloudAccountSubscription(13, theSubscription));
	EXPECT_EQ(theSubscription.itsName, "SubB");
	std::vector<xwCloudAccountSubscription> theSubscriptions;
	EXPECT_EQ(gConfig.getCloudAccountSubscriptions(theSubscriptions), 2u);
}

TEST_F(ObjectCacheTest, CloudLoginDetailsNeverReachTheLog)
{
	qvTempDirectory theDirectory;
	const std::string theLogFile = theDirectory / "cloud.log";
	// The log level is static, so it is saved here and restored below; otherwise later tests would
	// log at level 7.
	const int theLevel = qvInfoLog::itsCurrentLogLevel;
	qvInfoLog::open("qvcmd", qvInfoLog::file, theLogFile);
	qvInfoLog::itsCurrentLogLevel = 7;
	{
		CloudXML theXML(kAWSService);
		const xwCloudService theService(theXML.root());
		gConfig.itsCloudServices = {theService};
		std::vector<xwCloudService> theServices;
		gConfig.getCloudServices(theServices);
		EXPECT_EQ(theServices[0].getDetailField("secretAccessKey"), "wJalrXUtnFEMIsecretEXAMPLE");
		EXPECT_EQ(theServices[0].getDetailField("accessKeyID"), "AKIAEXAMPLEKEY42");
		// Asking for a detail that is not there leads to a debug note. The checks at the end look
		// for this key, and for the name of the subscription below.
		EXPECT_EQ(theServices[0].getDetailField("sessionToken"), "");
		CloudXML theSubscriptionXML("<cloudAccountSubscription><cloudServiceRef>{#35-#3}</cloudServiceRef>"
		                            "<name>NoAlias</name></cloudAccountSubscription>");
		const xwCloudAccountSubscription theSubscription(theSubscriptionXML.root());
		EXPECT_EQ(theSubscription.getDetailField("alias"), "");
		// A subscription does not pass on its service's login details, although it takes its type
		// from the same service.
		EXPECT_EQ(theSubscription.getDetailField("accessKeyID"), "");
		EXPECT_EQ(theSubscription.getCloudType(), cloudType_aws);
		// A null element must be accepted without an exception.
		xwCloudAccountSubscription theNull(nullptr);
	}
	qvInfoLog::itsCurrentLogLevel = theLevel;
	qvInfoLog::open("", qvInfoLog::console);
	std::ifstream theStream(theLogFile);
	std::stringstream theText;
	theText << theStream.rdbuf();
	// The debug notes were written, naming keys only.
	EXPECT_NE(theText.str().find("sessionToken"), std::string::npos) << theText.str();
	EXPECT_NE(theText.str().find("NoAlias"), std::string::npos) << theText.str();
	// These searches mean something only because the checks above proved that the log has text.
	// EXAMPLE occurs in both values, so a shortened value that still shows that piece is caught as
	// well.
	for (const char* theSecret : {"AKIAEXAMPLEKEY42", "wJalrXUtnFEMIsecretEXAMPLE", "EXAMPLE"})
		EXPECT_EQ(theText.str().find(theSecret), std::string::npos) << theSecret;
}
