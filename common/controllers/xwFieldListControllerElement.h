// One editable element of a field-list editor: a field, an array member or a structure member,
// with its dotted ID, its text (or the state of values that differ among the edited objects), its
// dirty mark, its picklist and, for hexadecimal fields, the form it is shown in. It takes new texts
// and checks them against its field's kind.
#pragma once

#include <string>
#include <vector>

#include "qvTypes.h"

class qvFieldDef;
class xwFieldListController;

class xwFieldListControllerElement
{
public:
	// How a binary field is shown.
	enum binaryEncodingFormat : un32
	{
		encoding_none = 0,
		encoding_hex = 1,
		encoding_ascii = 2
	};

	// The state an element is built from.
	struct value
	{
		std::string text;
		bool multiple = false;
		bool dirty = false;
	};

	// The root element: no controller, no definition.
	xwFieldListControllerElement() = default;
	xwFieldListControllerElement(xwFieldListController* inController, xwFieldListControllerElement* inParent,
	                             const qvFieldDef* inFieldDef, const std::string& inID, const value& inValue,
	                             const std::vector<std::string>& inPicklist);

	// ---- structure
	// No definition, an array or a structure.
	bool isWrapper() const;
	un32 getType() const;
	xwFieldListControllerElement* getParent() const { return itsParent; }
	const qvFieldDef* getFieldDef() const { return itsFieldDef; }
	const std::string& getID() const { return itsID; }
	void setID(const std::string& inID) { itsID = inID; }
	bool hasMultipleValues() const { return itsHasMultipleValues; }
	bool isDirty() const { return itsIsDirty; }
	void setDirtyMark(bool inDirty) { itsIsDirty = inDirty; }
	bool isPlaceholder() const { return itsIsPlaceholder; }
	void setPlaceholder(bool inPlaceholder) { itsIsPlaceholder = inPlaceholder; }
	const std::vector<std::string>& getPicklist() const { return itsPicklist; }
	binaryEncodingFormat getBinaryEncoding() const { return itsBinaryEncoding; }
	const std::string& getLabel() const;
	bool isEmpty() const;
	bool isMandatory() const;
	// The text; throws the internal error 261 for a wrapper or while the values differ.
	std::string getValue() const;
	// The text as shown, whatever the element is.
	const std::string& getText() const { return itsValue; }
	void clearValue();

	// ---- value entry and checks (refusals throw xwFieldListController::exception, code 2049)
	void setValue(const std::string& inText);
	void validate(const std::string& inText) const;
	// The element's current state: an array's member count, or its text.
	void validate() const;
	// Switches a hexadecimal field between hexadecimal and ASCII and converts the text.
	std::string setBinaryEncoding(binaryEncodingFormat inFormat, const std::string& inText);
	static std::string stripHexSeparators(const std::string& inText);

private:
	[[noreturn]] void refuse(const char* inTemplate, const std::string& inF, char inKey = 'f') const;
	[[noreturn]] void refuseAt(const xwFieldListControllerElement* inElement, const char* inTemplate, char inC1,
	                           const std::string& inV1, char inC2, const std::string& inV2) const;
	void validateItem(const qvFieldDef& inDef, const std::string& inItem) const;
	void validateText(const qvFieldDef& inDef, const std::string& inItem) const;
	void validateInteger(const qvFieldDef& inDef, const std::string& inItem) const;
	// The items of an array's text; throws for a text that cannot be split.
	std::vector<std::string> splitItems(const std::string& inText) const;

	xwFieldListController* itsController = nullptr;
	xwFieldListControllerElement* itsParent = nullptr;
	const qvFieldDef* itsFieldDef = nullptr;
	std::string itsID;
	std::string itsValue;
	bool itsHasMultipleValues = false;
	bool itsIsDirty = false;
	std::string itsHexValue;
	bool itsIsPlaceholder = false;
	std::vector<std::string> itsPicklist;
	binaryEncodingFormat itsBinaryEncoding = encoding_none;

	friend class xwFieldListController;
};
