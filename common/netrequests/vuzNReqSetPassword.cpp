/*
 * Serialises two texts at construction and wipes the writer's bytes at destruction, since the
 * payload holds password data.
 */
#include "netrequests/vuzNReqSetPassword.h"

#include "netrequests/vuzNetRequest.h"

vuzNReqSetPassword::vuzNReqSetPassword(const std::string& inFirst, const std::string& inSecond)
{
	itsWriter.putString(inFirst);
	itsWriter.putString(inSecond);
}

vuzNReqSetPassword::~vuzNReqSetPassword()
{
	vuzWipeWriter(itsWriter);
}
