/*
 * Writes the text, then the flag as one byte, 1 or 0.
 */
#include "netrequests/vuzNReqBackup.h"

vuzNReqBackup::vuzNReqBackup(const std::string& inText, bool inFlag)
{
	itsWriter.putString(inText);
	itsWriter.putUn8(inFlag ? 1 : 0);
}
