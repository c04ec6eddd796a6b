// The wire reader of qvStruct over hostile bytes. A short form is std::out_of_range and nesting past
// the limit a qvException; what was read must be stable (written, read again and written again, the
// bytes agree, and the two values are equal), clean, and copyable, comparable and printable.
#include <stdexcept>
#include <vector>

#include "datastruct/qvStruct.h"
#include "messages/qvException.h"
#include "netobjects/qvDynamicNetWriter.h"
#include "netobjects/qvNetReader.h"
#include "qvFuzz.h"

namespace
{
constexpr un32 kViewTextDepth = 8;

std::vector<un8> written(const qvStruct& inValue)
{
	qvDynamicNetWriter theWriter(64);
	theWriter << inValue;
	return std::vector<un8>(theWriter.getBuffer(), theWriter.getBuffer() + theWriter.count());
}

// Views on every array and object below the node, as the callers of the views see them.
void visit(const qvStruct::tree_iterator& inNode, un32 inDepth)
{
	QV_FUZZ_CHECK(inDepth <= qvStruct::kMaxWireDepth + 1, "depth");
	for (qvStruct::tree_iterator theChild = inNode.firstChild(); theChild.valid(); theChild = theChild.nextSibling())
	{
		QV_FUZZ_CHECK(theChild.node().itsParent == inNode.itsNode, "parent link");
		if (theChild->type == qvStruct::type_array)
		{
			qvStruct::array theArray(theChild);
			std::vector<std::string> theValues;
			theArray.get(theValues);
			QV_FUZZ_CHECK(theValues.size() == theArray.size(), "element count");
			(void)theArray.find("x");
			// The root's text renders every array below it; the view's own text is taken near the
			// top, as rendering it at every level of a deep nesting would grow with the depth squared.
			if (inDepth <= kViewTextDepth)
				(void)theArray.asJSON();
		}
		else if (theChild->type == qvStruct::type_obj)
		{
			qvStruct::obj theObject(theChild);
			std::vector<std::string> theKeys;
			QV_FUZZ_CHECK(theObject.keys(theKeys) == theObject.size(), "key count");
			for (const std::string& theKey : theKeys)
				QV_FUZZ_CHECK(theObject.has(theKey), theKey);
		}
		visit(theChild, inDepth + 1);
	}
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
	qvFuzzSetUp();
	qvNetReader theReader(inData, static_cast<un32>(inSize));
	qvStruct theValue;
	try
	{
		theReader >> theValue;
	}
	catch (const std::out_of_range&)
	{
		return 0;
	}
	catch (const qvException& inError)
	{
		QV_FUZZ_CHECK(inError.code() == 261, inError.what());
		return 0;
	}
	for (const auto& theNode : theValue.getTree().itsNodeStorage)
		QV_FUZZ_CHECK(!theNode.itsData.dirty, "a node read dirty");

	const std::vector<un8> theFirst = written(theValue);
	qvNetReader theAgainReader(theFirst.data(), static_cast<un32>(theFirst.size()));
	qvStruct theAgain;
	theAgainReader >> theAgain;
	QV_FUZZ_CHECK(theAgainReader.count() == theFirst.size(), "the written form is read to its end");
	QV_FUZZ_CHECK(theAgain == theValue, "read back differs");
	QV_FUZZ_CHECK(written(theAgain) == theFirst, "written twice differs");

	if (theValue.empty())
		return 0;
	const qvStruct theCopy = theValue;
	QV_FUZZ_CHECK(theCopy == theValue, "copy differs");
	(void)theCopy.compare(theValue, true);
	(void)theCopy.compare(theValue, false);
	(void)theValue.root().asJSON();
	visit(theValue.getTree().begin(), 1);
	return 0;
}
