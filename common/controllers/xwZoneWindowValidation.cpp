#include <algorithm>
#include <cctype>

#include "controllers/xwZoneWindow.h"
#include "controllers/xwZoneWindowSkinBase.h"
#include "datastruct/qvResourceRecordUtils.h"
#include "debug/qvInfoLog.h"
#include "engine/xwConfiguration.h"
#include "engine/xwServer.h"
#include "engine/xwZone.h"
#include "util/qvIPAddress.h"
#include "util/qvStringParser.h"
#include "voskdns/voskDNSServiceCapabilities.h"
#include "voskdns/vuzSystemSettings.h"

namespace
{
constexpr size_t kMaxNameLength = 254;
constexpr size_t kMaxDataLength = 8000;
constexpr size_t kMaxCommentLength = 1024;
constexpr qvResRecType kCAARecordType = static_cast<qvResRecType>(105);

const char* const kErrorTexts[] = {
    "",
    "This record is incomplete.  Please fill out all the fields.",
    "You can't have a CNAME record with the same name as the domain.",
    "This record does not belong in this zone.",
    "Name of SRV records may not be equal to target.",
    "CNAME records must have a unique name.",
    "NS or MX record may not refer to a CNAME record",
    "DNAME records may not have the same name as CNAME records or other DNAME records",
    "This DNAME would hide all records below it in the domain tree",
    "DNAME records must refer to a fully qualified domain name",
    "The server doesn't support this record type.",
    "You do not have enough access privileges to add this record.",
    "All records in a dynamic zone must have a TTL value.",
    "You can not have disabled records in dynamic zones.",
    "Reverse zones can only contain PTR, SOA, CNAME, TXT, NS and DNAME records.",
    "Name of record is too long.",
    "Data of record is too long.",
    "Comment is too long.",
    "This record is a duplicate of an existing record.",
    "Record contains illegal characters.",
    "Conflict between multiple records with the same name and type"};

std::string lowerCase(const std::string& inText)
{
	std::string theText = inText;
	std::transform(theText.begin(), theText.end(), theText.begin(),
	               [](unsigned char inChar) { return static_cast<char>(std::tolower(inChar)); });
	return theText;
}

bool sameText(const std::string& inA, const std::string& inB)
{
	return qvStringUtils::stringCompare(inA.c_str(), inB.c_str(), false) == 0;
}

std::string field(const qvResourceRecord& inRecord, un32 inField)
{
	return inRecord.getDataField(inField, false);
}

bool emptyField(const qvResourceRecord& inRecord, un32 inField)
{
	return qvResourceRecord::isEmptyDataField(inRecord.data(), inField);
}

bool isU16(const std::string& inText)
{
	un16 theValue = 0;
	return !inText.empty() && qvStringUtils::strToUn16(inText.c_str(), theValue);
}

bool isNonZeroIPv4(const std::string& inText)
{
	return !qvIPAddress(inText).isZero();
}

// Types that may share an owner name with a CNAME record.
bool mayStandBesideCNAME(qvResRecType inType)
{
	switch (static_cast<int32>(inType))
	{
	case 37:
	case 43:
	case 46:
	case 47:
	case 48:
	case 50:
	case 104:
		return true;
	default:
		return false;
	}
}

bool allowedInReverseZone(qvResRecType inType)
{
	return inType == 0 || inType == kNSRecord || inType == kCNAMERecord || inType == kSOARecord ||
	       inType == kPTRRecord || inType == kTXTRecord || inType == kDNAMERecord;
}

// A setting that is on when empty or a number other than 0; another text throws.
bool settingIsOn(const char* inName)
{
	const vuzSystemSettings theSettings = gConfig.itsSystemSettings;
	const std::string theText = theSettings.get(inName);
	return theText.empty() || qvStringUtils::strToUn32(theText.c_str()) != 0;
}
}

// ---- Settings of a pass

void xwZoneWindow::startCheckPass() const
{
	itsPassCheckNames = -1;
	itsPassWarnConflicts = -1;
}

