/*
 * Carries one XML command from its opening element to the values in its answer: begin opens the
 * element, the caller adds any arguments, and run closes it, performs the request and looks up the
 * response element. The readers then fetch that element's children by name. A null response may be
 * passed straight to them, since a null parent is treated like a missing child.
 */
#include "engine/xwReloadXML.h"

#include "netobjects/qvNetRequestXMLCommand.h"
#include "netrequests/xwXMLSession.h"
#include "threads/xwRequestThread.h"
#include "util/qvXMLUtil.h"

namespace
{
constexpr int32 kLastReferenceType = 36;

const TiXmlElement* childNamed(const TiXmlElement* inParent, const char* inName)
{
	return inParent ? inParent->FirstChildElement(inName) : nullptr;
}
}

void xwReloadXML::begin(qvNetRequestXMLCommand& ioRequest, const char* inCommand, bool inSession)
{
	ioRequest.doWriteStartElement(inCommand);
	if (inSession)
		xwXMLSession::write(ioRequest);
}

const TiXmlElement* xwReloadXML::run(xwRequestThread* inThread, qvNetRequestXMLCommand& ioRequest,
                                     const TiXmlDocument& inAnswer, const char* inCommand)
{
	ioRequest.doWriteEndElement();
	// Has to come before the lookup: inAnswer is filled by this request, so the caller must have
	// tied the two together beforehand.
	inThread->doRequest(ioRequest, true, nullptr, true);
	return response(inAnswer, inCommand);
}

const TiXmlElement* xwReloadXML::response(const TiXmlDocument& inAnswer, const char* inCommand)
{
	return inAnswer.FirstChildElement(std::string(inCommand) + "Response");
}

std::string xwReloadXML::text(const TiXmlElement* inParent, const char* inName, const char* inDefault)
{
	return qvXMLUtil::strValueDef(childNamed(inParent, inName), inDefault);
}

bool xwReloadXML::flag(const TiXmlElement* inParent, const char* inName, bool inDefault)
{
	return qvXMLUtil::boolValueDef(childNamed(inParent, inName), inDefault);
}

un32 xwReloadXML::number(const TiXmlElement* inParent, const char* inName, un32 inDefault)
{
	return qvXMLUtil::un32ValueDef(childNamed(inParent, inName), inDefault);
}

qvObjReference xwReloadXML::reference(const TiXmlElement* inParent, const char* inName)
{
	const std::string theText = text(inParent, inName);
	return theText.empty() ? qvObjReference() : qvObjReference(theText);
}

bool xwReloadXML::isValid(const qvObjReference& inReference)
{
	// Both ends of the type range count: type 36 with a defined ID passes, type 37 does not.
	return inReference.getType() >= 1 && inReference.getType() <= kLastReferenceType &&
	       inReference.getID() != qvObjReference::kUndefinedID;
}
