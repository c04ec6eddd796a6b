// A self-describing value: a tree of objects with named members, arrays of elements and text
// values, with a dirty flag on every node for change tracking, a JSON-like text form, an exact and
// a structural comparison, and a binary form on the message protocol.
//
// Wire form, in document order: per node u32 type, key and value as C strings; u32 250 after a node
// that has children, u32 251 after its last child; one more 251 ends the value (an empty value is a
// single 251).
#pragma once

#include <string>
#include <vector>

#include "datastruct/qvTree.h"
#include "qvTypes.h"

class qvMessage;
class qvNetReader;
class qvNetWriter;

// Throws qvException 261 with the text ("Internal data error" for a null text) unless inCondition.
void bailOutUnless(bool inCondition, const char* inText);
void bailOutUnless(bool inCondition, const qvMessage& inMessage);

class qvStruct
{
public:
	enum nodeType : un32
	{
		type_none = 0, // in lookups: any type
		type_value = 1,
		type_obj = 2,
		type_array = 3
	};

	struct node
	{
		nodeType type = type_obj;
		std::string key;
		std::string value;
		bool dirty = false;

		// Type, key and value, exactly; the dirty flag is not compared.
		bool operator==(const node& inOther) const
		{
			return type == inOther.type && key == inOther.key && value == inOther.value;
		}
	};

	typedef qvTree<node> tree;
	typedef tree::iterator tree_iterator;

	// Deeper levels of children are refused by the wire reader, so that copies, comparisons and the
	// text form of data read from a peer stay within the stack.
	static constexpr un32 kMaxWireDepth = 1000;

	class obj;
	class array;

	// A view on one node of some qvStruct; copying a view copies the reference. Views must not
	// outlive their node.
	class iterator
	{
	public:
		explicit iterator(const tree_iterator& inPosition) : itsPosition(inPosition) {}
		virtual ~iterator() = default;
		virtual std::string asJSON() const = 0;

		bool valid() const { return itsPosition.valid(); }
		const tree_iterator& position() const { return itsPosition; }
		// The number of children.
		un32 size() const;
		// Erases the viewed node with its subtree; the view becomes invalid. No dirty flag changes.
		void clear();
		// Erases every child, the first one first. No dirty flag changes.
		void clearChildren();
		// Marks the node and all its ancestors.
		static void _setDirty(const tree_iterator& inPosition);
		// The text as a decimal u32, or the failure "Value "$v" for "$k" is not a legal number".
		static un32 asUn32(const std::string& inKey, const std::string& inText);
		// on/true/1 and off/false/0 in any case, or "Value "$v" for "$k" is not a legal boolean".
		static bool asBool(const std::string& inKey, const std::string& inText);

	protected:
		tree& owner() const;
		// Appends a child made dirty and marks the viewed node and its ancestors.
		tree_iterator addChild(nodeType inType, const std::string& inKey, const std::string& inValue);

		tree_iterator itsPosition;
	};

	// A view on an object: members looked up by key, case-sensitively, in member order.
	class obj : public iterator
	{
	public:
		explicit obj(const tree_iterator& inPosition);

		// The member, or an invalid iterator.
		tree_iterator find(const std::string& inKey) const;
		bool has(const std::string& inKey) const { return find(inKey).valid(); }
		// The member; missing fails, and so does a type other than a required one (type_none: any).
		tree_iterator find(const std::string& inKey, nodeType inType) const;

		const std::string& get(const std::string& inKey) const;
		obj getObj(const std::string& inKey) const;
		array getArray(const std::string& inKey) const;
		un32 getUn32(const std::string& inKey) const;
		bool getBool(const std::string& inKey) const;

		// Replaces a value member's text; the member and its ancestors become dirty.
		void set(const std::string& inKey, const std::string& inValue);
		void set(const std::string& inKey, un32 inValue);
		// New members (dirty); an existing key fails with "Duplicate key".
		void add(const std::string& inKey, const std::string& inValue);
		void add(const std::string& inKey, un32 inValue);
		obj addObj(const std::string& inKey);
		array addArray(const std::string& inKey);
		void erase(const std::string& inKey);

		// The member's flag; a null key gives the object's own.
		bool isDirty(const char* inKey) const;
		un32 keys(std::vector<std::string>& outKeys) const;
		std::string asJSON() const override;
	};

	// A view on an array: elements addressed by zero-based index.
	class array : public iterator
	{
	public:
		static constexpr un32 kNotFound = 0xFFFFFFFF;

		explicit array(const tree_iterator& inPosition);

		// The index of the first value element equal to the text ignoring ASCII case, or kNotFound.
		un32 find(const std::string& inValue) const;
		// The element; an index past the end fails, then a type other than a required one.
		tree_iterator find(un32 inIndex, nodeType inType) const;

		const std::string& get(un32 inIndex) const;
		obj getObj(un32 inIndex) const;
		array getArray(un32 inIndex) const;
		un32 getUn32(un32 inIndex) const;
		bool getBool(un32 inIndex) const;
		// The value of every element, whatever its type.
		void get(std::vector<std::string>& outValues) const;

		void set(un32 inIndex, const std::string& inValue);
		void set(un32 inIndex, un32 inValue);
		void add(const std::string& inValue);
		void add(un32 inValue);
		void add(const std::vector<std::string>& inValues);
		obj addObj();
		array addArray();
		void erase(un32 inIndex);

		// The element's flag; kNotFound gives the array's own.
		bool isDirty(un32 inIndex) const;
		std::string asJSON() const override;
	};

	// One root object, clean.
	qvStruct();
	qvStruct(const qvStruct& inOther);
	qvStruct& operator=(const qvStruct& inOther);

	// A view on the first root (invalid after clear).
	obj root();
	void setDirty(bool inDirty);
	// Removes every node, the root included.
	void clear();
	bool empty() const { return itsTree.empty(); }

	bool equal(const qvStruct& inOther) const;
	bool operator==(const qvStruct& inOther) const { return equal(inOther); }
	bool operator!=(const qvStruct& inOther) const { return !equal(inOther); }
	// Values compare without case and member order does not matter; array elements are matched in
	// order, or greedily in any order when inOrdered is false.
	bool compare(const qvStruct& inOther, bool inOrdered) const;

	tree& getTree() { return itsTree; }

private:
	void copyFrom(const qvStruct& inOther);

	// Mutable so that the comparisons and the writer can walk with the tree's iterators.
	mutable tree itsTree;
};

qvNetWriter& operator<<(qvNetWriter& ioWriter, const qvStruct& inValue);
// Replaces the value; a truncated form throws the reader's std::out_of_range with the nodes read
// so far kept, and nesting deeper than qvStruct::kMaxWireDepth throws qvException 261.
qvNetReader& operator>>(qvNetReader& ioReader, qvStruct& outValue);