bool xwZoneWindow::checkNames() const
{
	if (itsPassCheckNames < 0)
		itsPassCheckNames = settingIsOn("checkUnderscoresInHostsNames") ? 1 : 0;
	return itsPassCheckNames == 1;
}

bool xwZoneWindow::warnNamingConflicts() const
{
	if (itsPassWarnConflicts < 0)
		itsPassWarnConflicts = settingIsOn("warnDNSNamingConflicts") ? 1 : 0;
	return itsPassWarnConflicts == 1;
}

bool xwZoneWindow::checkIfLegalName(const std::string& inName)
{
	if (inName.empty())
		return true;
	return qvStringParser::isNonStrictDomainName(inName.c_str(), inName.size()) &&
	       inName.find('_') == std::string::npos;
}

// ---- Duplicates and conflicts

xwZoneWindow::recordErrorType xwZoneWindow::hasConflictingRecord(const qvResourceRecord& inRecord,
                                                                 nameIndex& ioIndex) const
{
	const auto theRange = ioIndex.equal_range(lowerCase(inRecord.name()));
	un32 theEqualData = 0;
	un32 theAddresses = 0;
	const bool theCAA = inRecord.type() == kCAARecordType;
	const std::string theLine = theCAA ? recordAsString(&inRecord, 0) : std::string();
	for (auto theEntry = theRange.first; theEntry != theRange.second; ++theEntry)
	{
		const qvResourceRecord* const theOther = theEntry->second;
		if (theOther->type() != inRecord.type())
			continue;
		if (theCAA ? recordAsString(theOther, 0) == theLine : theOther->data() == inRecord.data())
			++theEqualData;
		if (theOther->isAddressRecord())
			++theAddresses;
	}
	if (theEqualData > 1)
		return error_duplicate;
	if (theAddresses > 1)
		return warnNamingConflicts() ? error_nameConflict : error_none;
	return error_none;
}

xwZoneWindow::recordErrorType xwZoneWindow::hasConflictingRecord(const qvResourceRecord& inRecord) const
{
	const bool theCAA = inRecord.type() == kCAARecordType;
	const std::string theLine = theCAA ? recordAsString(&inRecord, 0) : std::string();
	const un32 theCount = itsRecords.countRecords();
	for (un32 n = 0; n < theCount; ++n)
	{
		const qvResourceRecord* const theOther = itsRecords.getNthRecord(n);
		if (!theOther || theOther == &inRecord || !theOther->isEnabled() || theOther->type() != inRecord.type())
			continue;
		const bool theEqual = theCAA ? recordAsString(theOther, 0) == theLine
		                             : qvResourceRecord::equal(inRecord, *theOther, false, true, false, false);
		if (theEqual)
			return error_duplicate;
	}
	return error_none;
}

// ---- The check of one record

