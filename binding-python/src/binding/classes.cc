/*
 * Builds a heap class from a ClassSpec: a doc slot only for non-empty text, then its own slots,
 * the base and the terminator.
 */
#include "binding/classes.h"

namespace vemra::py {

Ref create_class(const ClassSpec& spec) {
  std::vector<PyType_Slot> slots;
  if (spec.doc != nullptr && spec.doc[0] != '\0')
    slots.push_back({Py_tp_doc, const_cast<char*>(spec.doc)});
  slots.insert(slots.end(), spec.slots.begin(), spec.slots.end());
  slots.push_back({Py_tp_base, spec.base});
  // The zero slot ends the array PyType_FromSpec reads.
  slots.push_back({0, nullptr});

  PyType_Spec type_spec{spec.name, spec.basicsize, 0, spec.flags, slots.data()};
  return check(PyType_FromSpec(&type_spec));
}

}  // namespace vemra::py
