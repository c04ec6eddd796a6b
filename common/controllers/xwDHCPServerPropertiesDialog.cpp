/*
 * Loads the properties and custom fields of a set of DHCP servers into two field lists and writes
 * both back on OK. The properties travel by net request in both directions, while the custom
 * fields are read from the configuration once the setup thread has succeeded. Saving queues the
 * properties first and the custom fields second. The completion handler relies on that order: it
 * reads the result of the first request to choose between a full reload and an update of the
 * cached custom fields.
 */
#include "controllers/xwDHCPServerPropertiesDialog.h"

#include "controllers/qvProgressThread.h"
#include "controllers/xwCustomFieldUtil.h"
#include "controllers/xwIPAMWindowFactory.h"
#include "controllers/xwManagerWindow.h"
#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"
#include "engine/xwDHCPServer.h"
#include "netrequests/qdNReqGetServerProperties.h"
#include "netrequests/qdNReqGetServerPropertiesInfo.h"
#include "netrequests/qdNReqSetServerProperties.h"
#include "netrequests/vuzNReqSetCustomFieldValues.h"
#include "threads/xwCommandThread.h"
#include "users/xwUserInfo.h"

xwDHCPServerPropertiesDialog::xwDHCPServerPropertiesDialog(qvControllerSkin* inSkin) : xwFieldViewDialog(inSkin)
{
	itsSaveCommentDialog = xwSaveCommentDialog::DHCPServerProperties;
}

xwDHCPServerPropertiesDialog::~xwDHCPServerPropertiesDialog() = default;

xwDHCPServerPropertiesDialog* xwDHCPServerPropertiesDialog::create(qvController* inOwner,
                                                                   voskDHCPServerType inServerType,
                                                                   const std::vector<un32>& inServerIDs,
                                                                   const std::string& inTitle)
{
	xwDHCPServerPropertiesDialog* const theGuts =
	    xwIPAMWindowFactory::makeDialog(&xwIPAMWindowFactory::createDHCPServerPropertiesDialog, inTitle, inOwner);
	if (!theGuts)
		return nullptr;
	theGuts->setup(inServerIDs);
	theGuts->itsServerType = inServerType;
	return theGuts;
}

bool xwDHCPServerPropertiesDialog::canSeeAdvancedOptions() const
{
	return gUser.canAdminDHCP() && xwDHCPServer::supportsAdvancedOptions(itsServerType);
}

void xwDHCPServerPropertiesDialog::showAdvancedOptions()
{
	qvAssert(canSeeAdvancedOptions());
}

void xwDHCPServerPropertiesDialog::addSetupRequests(xwCommandThread* inThread)
{
	qvAssert(!itsObjectIDs.empty());
	if (itsObjectIDs.empty())
		return;
	// The definitions are asked for with the first server's ID alone, the values with the whole
	// list of IDs.
	inThread->addRequest(new qdNReqGetServerPropertiesInfo(itsObjectIDs.front(), itsFieldDefs), true, true);
	inThread->addRequest(new qdNReqGetServerProperties(itsObjectIDs, itsFields), true, true);
}

void xwDHCPServerPropertiesDialog::setupThreadIsDone(qvProgressThread* inThread)
{
	if (inThread->getSuccess())
	{
		// The custom field list is filled before the base class handler runs, so it is complete
		// when that handler takes over. After a failed load it is left untouched.
		std::vector<vuzCustomField> theDefinitions;
		gConfig.getCustomFieldDefinition(objectType_dhcpServer, theDefinitions);
		std::vector<vuzCustomFieldValuesObjectID> theValues;
		gConfig.getCustomFieldsForObjects(objectType_dhcpServer, itsObjectIDs, theValues);
		xwCustomFieldUtil::customFieldListToFieldValueList(theDefinitions, theValues, itsCustomFieldDefs,
		                                                   itsCustomFields, false, xwCustomFieldUtil::kNoIDPrefix);
	}
	xwFieldViewDialog::setupThreadIsDone(inThread);
}

void xwDHCPServerPropertiesDialog::addSaveRequests(xwCommandThread* inThread)
{
	qvAssert(!itsObjectIDs.empty());
	// The converted values go into a member, not a local, because saveThreadIsDone still reads
	// them after this method has returned.
	xwCustomFieldUtil::fieldValueListToCustomFieldList(itsCustomFieldDefs, itsCustomFields, itsCustomFieldsToSave,
	                                                   xwCustomFieldUtil::kNoIDPrefix);
	// This request has to stay the first one added, since saveThreadIsDone looks for it at the
	// front of the thread's entries.
	inThread->addRequest(new qdNReqSetServerProperties(itsFieldDefs, itsFields, itsLoadedFields, itsSaveComment),
	                     false, true);
	inThread->addRequest(new vuzNReqSetCustomFieldValues(objectType_dhcpServer, itsCustomFieldsToSave, itsSaveComment),
	                     true, true);
}

void xwDHCPServerPropertiesDialog::saveThreadIsDone(qvProgressThread* inThread)
{
	if (inThread->getSuccess())
	{
		auto* const theThread = dynamic_cast<xwCommandThread*>(inThread);
		qvAssert(theThread);
		// With no entries, or another kind of request in front, this is null and the branch that
		// updates the cache is taken.
		const auto* const theSave =
		    theThread && !theThread->getEntries().empty()
		        ? dynamic_cast<const qdNReqSetServerProperties*>(theThread->getEntries().front().itsRequest)
		        : nullptr;
		if (theSave && theSave->getResult())
		{
			auto* const theManagerWin = dynamic_cast<xwManagerWindow*>(getOwner());
			qvAssert(theManagerWin);
			if (theManagerWin)
				theManagerWin->doReloadFromWexhold();
		}
		else
		{
			// The values are stored server by server, and the change is announced once after the
			// last of them.
			for (const vuzCustomFieldValuesObjectID& theObject : itsCustomFieldsToSave)
				gConfig.setDHCPServerCustomFields(theObject.objectId, theObject.values);
			gConfig.configurationHasChanged(xwConfiguration::change_dhcpServers);
		}
	}
	xwFieldViewDialog::saveThreadIsDone(inThread);
}
