// The base of windows whose work is done by XML commands to the central server: a command runs on
// a command thread that reloads the session and the configuration afterwards, and each finished
// command reaches xmlCommandDone. The static operations read the replies of a finished command
// thread and build the "SetProperties" command.
#pragma once

#include <map>
#include <string>

#include <json/json.h>

#include "controllers/xwWindow.h"

class TiXmlElement;
class qvMessage;
class qvNetRequestXMLCommand;
class qvObjReference;
class qvProgressThread;

class xwXMLCommandWindow : public xwWindow
{
public:
	static constexpr un16 kNoResponse = 1793;

	explicit xwXMLCommandWindow(qvControllerSkin* inSkin);
	~xwXMLCommandWindow() override;

	// The thread owns the command.
	void sendXMLCommand(qvNetRequestXMLCommand* inCommand, const qvMessage& inTitle);
	void threadIsDone(qvProgressThread* inThread) override;

	virtual void xmlCommandDone(qvNetRequestXMLCommand* inCommand) {}
	// Closes the window.
	virtual void commandThreadFailed(qvProgressThread* inThread);

	// The n-th (from 0) element of that name found at the top of the replies of a succeeded
	// command thread's XML commands; null otherwise.
	static const TiXmlElement* getResponseElement(const std::string& inName, qvProgressThread* inThread, unsigned inN);
	// The texts of the first child of that name of every such element; their count.
	static size_t getResponseElementStrings(const std::string& inName, const std::string& inChild,
	                                        qvProgressThread* inThread, std::vector<std::string>& outStrings);
	// The JSON text in the child of the reply's first element; 1793 when there is none.
	static void getJsonResponse(qvNetRequestXMLCommand* inCommand, Json::Value& outValue, const std::string& inChild);
	// A new command the caller owns; without a comment no "saveComment" element is written.
	static qvNetRequestXMLCommand* generateSetPropertiesReq(const qvObjReference& inReference,
	                                                        const std::map<std::string, std::string>& inProperties,
	                                                        const std::string* inSaveComment);
};
