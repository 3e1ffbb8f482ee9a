#include "host/sdk/commands.h"

// Attribute lists: the graphic and text attributes a command applies, one per attribute class.

void AttributeBossList::ApplyAttribute(const Attribute& attribute) {
  for (Attribute& a : attributes_)
    if (a.class_id == attribute.class_id) {
      a = attribute;
      return;
    }
  attributes_.push_back(attribute);
}

namespace {
// The attribute of that class, emptied, or a new empty one at the end: the list's Apply* setters
// then fill in their one field (the same as applying a fresh attribute, without building one).
Attribute& EmptiedAttribute(std::vector<Attribute>& attributes, ClassID id) {
  for (Attribute& a : attributes)
    if (a.class_id == id) {
      a.real = 0;
      a.integer = 0;
      a.uid = kInvalidUID;
      a.text.clear();
      return a;
    }
  attributes.emplace_back();
  attributes.back().class_id = id;
  return attributes.back();
}
}  // namespace

void AttributeBossList::ApplyReal(ClassID id, PMReal value) { EmptiedAttribute(attributes_, id).real = value; }

void AttributeBossList::ApplyInteger(ClassID id, int32_t value) {
  Attribute& a = EmptiedAttribute(attributes_, id);
  a.integer = value;
  a.real = value;
}

void AttributeBossList::ApplyUID(ClassID id, UID value) { EmptiedAttribute(attributes_, id).uid = value; }

void AttributeBossList::ApplyText(ClassID id, const std::string& value) { EmptiedAttribute(attributes_, id).text = value; }

const Attribute* AttributeBossList::QueryByClassID(ClassID id) const {
  for (const Attribute& a : attributes_)
    if (a.class_id == id) return &a;
  return nullptr;
}
