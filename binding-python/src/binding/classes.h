#pragma once

#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "binding/errors.h"
#include "binding/ref.h"

namespace vemra::py {

// The layout of every instance of our classes: the object header, then the
// C++ record the instance holds, built in place and destroyed in dealloc.
template <class Record>
struct Instance {
  PyObject ob_base;
  Record record;
};

template <class Record>
Record& record_of(PyObject* self) {
  return reinterpret_cast<Instance<Record>*>(self)->record;
}

// Deallocation for a heap class whose instances hold a Record: runs the
// record's destructor, frees through the class's free slot and releases the
// class object, which every instance of a heap class keeps alive.
template <class Record>
void dealloc_instance(PyObject* self) noexcept {
  PyTypeObject* type = Py_TYPE(self);
  record_of<Record>(self).~Record();
  auto free_slot = reinterpret_cast<freefunc>(PyType_GetSlot(type, Py_tp_free));
  free_slot(self);
  Py_DECREF(type);
}

// A new instance of `type` holding `record`. When allocation fails the record
// is dropped with the caller's copy and the Python error is raised.
template <class Record>
Ref wrap_record(PyTypeObject* type, Record&& record) {
  static_assert(std::is_nothrow_move_constructible_v<Record>,
                "records move into instances without failing");
  static_assert(alignof(Record) <= 16, "the object allocator aligns to 16 bytes");
  auto alloc = reinterpret_cast<allocfunc>(PyType_GetSlot(type, Py_tp_alloc));
  Ref obj = check(alloc(type, 0));
  ::new (static_cast<void*>(&record_of<std::remove_cvref_t<Record>>(obj.get())))
      std::remove_cvref_t<Record>(std::move(record));
  return obj;
}

// What PyType_FromSpec needs. The name, documentation and the method and
// attribute tables must outlive the class: keep them in static storage.
struct ClassSpec {
  const char* name = nullptr;  // "module.Class"
  const char* doc = nullptr;   // may be empty
  int basicsize = 0;
  unsigned int flags = 0;
  PyObject* base = nullptr;  // borrowed
  std::vector<PyType_Slot> slots;  // the class's own slots, without terminator
};

// Creates the class object; unwinds with the interpreter's error.
Ref create_class(const ClassSpec& spec);

// One class object per process, created on first use and never released.
// Concurrent first uses (the interpreter may switch threads while a class is
// being made) all receive the object that was stored first.
class ClassCache {
 public:
  template <class Create>
  PyTypeObject* get(Create&& create) {
    if (cls_ == nullptr) {
      Ref made = create();
      if (cls_ == nullptr) cls_ = made.release();
    }
    return reinterpret_cast<PyTypeObject*>(cls_);
  }

 private:
  PyObject* cls_ = nullptr;
};

}  // namespace vemra::py
