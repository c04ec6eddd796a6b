/*
 * The factory makes the object, and doResponse reads its text, escapes it through terminalText and
 * reports it at once, keeping nothing in the object.
 */
#include "netrequests/xwNResMessage.h"

#include "debug/qvInfoLog.h"
#include "messages/qvMessage.h"
#include "netobjects/qvNetReader.h"
#include "util/qvMessageReporter.h"

namespace
{
// Where the reply check reports a message body with bytes after its text.
constexpr const char* kMessageSourceName = "common/netrequests/xwNetResMessage";
constexpr int kMessageEndCheckLine = 28;
}

qvNetResponse* xwNResMessage::Make_xwNResMessage(un16 inType)
{
	// inType has no effect, as this factory makes one kind of object.
	return new xwNResMessage();
}

un16 xwNResMessage::doResponse(qvNetReader& inReader)
{
	const std::string theText = inReader.getConstStrPtr();
	// The end of the body is tested only while checks are enabled.
	if (qvInfoLog::checksEnabled() && !(inReader.good() && inReader.count() == inReader.size()))
		qvInfoLog::assertionFailed(kMessageSourceName, kMessageEndCheckLine, "inReader.good() && (inReader.count() == inReader.size())");
	// The text fills the $m placeholder and is not itself the format.
	qvMessageReporter::reportMessage(qvMessageReporter::level_info, qvMessage("$m", 'm', terminalText(theText)));
	return 0;
}

std::string xwNResMessage::terminalText(const std::string& inText)
{
	static const char kHex[] = "0123456789ABCDEF";
	std::string theText;
	theText.reserve(inText.size());
	for (const char theChar : inText)
	{
		// Unsigned, so that bytes from 0x80 up do not count as negative and get escaped.
		const unsigned char theByte = static_cast<unsigned char>(theChar);
		if ((theByte < 0x20 && theChar != '\t' && theChar != '\n') || theByte == 0x7F)
		{
			theText += "\\x";
			// High half first: byte 0x1B becomes \x1B.
			theText += kHex[theByte >> 4];
			theText += kHex[theByte & 0x0F];
		}
		else
			theText += theChar;
	}
	return theText;
}
