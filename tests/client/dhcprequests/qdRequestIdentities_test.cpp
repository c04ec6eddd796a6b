// The DHCP requests' identities: type number, type name and operation name of every class.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "netrequests/qdNReqCreateDHCPGroup.h"
#include "netrequests/qdNReqCreateLeases.h"
#include "netrequests/qdNReqCreateReservation.h"
#include "netrequests/qdNReqCreateScope.h"
#include "netrequests/qdNReqDeleteAddressPool.h"
#include "netrequests/qdNReqDeleteDHCPGroup.h"
#include "netrequests/qdNReqDeleteExcludeRange.h"
#include "netrequests/qdNReqDeleteFailoverPeer.h"
#include "netrequests/qdNReqDeleteFilteredScopeOption.h"
#include "netrequests/qdNReqDeleteLease.h"
#include "netrequests/qdNReqDeleteReservation.h"
#include "netrequests/qdNReqDeleteScopes.h"
#include "netrequests/qdNReqEnableScopes.h"
#include "netrequests/qdNReqGetFailoverPeers.h"
#include "netrequests/qdNReqGetGroupList.h"
#include "netrequests/qdNReqGetOptions.h"
#include "netrequests/qdNReqGetOptionsInfo.h"
#include "netrequests/qdNReqGetScopeContents.h"
#include "netrequests/qdNReqGetScopeProperties.h"
#include "netrequests/qdNReqGetScopePropertiesInfo.h"
#include "netrequests/qdNReqGetScopes.h"
#include "netrequests/qdNReqGetServerProperties.h"
#include "netrequests/qdNReqGetServerPropertiesInfo.h"
#include "netrequests/qdNReqGetSingleOption.h"
#include "netrequests/qdNReqReplaceFilteredScopeOption.h"
#include "netrequests/qdNReqRestartServers.h"
#include "netrequests/qdNReqSaveAddressPool.h"
#include "netrequests/qdNReqSaveExcludeRange.h"
#include "netrequests/qdNReqSaveReservation.h"
#include "netrequests/qdNReqSelectFilteredScopeOption.h"
#include "netrequests/qdNReqSetOptions.h"
#include "netrequests/qdNReqSetScopeProperties.h"
#include "netrequests/qdNReqSetServerProperties.h"
#include "netrequests/qdNReqSetSingleOption.h"
#include "netrequests/qdNReqUpdateDHCPGroup.h"
#include "netrequests/qdNReqUpdateFailoverPeer.h"
#include "netrequests/qdNReqUpdateScope.h"

namespace
{
// Takes the request by its base class, so the three answers come through the common interface as a
// sender would ask for them. A temporary passed here lives until the call returns. The checks are
// EXPECT, so one wrong answer does not hide the others or stop the rows that follow.
void expectIdentity(const qvNetRequest& inRequest, un16 inType, const std::string& inTypeName,
                    const std::string& inName)
{
	// The operation name is added to the message because a differing number alone would not tell
	// which row failed; the two string comparisons below name the class by their own values.
	EXPECT_EQ(inRequest.getType(), inType) << inName;
	EXPECT_EQ(inRequest.getTypeAsString(), inTypeName);
	EXPECT_EQ(inRequest.getName(), inName);
}
}

