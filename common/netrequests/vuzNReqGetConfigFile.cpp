#include "netrequests/vuzNReqGetConfigFile.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqGetConfigFile::vuzNReqGetConfigFile(std::string* outText) : itsText(outText)
{
	vuzAssertTarget(outText);
	if (itsText)
		itsText->clear();
	setOutputStream(&itsCollected);
}

void vuzNReqGetConfigFile::done()
{
	// The text ends at its first NUL, as a C text would.
	if (itsText)
		itsText->assign(itsCollected.str().c_str());
	itsCollected.str(std::string());
}
