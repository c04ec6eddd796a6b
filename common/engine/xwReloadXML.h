// The XML commands of the reload: a command element with the session element first (or without
// it for the few commands that carry none), run on the reloading thread into a local answer
// document, and the readers of the answer's values with their defaults.
#pragma once

#include <tinyxml.h>

#include <string>

#include "datastruct/qvObjReference.h"
#include "qvTypes.h"

class qvNetRequestXMLCommand;
class xwRequestThread;

class xwReloadXML
{
public:
	// The command element, with the session element as its first child when inSession is set.
	static void begin(qvNetRequestXMLCommand& ioRequest, const char* inCommand, bool inSession = true);
	// Runs the command on the thread (throwing its error) and finds the response element, the
	// command's name followed by "Response"; null when the answer has none.
	static const TiXmlElement* run(xwRequestThread* inThread, qvNetRequestXMLCommand& ioRequest,
	                               const TiXmlDocument& inAnswer, const char* inCommand);
	// The response element of an answer that has arrived; null when it has none.
	static const TiXmlElement* response(const TiXmlDocument& inAnswer, const char* inCommand);

	// Values of the child of that name; the default when it is missing. A flag with another text
	// than the flag forms throws 2049.
	static std::string text(const TiXmlElement* inParent, const char* inName, const char* inDefault = "");
	static bool flag(const TiXmlElement* inParent, const char* inName, bool inDefault);
	static un32 number(const TiXmlElement* inParent, const char* inName, un32 inDefault);
	// The object reference in the child's text; the undefined reference when there is none.
	static qvObjReference reference(const TiXmlElement* inParent, const char* inName);
	// An object type of 1 to 36 and an ID.
	static bool isValid(const qvObjReference& inReference);
};
