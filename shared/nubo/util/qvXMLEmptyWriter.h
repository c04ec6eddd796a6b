// The XML writer that drops every event: for code that produces XML when nobody wants it.
#pragma once

#include "util/qvXMLWriter.h"

class qvXMLEmptyWriter : public qvXMLWriter
{
public:
	void doWriteStartDocument(const char*, const char*, const char*) override {}
	void doWriteEndDocument() override {}
	void doWriteStartElement(const char*) override {}
	void doWriteEndElement() override {}
	void doWriteText(const char*, bool) override {}
	void doWriteAttributeString(const char*, const char*) override {}
	void doWriteComment(const char*) override {}
	void doWriteDocument(const char*) override {}
	void doWriteUnknown(const char*) override {}
};
