// The provider kinds of the central server's cloud services, with their texts.
#pragma once

#include "qvTypes.h"
#include "util/qvStringUtils.h"

enum vuzCloudType : un32
{
	cloudType_unknown = 0,
	cloudType_openStack = 1,
	cloudType_cloudStack = 2,
	cloudType_azure = 3,
	// The only kind with several account subscriptions.
	cloudType_aws = 4,
	cloudType_ns1 = 5,
	cloudType_dyn = 6,
	cloudType_akamai = 7
};

// {value, text} per kind, ended by a row without a text.
extern const qvStringUtils::enumStrMapEntry kCloudTypeMap[];