// Nothing is sent or received: each request is built with the least its constructor takes and
// asked for its identity. A new request class needs its include above and a row here, with the
// number and both strings written out in full, since none of them can be reliably worked out from
// the others.
TEST(qdRequestIdentities, EveryClassAnswersItsTypeAndNames)
{
	// These seven containers are the output arguments of the constructors below. They only have to
	// exist while the temporaries do; no reply is fed, so they stay empty and can be shared
	// between rows.
	std::vector<un32> theIDs;
	std::vector<xwScope> theScopes;
	qvFieldDefList theDefs;
	qdFieldValueMap theValues;
	qdNumberMap theNumbers;
	qvFieldValueList theOptionValues;
	std::vector<qdFailoverPeer> thePeers;
	// The one row whose type name starts with vuzNOT_ and whose number lies outside 0x60xx; both
	// are expected and must not be brought into line with the rest.
	expectIdentity(qdNReqGetScopes({}, theScopes), 0x20E4, "vuzNOT_GetScopes", "GetScopes");
	expectIdentity(qdNReqCreateScope(xwScope(), 0, {}, ""), 0x604D, "qdNOT_CreateScope", "CreateScope");
	expectIdentity(qdNReqUpdateScope(xwScope(), ""), 0x604E, "qdNOT_UpdateScope", "UpdateScope");
	// The same vector serves as both output lists, which works only because no reply is read here.
	// With a reply, the IDs of both lists would end up mixed in one vector.
	expectIdentity(qdNReqDeleteScopes({}, 0, 0, "", theIDs, theIDs), 0x604F, "qdNOT_DeleteScopes", "DeleteScopes");
	expectIdentity(qdNReqEnableScopes(1, "", {}), 0x6062, "qdNOT_EnableScopes", "EnableScopes");
	// Four null pointers ask for no kind of content at all, which the constructor accepts.
	expectIdentity(qdNReqGetScopeContents(1, false, nullptr, nullptr, nullptr, nullptr), 0x6050,
	               "qdNOT_GetScopeContents", "GetScopeContents");
	expectIdentity(qdNReqSaveAddressPool(vuzAddressPoolInfo(), qdFailoverPeer(""), true, true, ""), 0x6051,
	               "qdNOT_SaveAddressPool", "SaveAddressPool");
	expectIdentity(qdNReqDeleteAddressPool(1, true, ""), 0x6052, "qdNOT_DeleteAddressPool", "DeleteAddressPool");
	expectIdentity(qdNReqSaveExcludeRange(vuzExclusionInfo(), ""), 0x6053, "qdNOT_SaveExcludeRange",
	               "SaveExcludeRange");
	expectIdentity(qdNReqDeleteExcludeRange(1, ""), 0x6054, "qdNOT_DeleteExcludeRange", "DeleteExcludeRange");
	expectIdentity(qdNReqCreateReservation({}, "", theIDs), 0x6055, "qdNOT_CreateReservation", "CreateReservation");
	expectIdentity(qdNReqSaveReservation({}, ""), 0x6056, "qdNOT_SaveReservation", "SaveReservation");
	expectIdentity(qdNReqDeleteReservation({}, ""), 0x6057, "qdNOT_DeleteReservation", "DeleteReservation");
	// 0x602C stands apart: apart from this row and GetScopes, the numbers here lie between 0x6042
	// and 0x606B.
	expectIdentity(qdNReqCreateLeases(0, {}), 0x602C, "qdNOT_CreateLeases", "CreateLeases");
	// The numbers do not follow the order of the rows or of the operations: 0x605E belongs to a
	// lease request, between the filtered option requests and the single option ones.
	expectIdentity(qdNReqDeleteLease(1, qvIPAddress()), 0x605E, "qdNOT_DeleteLease", "DeleteLease");
	expectIdentity(qdNReqGetServerPropertiesInfo(1, theDefs), 0x6042, "qdNOT_GetServerPropertiesInfo",
	               "GetServerPropertiesInfo");
	expectIdentity(qdNReqGetServerProperties({}, theValues), 0x6043, "qdNOT_GetServerProperties",
	               "GetServerProperties");
	expectIdentity(qdNReqSetServerProperties({}, {}, {}, ""), 0x6044, "qdNOT_SetServerProperties",
	               "SetServerProperties");
	// The first argument has to be 1 or 2, since the constructor reports an assertion for other
	// values.
	expectIdentity(qdNReqGetScopePropertiesInfo(1, 1, theDefs), 0x6045, "qdNOT_GetScopePropertiesInfo",
	               "GetScopePropertiesInfo");
	expectIdentity(qdNReqGetScopeProperties({}, theValues), 0x6046, "qdNOT_GetScopeProperties", "GetScopeProperties");
	expectIdentity(qdNReqSetScopeProperties({}, {}, ""), 0x6047, "qdNOT_SetScopeProperties", "SetScopeProperties");
	expectIdentity(qdNReqGetOptionsInfo(1, true, false, theDefs), 0x6058, "qdNOT_GetOptionsInfo", "GetOptionsInfo");
	// One ID is given because an empty ID list makes this constructor report an assertion.
	expectIdentity(qdNReqGetOptions(objectType_dhcpScope, {1}, false, theNumbers, theValues, ""), 0x6059,
	               "qdNOT_GetOptions", "GetOptions");
	// Here the leading map and the lists are all empty; only the object type is a real value.
	expectIdentity(qdNReqSetOptions(objectType_dhcpScope, {}, {}, {}, {}, "", ""), 0x605A, "qdNOT_SetOptions",
	               "SetOptions");
	expectIdentity(qdNReqSelectFilteredScopeOption(1, 2, "", theIDs), 0x605B, "qdNOT_SelectFilteredScopeOption",
	               "SelectFilteredScopeOption");
	expectIdentity(qdNReqReplaceFilteredScopeOption(1, 2, "", "", 0, ""), 0x605C, "qdNOT_ReplaceFilteredScopeOption",
	               "ReplaceFilteredScopeOption");
	expectIdentity(qdNReqDeleteFilteredScopeOption(1, 2, "", 0, ""), 0x605D, "qdNOT_DeleteFilteredScopeOption",
	               "DeleteFilteredScopeOption");
	// Plain IDs choose the constructor for one server, scope and reservation; the form taking
	// lists belongs to the same class.
	expectIdentity(qdNReqGetSingleOption(51, 1, 2, 3, theOptionValues), 0x6060, "qdNOT_GetSingleOption",
	               "GetSingleOption");
	expectIdentity(qdNReqSetSingleOption(51, 1, 2, 3, qvFieldValue(), ""), 0x6061, "qdNOT_SetSingleOption",
	               "SetSingleOption");
	expectIdentity(qdNReqGetGroupList(objectType_dhcpServer, 1, nullptr), 0x6048, "qdNOT_GetGroupList",
	               "GetGroupList");
	// Type name and operation name differ in more than the prefix: the type says CreateGroup, the
	// operation CreateDHCPGroup. The same split holds for the update row.
	expectIdentity(qdNReqCreateDHCPGroup(objectType_dhcpServer, 1, "", ""), 0x6049, "qdNOT_CreateGroup",
	               "CreateDHCPGroup");
	expectIdentity(qdNReqUpdateDHCPGroup(1, "", ""), 0x604A, "qdNOT_UpdateGroup", "UpdateDHCPGroup");
	// Two differences at once: the type name has the plural and no DHCP, DeleteGroups, while the
	// operation name is DeleteDHCPGroup.
	expectIdentity(qdNReqDeleteDHCPGroup(1, 0, ""), 0x604B, "qdNOT_DeleteGroups", "DeleteDHCPGroup");
	// The plural is the other way round here: RestartServer as the type name, RestartServers as
	// the operation name.
	expectIdentity(qdNReqRestartServers({}), 0x6063, "qdNOT_RestartServer", "RestartServers");
	expectIdentity(qdNReqGetFailoverPeers(1, thePeers), 0x6068, "qdNOT_GetFailoverPeers", "GetFailoverPeers");
	// The numbers skip 0x6069 between the get row and this one, so a neighbour's number cannot be
	// found by counting on.
	expectIdentity(qdNReqUpdateFailoverPeer(1, qdFailoverPeer(""), qdFailoverPeer(""), ""), 0x606A,
	               "qdNOT_UpdateFailoverPeer", "UpdateFailoverPeer");
	expectIdentity(qdNReqDeleteFailoverPeer(1, qdFailoverPeer(""), qdFailoverPeer(""), ""), 0x606B,
	               "qdNOT_DeleteFailoverPeer", "DeleteFailoverPeer");
}