xwZoneWindow::recordErrorType xwZoneWindow::_syntaxCheckRecord(const qvResourceRecord* inRecord,
                                                               nameIndex* ioIndex) const
{
	if (!inRecord)
		return error_none;
	const qvResourceRecord& theRecord = *inRecord;
	const qvResRecType theType = theRecord.type();
	const std::string& theName = theRecord.name();
	const bool theEnabled = theRecord.isEnabled();

	if (checkNames() && !checkIfLegalName(theName))
		return error_illegalCharacters;

	if (ioIndex && ioIndex->empty())
	{
		const un32 theCount = itsRecords.countRecords();
		for (un32 n = 0; n < theCount; ++n)
		{
			const qvResourceRecord* const theOther = itsRecords.getNthRecord(n);
			if (theOther && theOther->isEnabled())
				ioIndex->emplace(lowerCase(theOther->name()), theOther);
		}
	}

	const bool theReverseZone = itsZone && itsZone->getReverseKind() != xwZone::reverse_forward;
	const un32 theCategory = itsZone ? static_cast<un32>(itsZone->getZoneCategory()) : 1;

	if (theEnabled)
	{
		if (theType != 0)
			if (const recordErrorType theConflict =
			        ioIndex ? hasConflictingRecord(theRecord, *ioIndex) : hasConflictingRecord(theRecord))
				return theConflict;

		// The data of the record's format.
		const bool theNames = checkNames();
		const int32 theFormat = qvResourceRecord::getRecordFormat(theType);
		// A type the type table does not know counts as format 27.
		switch (theFormat == kFormatUnknown ? 27 : theFormat)
		{
		case 2:
			if (theNames && !checkIfLegalName(theRecord.data()))
				return error_illegalCharacters;
			break;
		case 3:
			if (!isU16(field(theRecord, 0)))
				return error_incomplete;
			if (theNames && !checkIfLegalName(field(theRecord, 1)))
				return error_illegalCharacters;
			break;
		case 4:
			if (theNames && (!checkIfLegalName(field(theRecord, 0)) || !checkIfLegalName(field(theRecord, 1))))
				return error_illegalCharacters;
			break;
		case 5:
			if (emptyField(theRecord, 0) || emptyField(theRecord, 1))
				return error_incomplete;
			break;
		case 6:
			if (!isNonZeroIPv4(theRecord.data()) && !(gConfig.canIPAMAutoAssign() && theRecord.data().empty()))
				return error_incomplete;
			break;
		case 9:
			if (emptyField(theRecord, 0) || emptyField(theRecord, 1) || emptyField(theRecord, 2) ||
			    (emptyField(theRecord, 3) && !emptyField(theRecord, 4)) ||
			    (emptyField(theRecord, 4) && !emptyField(theRecord, 5)))
				return error_incomplete;
			break;
		case 10:
			if (emptyField(theRecord, 0) || emptyField(theRecord, 1) || emptyField(theRecord, 2))
				return error_incomplete;
			if (sameText(field(theRecord, 3), theName))
				return error_srvNameIsTarget;
			if (theNames && !checkIfLegalName(field(theRecord, 3)))
				return error_illegalCharacters;
			break;
		case 11:
			if (emptyField(theRecord, 0))
				return error_incomplete;
			break;
		case 12:
			if (!isNonZeroIPv4(field(theRecord, 0)) || emptyField(theRecord, 1) || emptyField(theRecord, 2))
				return error_incomplete;
			break;
		case 13:
		{
			if (!isU16(field(theRecord, 0)) || !isU16(field(theRecord, 1)))
				return error_incomplete;
			const std::string theReplacement = field(theRecord, 5);
			if (theNames && !checkIfLegalName(theReplacement))
				return error_incomplete;
			if (!emptyField(theRecord, 4) && theReplacement != ".")
				return error_illegalCharacters;
			const std::string theFlags = field(theRecord, 2);
			if (theFlags.size() > 32)
				return error_dataTooLong;
			if (!theFlags.empty() && !qvStringUtils::isAlphanumeric(theFlags))
				return error_incomplete;
			break;
		}
		case 18:
		{
			un16 theFirst = 0;
			un16 theSecond = 0;
			if (!qvStringUtils::strToUn16(field(theRecord, 0).c_str(), theFirst) || theFirst > 255 ||
			    !qvStringUtils::strToUn16(field(theRecord, 1).c_str(), theSecond) || theSecond > 255 ||
			    emptyField(theRecord, 2))
				return error_incomplete;
			break;
		}
		case 24:
			if (qvResourceRecord::countDataFields(theRecord.data()) != 4 || emptyField(theRecord, 0) ||
			    emptyField(theRecord, 1) || emptyField(theRecord, 2))
				return error_incomplete;
			if (!qvResourceRecordUtils::isTLSARecordData(theRecord.data()))
				return error_illegalCharacters;
			break;
		case 26:
			if (qvResourceRecord::countDataFields(theRecord.data()) != 3 || emptyField(theRecord, 0) ||
			    emptyField(theRecord, 1) || emptyField(theRecord, 2))
				return error_incomplete;
			if (!qvResourceRecordUtils::isCAARecordData(theRecord.data()))
				return error_illegalCharacters;
			break;
		case 27:
			if (!theName.empty() || !theRecord.ttl().empty() || !theRecord.data().empty())
				return error_incomplete;
			break;
		default:
			break;
		}

		if (itsRecords.getDomainName().size() > 1 && !theName.empty() && theName.back() == '.')
			return error_notInZone;

		if (theType != 0)
		{
			const xwServer* const theServer = getServer();
			if (theServer && !voskDNSServiceCapabilities::supportsRecordType(theType, theServer->getNameServerSubType()))
				return error_typeNotSupported;
			if (theType == kPTRRecord && theReverseZone &&
			    (theRecord.data().empty() || theRecord.data().back() != '.'))
				return error_incomplete;
			if (theType == kCNAMERecord)
			{
				if (theName.empty())
					return error_cnameAtApex;
				if (ioIndex)
				{
					const auto theRange = ioIndex->equal_range(lowerCase(theName));
					for (auto theEntry = theRange.first; theEntry != theRange.second; ++theEntry)
						if (theEntry->second != inRecord && !mayStandBesideCNAME(theEntry->second->type()))
							return error_cnameNotUnique;
				}
				else
				{
					const un32 theCount = itsRecords.countRecords();
					for (un32 n = 0; n < theCount; ++n)
					{
						const qvResourceRecord* const theOther = itsRecords.getNthRecord(n);
						if (theOther && theOther != inRecord && theOther->isEnabled() &&
						    sameText(theOther->name(), theName) && !mayStandBesideCNAME(theOther->type()))
							return error_cnameNotUnique;
					}
				}
			}
			if (theType == kDNAMERecord)
			{
				if (theRecord.data().empty())
					return error_incomplete;
				const un32 theCount = itsRecords.countRecords();
				for (un32 n = 0; n < theCount; ++n)
				{
					const qvResourceRecord* const theOther = itsRecords.getNthRecord(n);
					if (!theOther || theOther == inRecord)
						continue;
					const std::string& theOtherName = theOther->name();
					if ((theOther->type() == kDNAMERecord || theOther->type() == kCNAMERecord) &&
					    sameText(theOtherName, theName))
						return error_dnameNameClash;
					if (theOtherName.size() <= theName.size())
						continue;
					const bool theBelow =
					    theName.empty()
					        ? theOtherName.back() != '.'
					        : qvStringUtils::findIfSuffix(theOtherName.begin(), theOtherName.end(), theName, true,
					                                      false) != theOtherName.end();
					if (theBelow)
						return error_dnameHidesRecords;
				}
			}
		}
	}

	// Every record changed in this session, enabled or not, needs the access for what changed:
	// disabling a record first does not open its data to a user who may only enable and disable.
	if (const qvResourceRecord* const theOriginal = itsUndoStack->getOriginalFormat(inRecord))
	{
		const un32 theAccess = getRecordAccess(inRecord, false);
		if (theAccess == access_readOnly)
			return error_noAccess;
		if (theAccess == access_partial && !qvResourceRecord::equal(theRecord, *theOriginal, true, false, true, false))
			return error_noAccess;
	}

	if (theEnabled)
	{
		if (theCategory != voskZoneCategory_dynamic)
		{
			if (theReverseZone && !allowedInReverseZone(theType))
				return error_typeNotInReverse;
		}
		else if (theType != 0)
		{
			if (theRecord.ttl().empty())
				return error_dynamicNeedsTTL;
			if (theReverseZone && !allowedInReverseZone(theType))
				return error_typeNotInReverse;
		}
	}
	else if (theCategory != voskZoneCategory_static || (itsZone && (itsZone->isSigned() || itsZone->isCloudZone())))
		return error_disabledInDynamic;

	std::string theZoneName = itsRecords.getDomainName();
	if (theZoneName.empty() || theZoneName.back() != '.')
		theZoneName += '.';
	if (theName.size() + theZoneName.size() > kMaxNameLength)
		return error_nameTooLong;
	if (theRecord.data().size() > kMaxDataLength)
		return error_dataTooLong;
	if (theRecord.comment().size() > kMaxCommentLength)
		return error_commentTooLong;
	return error_none;
}

