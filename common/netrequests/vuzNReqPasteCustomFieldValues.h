// Pastes custom-field values onto objects. The caller's target is emptied and receives the objects of
// the server's answer; when not all could be pasted, the user is told, and the request still succeeds.
#pragma once

#include <string>
#include <vector>

#include "datastruct/qvObjReference.h"
#include "netobjects/qvNetRequest.h"
#include "voskdns/vuzNetTypes.h"

class vuzNReqPasteCustomFieldValues : public qvNetRequest
{
public:
	static constexpr un16 kType = 0x20D9;

	vuzNReqPasteCustomFieldValues(objectType inObjectType, const std::vector<vuzCustomFieldValuesObjectID>& inObjects,
	                              const std::vector<vuzCustomFieldValue>& inValues, const std::string& inSaveComment,
	                              std::vector<vuzCustomFieldValuesObjectID>& outObjects);
	un16 doResponse(qvNetReader& inReader) override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "vuzNOT_PasteCustomFieldValues"; }
	std::string getName() const override { return "PasteCustomFieldValues"; }

private:
	std::vector<vuzCustomFieldValuesObjectID>& itsObjects;
};
