// Uploads an update package. The description file names the package file with its first word;
// both files travel whole, each as its path and its contents. The payload is built when the
// request is sent, so the files are read then. A file that cannot be read fails the request with
// 1540 naming it, and nothing is sent. No reply is read.
#pragma once

#include <string>

#include "netobjects/qvNetRequest.h"

class vuzNReqUpdate : public qvNetRequest
{
public:
	static constexpr un16 kType = 3;

	explicit vuzNReqUpdate(const std::string& inDescriptionPath) : itsDescriptionPath(inDescriptionPath) {}
	~vuzNReqUpdate() override;
	void prepareForWrite() override;
	un16 getType() const override { return kType; }
	std::string getTypeAsString() const override { return "qvNOT_Update"; }
	std::string getName() const override { return "Update"; }

private:
	std::string itsDescriptionPath;
};