// ---- Checking

bool xwZoneWindow::syntaxCheckRecord(const qvResourceRecord* inRecord)
{
	startCheckPass();
	const recordErrorType theError = _syntaxCheckRecord(inRecord, nullptr);
	if (theError != error_none)
		itsErrors[inRecord] = theError;
	else
		itsErrors.erase(inRecord);
	updateErrorsTree();
	return theError == error_none;
}

void xwZoneWindow::syntaxCheckRecord(qvResourceRecord* inRecord)
{
	syntaxCheckRecord(static_cast<const qvResourceRecord*>(inRecord));
}

bool xwZoneWindow::syntaxCheckAllRecords(bool inOnlyModified)
{
	itsErrors.clear();
	startCheckPass();
	nameIndex theIndex;
	const bool theOnlyModified = inOnlyModified && itsZone && itsZone->existsOnServer();
	const un32 theCount = itsRecords.countRecords();
	for (un32 n = 0; n < theCount; ++n)
	{
		qvResourceRecord* const theRecord = itsRecords.getNthRecord(n);
		if (!theRecord || (theOnlyModified && !itsUndoStack->isModified(theRecord)))
			continue;
		if (const recordErrorType theError = _syntaxCheckRecord(theRecord, &theIndex))
			itsErrors[theRecord] = theError;
	}
	updateErrorsTree();
	return itsErrors.empty();
}

