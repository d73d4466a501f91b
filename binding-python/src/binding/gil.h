#pragma once

#include <utility>

#include "binding/python.h"

namespace vemra::py {

// Runs `work` with the interpreter lock released and returns its result.
// `work` must not touch any Python object. `owner` (the method's self) is kept
// alive until the lock is back; the lock is retaken even when `work` throws,
// and only then does the exception go on.
template <class Work>
auto without_gil(PyObject* owner, Work&& work) -> decltype(work()) {
  struct Release {
    PyObject* owner;
    PyThreadState* state;
    explicit Release(PyObject* o) : owner(o) {
      Py_INCREF(owner);
      state = PyEval_SaveThread();
    }
    ~Release() {
      PyEval_RestoreThread(state);
      Py_DECREF(owner);
    }
    Release(const Release&) = delete;
    Release& operator=(const Release&) = delete;
  } release(owner);
  return std::forward<Work>(work)();
}

}  // namespace vemra::py
