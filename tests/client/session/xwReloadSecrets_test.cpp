// Secrets of the central server's answers never reach the log: the debug output of an XML command
// masks them as it masks the session.
#include "netobjects/qvDynamicNetWriter.h"
#include "netobjects/qvNetRequestXMLCommand.h"
#include "util/qvXMLNetWriter.h"
#include "xwSessionTest.h"

TEST(ReloadSecretsTest, TheCommandLogMasksSharedSecretsAndCloudLogins)
{
	qvDynamicNetWriter theTokens(256);
	{
		qvXMLNetWriter theXML(theTokens);
		theXML.doWriteStartElement("Answers");
		theXML.writeElementString("sharedSecret", "failover-secret-91");
		theXML.doWriteStartElement("loginInformation");
		theXML.doWriteStartElement("awsLogin");
		theXML.writeElementString("accessKeyID", "AKIAKEY77");
		theXML.writeElementString("secretAccessKey", "aws-secret-55");
		theXML.doWriteEndElement();
		theXML.doWriteEndElement();
		theXML.writeElementString("name", "visible");
		theXML.doWriteEndDocument();
	}
	const std::string theText = qvNetRequestXMLCommand::maskedText(theTokens.getBuffer(), theTokens.count());
	EXPECT_EQ(theText, "<Answers><sharedSecret>*****</sharedSecret><loginInformation><awsLogin><accessKeyID>*****"
	                   "</accessKeyID><secretAccessKey>*****</secretAccessKey></awsLogin></loginInformation>"
	                   "<name>visible</name></Answers>");
}
