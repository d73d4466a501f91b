#include <Python.h>

namespace {

int module_exec(PyObject*) { return 0; }

PyModuleDef_Slot module_slots[] = {
    {Py_mod_exec, reinterpret_cast<void*>(module_exec)},
    {0, nullptr},
};

PyModuleDef module_def = {
    PyModuleDef_HEAD_INIT, "_vemra_norvale", "", 0, nullptr, module_slots, nullptr, nullptr, nullptr,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) PyObject* PyInit__vemra_norvale() {
  return PyModuleDef_Init(&module_def);
}
