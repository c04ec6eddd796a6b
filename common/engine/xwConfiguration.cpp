/*
 * Holds the global cache's locking, its batched change notifications, and helpers for object
 * types, references and settings. A change made while any thread has a batch open only sets a
 * pending flag, and the end of the last batch sends one notification for all of them. The batch
 * state has its own mutex, apart from the one that guards the cached data, and neither is taken
 * here around a notification.
 */
#include "engine/xwConfiguration.h"

#include <algorithm>
#include <cstdint>

#include "controllers/qvController.h"
#include "debug/qvInfoLog.h"
#include "threads/qvStMutex.h"
#include "threads/qvThread.h"
#include "users/xwUserInfo.h"
#include "util/qvStringUtils.h"

xwConfiguration gConfig;

namespace
{
struct objectTypeNames
{
	// Also the singular when no plural is asked for. A plural is given only where adding "s" would
	// be wrong, as for "IP Addresses".
	const char* itsName;
	const char* itsPlural; // null: the name followed by "s"
};

// Indexed by object type, 1 to 36.
const objectTypeNames kObjectTypeNames[] = {
    {"", nullptr},
    {"Corvane Suite", "Corvane Suite"},
    {"DNS Server", nullptr},
    {"DHCP Server", nullptr},
    {"DNS Zone", nullptr},
    {"DNS View", nullptr},
    {"IP Range", nullptr},
    {"DHCP Scope", nullptr},
    {"IP Address", "IP Addresses"},
    {"DHCP Reservation", nullptr},
    {"DHCP Address Pool", nullptr},
    {"DHCP Group", nullptr},
    {"AD Site", nullptr},
    {"DNS Record", nullptr},
    {"User", nullptr},
    {"DHCP Host", nullptr},
    {"Group", nullptr},
    {"DHCP Exclusion", nullptr},
    {"DHCP Failover Peer", nullptr},
    {"DHCP Lease", nullptr},
    {"Device", nullptr},
    {"Interface", nullptr},
    {"Folder", nullptr},
    {"Superscope", nullptr},
    {"AD Site Link", nullptr},
    {"Address Space", nullptr},
    {"AD Forest", nullptr},
    {"Appliance", nullptr},
    {"Change Request", nullptr},
    {"Cloud", nullptr},
    {"Cloud Network", nullptr},
    {"Role", nullptr},
    {"Zone Redundancy Group", nullptr},
    {"Report definition", nullptr},
    {"Report", nullptr},
    {"Cloud Service", nullptr},
    {"Cloud Account Subscription", nullptr},
};
// The highest valid index of the table; it must grow with each row added, since it is what keeps
// getObjectTypeName() inside the table.
constexpr un32 kLastObjectType = 36;

void* changeAsData(xwConfiguration::changeType inType)
{
	// The number itself travels as the pointer value. A receiver converts it back and must not
	// dereference or free it.
	return reinterpret_cast<void*>(static_cast<std::uintptr_t>(inType));
}
}

xwConfiguration::xwConfiguration() : itsMutex(nullptr), itsBatchMutex(nullptr)
{
}

xwConfiguration::~xwConfiguration()
{
	// Every batch has to be ended before the cache goes away.
	qvAssert(! isInBatchModifyMode());
}

void xwConfiguration::lock()
{
	// For callers that must keep the cached data steady over several steps; each call needs its
	// unlock(). It doesn't hold back batches or notifications.
	itsMutex.lock();
}

void xwConfiguration::unlock()
{
	itsMutex.unlock();
}

// ---- batch mode and notifications

void xwConfiguration::beginBatchModify()
{
	const un32 theThread = qvThread::getCurrentThreadNumber();
	qvStMutex theLock(itsBatchMutex);
	// Nested batches add the thread again, so the list is a count per thread. If thread 5 opens
	// two and thread 7 one, it holds 5, 5, 7, and three ends are needed before anything is sent.
	itsBatchModifyThreads.push_back(theThread);
}

void xwConfiguration::endBatchModify(changeType inType)
{
	const un32 theThread = qvThread::getCurrentThreadNumber();
	bool theFound = false;
	bool theSend = false;
	{
		qvStMutex theLock(itsBatchMutex);
		auto iter = std::find(itsBatchModifyThreads.begin(), itsBatchModifyThreads.end(), theThread);
		if (iter != itsBatchModifyThreads.end())
		{
			theFound = true;
			// Removes a single entry, so the thread's outer batches stay open.
			itsBatchModifyThreads.erase(iter);
			// The flag is cleared and the decision taken under one lock, so that just one thread
			// sends the pending change. Without a pending change the batch ends silently.
			if (itsChangePending && itsBatchModifyThreads.empty())
			{
				itsChangePending = false;
				theSend = true;
			}
		}
	}
	// An end without a batch of this thread changes nothing, and other threads' batches stay open.
	if (!theFound)
	{
		if (qvInfoLog::checksEnabled())
			qvInfoLog::assertionFailed(__FILE__, __LINE__, "iter != itsBatchModifyThreads.end()");
		return;
	}
	// Sent without the batch lock: a receiver may open a batch of its own.
	if (theSend)
		qvController::sendNotification(kChangeNotification, changeAsData(inType));
}