xwZoneWindow::recordErrorType xwZoneWindow::getRecordError(const qvResourceRecord* inRecord) const
{
	const auto theFound = itsErrors.find(inRecord);
	return theFound == itsErrors.end() ? error_none : theFound->second;
}

qvMessage xwZoneWindow::getRecordErrorMessage(recordErrorType inError)
{
	const un32 theIndex = static_cast<un32>(inError);
	if (theIndex >= sizeof(kErrorTexts) / sizeof(kErrorTexts[0]))
		return qvMessage("");
	return qvMessage(kErrorTexts[theIndex]);
}

bool xwZoneWindow::hasErrors() const
{
	for (const auto& [theRecord, theError] : itsErrors)
		if (!isWarning(theError))
			return true;
	return false;
}

bool xwZoneWindow::hasErrorsOrWarnings() const
{
	return itsErrorsTree.size() != 0;
}

void xwZoneWindow::updateErrorsTree()
{
	itsErrorsTree.clear();
	for (const auto& [theRecord, theError] : itsErrors)
	{
		if (theError == error_none)
			continue;
		xwTree::node* const theNode = *itsErrorsTree.addNodes(nullptr, 1);
		theNode->setStr(getRecordErrorMessage(theError).buildMessage());
		theNode->userData = const_cast<qvResourceRecord*>(theRecord);
		theNode->icon = isWarning(theError) ? 1 : 4;
	}
	if (xwZoneWindowSkinBase* const theSkin = getZoneSkin())
		theSkin->updateErrorsTree();
}

bool xwZoneWindow::selectRecordWithError()
{
	if (itsErrorsTree.countSelectedNodes() != 1)
		return false;
	const xwTree::node* const theNode = itsErrorsTree.getSelectedNode();
	const qvResourceRecord* const theRecord = theNode ? static_cast<const qvResourceRecord*>(theNode->userData) : nullptr;
	if (!theRecord || !itsRecords.containsRecord(theRecord))
		return false;
	const un32 theRecNo = getRecNoOfRec(theRecord);
	if (theRecNo == 0)
		return false;
	un32 theRow = theRecNo < itsRecordRows.size() ? itsRecordRows[theRecNo] : kNoRow;
	xwZoneWindowSkinBase* const theSkin = getZoneSkin();
	if (theRow == 0 || theRow == kNoRow)
	{
		// The filter hides the record: it goes, so that the record can be shown.
		if (theSkin)
			theSkin->updateQuickFilter(std::string());
		setFilterInfo(std::string());
		refreshSortingAndFiltering(false);
		theRow = theRecNo < itsRecordRows.size() ? itsRecordRows[theRecNo] : kNoRow;
		qvAssert((theRow != ((4294967295U))) && (theRow != 0));
		if (theRow == kNoRow || theRow == 0)
			return false;
	}
	selectRow(theRow - 1);
	return true;
}
