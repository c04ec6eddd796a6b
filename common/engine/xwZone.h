// One instance of a zone on one server and view. Its names are interned, so all instances of a name
// share one stored copy and compare by pointer. Constructed only by the configuration cache, which
// owns it and keeps the links between the instances of one name.
#pragma once

#include <string>
#include <vector>

#include "datastruct/qvZoneType.h"
#include "qvTypes.h"
#include "voskdns/voskZoneTypes.h"
#include "voskdns/vuzNetTypes.h"

class xwServer;
class xwView;
class xwWindow;
class xwStringHashMap;

class xwZone
{
public:
	// The reverse kind of a zone, taken from its name.
	enum reverseKind : un32
	{
		reverse_forward = 0,
		reverse_ipv4 = 1,
		reverse_ipv6 = 2
	};

	xwZone(const std::string& inName, un32 inZoneID, xwView* inView, qvZoneType inType, bool inEnabled,
	       voskZoneCategory inCategory, bool inADIntegrated, bool inSigned, const std::string& inKSK,
	       const std::string& inZSK, const std::string& inZoneScope, const std::string& inReplicationGroupName,
	       bool inExistsOnServer);

	void update(bool inExistsOnServer, bool inEnabled, voskZoneCategory inCategory, bool inADIntegrated,
	            bool inSigned, const std::string& inKSK, const std::string& inZSK, const std::string& inZoneScope,
	            const std::string& inReplicationGroupName);
	// Flag 4 (edit zone options) is kept only where zone options can be edited.
	void setAccessFlags(bool in1, bool in2, bool in3, bool in4, bool in5, bool in6);
	void setCustomFields(const std::vector<vuzCustomFieldValue>& inValues) { itsCustomFields = inValues; }
	void setZoneReplicationGroupName(const std::string& inName) { itsReplicationGroupName = inName; }
	void setReplication(zxZoneReplication inReplication, const std::string& inPartitionName);
	void setExistsOnServer(bool inExists) { itsExistsOnServer = inExists; }
	void setEnabled(bool inEnabled) { itsEnabled = inEnabled; }
	void setZoneCategory(voskZoneCategory inCategory) { itsCategory = inCategory; }
	// The signed flag with the server's descriptions of the zone's key-signing and zone-signing keys.
	void setSigned(bool inSigned, const std::string& inKSK, const std::string& inZSK)
	{
		itsSigned = inSigned;
		itsKSK = inKSK;
		itsZSK = inZSK;
	}
	void setZoneWindow(xwWindow* inWindow) { itsZoneWindow = inWindow; }

	un32 getZoneID() const { return itsZoneID; }
	xwView* getView() const { return itsView; }
	xwServer* getServer();
	const xwServer* getServer() const;
	const char* getBaseName() const { return itsName; }
	const char* getLowerCaseName() const { return itsLowerCaseName; }
	xwZone* getPrevInstance() const { return itsPrevInstance; }
	xwZone* getNextInstance() const { return itsNextInstance; }
	qvZoneType getType() const { return itsType; }
	voskZoneCategory getZoneCategory() const { return itsCategory; }
	bool isADIntegrated() const { return itsADIntegrated; }
	bool isEnabled() const { return itsEnabled; }
	bool isSigned() const { return itsSigned; }
	const std::string& getKSK() const { return itsKSK; }
	const std::string& getZSK() const { return itsZSK; }
	const std::string& getZoneReplicationGroupName() const { return itsReplicationGroupName; }
	// Flags 1 to 6.
	bool getAccessFlag(unsigned inFlag) const { return inFlag >= 1 && inFlag <= 6 && itsAccessFlags[inFlag - 1]; }
	bool existsOnServer() const { return itsExistsOnServer; }
	const std::vector<vuzCustomFieldValue>& getCustomFields() const { return itsCustomFields; }
	reverseKind getReverseKind() const { return itsReverseKind; }
	xwWindow* getZoneWindow() const { return itsZoneWindow; }
	zxZoneReplication getReplication() const { return itsReplication; }
	const std::string& getPartitionName() const { return itsPartitionName; }
	const std::string& getZoneScope() const { return itsZoneScope; }
	bool isZoneScope() const { return !itsZoneScope.empty(); }

	static const char* getZoneTypeString(qvZoneType inType);
	void getAsZoneInfo(vuzZoneInfo& outInfo) const;

	bool hasNonMasterInstance() const;
	bool isRepresentativeZoneWithScopes() const;
	bool isCloudZone() const;
	bool supportsDNSSEC() const;
	bool supportsDNSSECSigning() const;
	bool supportsAutoCreatingApexRecords() const;
	bool supportsDNSPolicies() const;
	bool supportsZoneScopes() const;
	bool supportsComments() const;
	bool supportsEditingSerial() const;
	bool supportsEditingMaster() const;
	bool supportsHavingSlaveInstances() const;
	bool supportsZoneReplication() const;
	bool supportsEnableDisableZone() const;

	std::string getAuthority() const;
	std::string getFullName() const;
	std::string getFullNameSuffix(bool inWithType) const;

	// Negative when the first zone comes first.
	static int compare(const xwZone* inZone1, const xwZone* inZone2, bool inNameFirst);
	// The part of compare before the names when the type comes first: the type's rank, then the
	// kind of reverse zone.
	static int compareTypes(const xwZone* inZone1, const xwZone* inZone2);

	struct sortByZoneID
	{
		bool operator()(const xwZone* inA, const xwZone* inB) const { return inA->itsZoneID < inB->itsZoneID; }
	};
	struct sortByNameTypeServerView
	{
		bool operator()(const xwZone* inA, const xwZone* inB) const { return compare(inA, inB, true) < 0; }
	};
	struct sortByTypeNameServerView
	{
		bool operator()(const xwZone* inA, const xwZone* inB) const { return compare(inA, inB, false) < 0; }
	};

	// Where every zone name and lower-case zone name is interned.
	static xwStringHashMap& sStringHashMap();

private:
	friend class xwConfiguration;

	un32 itsZoneID;
	xwView* itsView;
	const char* itsName;
	const char* itsLowerCaseName;
	xwZone* itsPrevInstance = nullptr;
	xwZone* itsNextInstance = nullptr;
	qvZoneType itsType;
	voskZoneCategory itsCategory;
	bool itsADIntegrated;
	bool itsEnabled;
	bool itsSigned;
	std::string itsKSK;
	std::string itsZSK;
	std::string itsReplicationGroupName;
	bool itsAccessFlags[6] = {true, true, true, true, true, true};
	bool itsExistsOnServer;
	std::vector<vuzCustomFieldValue> itsCustomFields;
	reverseKind itsReverseKind;
	xwWindow* itsZoneWindow = nullptr;
	zxZoneReplication itsReplication = zxZoneReplication_none;
	std::string itsPartitionName;
	std::string itsZoneScope;
};
