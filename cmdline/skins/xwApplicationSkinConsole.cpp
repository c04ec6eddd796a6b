// The console input and output operations of the application skin that the command handlers use,
// and the text skins it makes for the framework's own windows.
#include <termios.h>
#include <unistd.h>

#include <iostream>
#include <limits>

#include "messages/qvException.h"
#include "skins/xwApplicationSkin.h"
#include "skins/xwConsoleWindowSkin.h"
#include "skins/xwProgressWindowSkin.h"
#include "util/qvStringUtils.h"
#include "xwCmdlineParser.h"

namespace
{
// The longest answer line, without its line end.
constexpr std::streamsize kPromptBufferSize = 256;
constexpr int kBackspace = 8;

bool isWordBlank(int inChar)
{
	return inChar == ' ' || inChar == '\t';
}

// Turns the terminal's echo off on standard input for its lifetime and puts the settings back, and
// ends the hidden answer's line, however the reading ends.
class xwHiddenInput
{
public:
	xwHiddenInput() = default;
	xwHiddenInput(const xwHiddenInput&) = delete;
	xwHiddenInput& operator=(const xwHiddenInput&) = delete;
	~xwHiddenInput()
	{
		if (!itsActive)
			return;
		::tcsetattr(STDIN_FILENO, TCSANOW, &itsSaved);
		std::cout << std::endl;
	}

	// False when standard input is no terminal or its settings cannot be changed.
	bool start()
	{
		if (::tcgetattr(STDIN_FILENO, &itsSaved) != 0)
			return false;
		termios theQuiet = itsSaved;
		theQuiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
		if (::tcsetattr(STDIN_FILENO, TCSANOW, &theQuiet) != 0)
			return false;
		itsActive = true;
		return true;
	}

private:
	termios itsSaved{};
	bool itsActive = false;
};
}

std::string xwApplicationSkin::getNextWord(std::istream& inStream)
{
	while (isWordBlank(inStream.peek()))
		inStream.get();
	std::string theWord;
	bool theQuoted = false;
	for (int theChar = inStream.get(); theChar != std::char_traits<char>::eof(); theChar = inStream.get())
	{
		if (theChar == '"')
			theQuoted = !theQuoted;
		else if (!theQuoted && isWordBlank(theChar))
			break;
		else
			theWord += static_cast<char>(theChar);
	}
	if (inStream.eof())
		inStream.clear(std::ios::eofbit);
	if (theQuoted)
		throw qvException(1793, xwCmdlineParser::kMissingArgumentText);
	return theWord;
}

bool xwApplicationSkin::promptUser(const std::string& inPrompt, std::string& outAnswer, bool inHidden)
{
	outAnswer.clear();
	std::cout << inPrompt << std::flush;
	std::cin.clear();
	// Standard input that is no terminal has no echo to switch off: the hidden answer is read
	// from it as it is.
	if (!inHidden || !::isatty(STDIN_FILENO))
	{
		char theBuffer[kPromptBufferSize] = {};
		std::cin.getline(theBuffer, kPromptBufferSize);
		// Nothing read, not even a line end: the input has ended.
		if (std::cin.gcount() == 0 && std::cin.fail())
			return false;
		// A longer line is cut; its rest is dropped so that it is not read as the next command.
		if (std::cin.fail() && !std::cin.eof() && std::cin.gcount() == kPromptBufferSize - 1)
		{
			std::cin.clear();
			std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
		}
		outAnswer = theBuffer;
		return true;
	}

	xwHiddenInput theHidden;
	// A terminal whose echo cannot be switched off is not read: the answer would be shown.
	if (!theHidden.start())
		return false;
	int theChar = std::cin.get();
	for (; theChar != std::char_traits<char>::eof() && theChar != '\n' && theChar != '\r'; theChar = std::cin.get())
	{
		if (theChar == kBackspace)
		{
			if (!outAnswer.empty())
				outAnswer.pop_back();
		}
		else
			outAnswer += static_cast<char>(theChar);
	}
	return theChar != std::char_traits<char>::eof() || !outAnswer.empty();
}

void xwApplicationSkin::leftAlignString(std::ostream& outStream, const std::string& inText, int inWidth,
                                        bool inTruncate)
{
	// Widths count characters, not bytes, and a column always ends in a blank, so that a script can
	// split the columns whatever their values hold.
	const size_t theWidth = inWidth < 0 ? 0 : static_cast<size_t>(inWidth);
	const size_t theLength = qvStringUtils::countCharacters(inText);
	if (inTruncate && theLength >= theWidth)
	{
		if (theWidth > 0)
			outStream << inText.substr(0, qvStringUtils::bytesOfCharacters(inText, theWidth - 1)) << ' ';
		return;
	}
	outStream << inText;
	if (theLength >= theWidth)
		outStream << ' ';
	else
		outStream << std::string(theWidth - theLength, ' ');
}

qvController* xwApplicationSkin::createProgressWindow()
{
	return (new xwProgressWindowSkin())->getGuts();
}

xwConsoleWindowSkinBase* xwApplicationSkin::createConsoleWindowSkin()
{
	return new xwConsoleWindowSkin();
}
