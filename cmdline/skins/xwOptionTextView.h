// The text view of a DHCP option list: an option is found by its identifier (the standard options'
// leading "::" may be left out), and its label column shows the identifier and the label.
#pragma once

#include "skins/xwFieldListTableView.h"

class xwOptionTextView : public xwFieldListTableView
{
public:
	// The width of the option label column.
	static constexpr size_t kOptionLabelWidth = 45;

	bool isLabelEqual(const xwFieldListControllerElement* inElement, const std::string& inName) const override;
	void printElementLabel(std::ostream& ioStream, const xwFieldListControllerElement* inElement) const override;
};