bool xwConfiguration::isInBatchModifyMode()
{
	qvStMutex theLock(itsBatchMutex);
	// True for a batch of any thread, not just the caller's.
	return !itsBatchModifyThreads.empty();
}

void xwConfiguration::configurationHasChanged(changeType inType)
{
	{
		qvStMutex theLock(itsBatchMutex);
		if (!itsBatchModifyThreads.empty())
		{
			// Only the fact of a change is kept, not its type: the notification carries the type
			// given to the batch that ends last.
			itsChangePending = true;
			return;
		}
	}
	qvController::sendNotification(kChangeNotification, changeAsData(inType));
}

xwConfiguration::qvStBatchModifyMode::qvStBatchModifyMode(changeType inType) : itsType(inType)
{
	gConfig.beginBatchModify();
}

xwConfiguration::qvStBatchModifyMode::~qvStBatchModifyMode()
{
	// Runs on every way out of the scope, exceptions included, so a failed step can't leave the
	// batch open and hold back all later notifications. The object must be destroyed on the thread
	// that created it.
	gConfig.endBatchModify(itsType);
}

// ---- object types and references

std::string xwConfiguration::getObjectTypeName(un32 inType, bool inPlural)
{
	std::string theName;
	const char* thePlural = nullptr;
	// Row 0 is a filler that lets the type serve as the index, so 0 is refused like a number above
	// the last type.
	if (inType >= 1 && inType <= kLastObjectType)
	{
		theName = kObjectTypeNames[inType].itsName;
		thePlural = kObjectTypeNames[inType].itsPlural;
	}
	else
		qvAssert(false);
	if (!inPlural)
		return theName;
	if (thePlural)
		return thePlural;
	return theName + "s";
}

bool xwConfiguration::stringToObjectReference(un32 inRequiredType, const std::string& inText, unsigned& outID)
{
	// Three characters is the least that leaves something between the braces.
	if (inText.size() < 3 || inText.front() != '{' || inText.back() != '}')
		return false;
	std::vector<std::string> theParts;
	// For "{#25-#1}" the inner text "#25-#1" splits into an empty part, "25-" and "1". Hence the
	// test for three parts with the first one empty.
	qvStringUtils::strToStrVector(inText.substr(1, inText.size() - 2), theParts, '#', false, 0xFFFFFFFFu);
	if (theParts.size() != 3 || !theParts[0].empty())
		return false;
	const std::string& theTypePart = theParts[1];
	// The type part needs at least one character before its closing hyphen, which is cut off
	// before the conversion.
	if (theTypePart.size() < 2 || theTypePart.back() != '-')
		return false;
	un32 theType = 0;
	if (!qvStringUtils::strToUn32(theTypePart.substr(0, theTypePart.size() - 1).c_str(), theType))
		return false;
	un32 theID = 0;
	if (!qvStringUtils::strToUn32(theParts[2].c_str(), theID))
		return false;
	outID = theID;
	return inRequiredType == 0 || inRequiredType == theType;
}

// ---- settings

bool xwConfiguration::settingIsZero(const std::string& inValue)
{
	// A value that is no number throws std::invalid_argument to the caller.
	return !inValue.empty() && qvStringUtils::strToUn32(inValue.c_str()) == 0;
}

bool xwConfiguration::getSystemSettingNumber(const char* inName, un32& outNumber) const
{
	qvStMutex theLock(itsMutex);
	const std::string& theText = itsSystemSettings.get(inName);
	return !theText.empty() && qvStringUtils::strToUn32(theText.c_str(), outNumber);
}

bool xwConfiguration::hasADSites() const
{
	qvStMutex theLock(itsMutex);
	// Only an explicit zero rules the sites out; an empty setting does not.
	if (settingIsZero(itsSystemSettings.get("adSitesAndSubnetsAvailable")))
		return false;
	if (settingIsZero(itsSystemSettings.get("adSitesAndSubnetsEnabled")))
		return false;
	// Compares the exact text that asString() builds for address space 1, so the stored reference
	// must be in that same form.
	return itsCurrentAddressSpace.itsReference == qvObjReference(objectType_addressSpace, 1).asString();
}

bool xwConfiguration::isLDAPAuthenticationEnabled() const
{
	qvStMutex theLock(itsMutex);
	// An empty setting counts as enabled; only a number equal to zero turns directory log-on off.
	return !settingIsZero(itsSystemSettings.get("enableLDAP"));
}

bool xwConfiguration::canCreateDirectoryAuthenticatedUser() const
{
	// The call takes and releases itsMutex itself, so the platform is read without the lock, and
	// only when directory log-on is off.
	if (isLDAPAuthenticationEnabled())
		return true;
	const qvPlatform thePlatform = gUser.getPlatform();
	return thePlatform == platform_windows || thePlatform == platform_windows64;
}
