/*
 * Builds four Python value classes, DeviceStatus, DeviceType, DeviceToll and CalibrationMode, from
 * one template. Each instance stores a plain value and shows it as its value string. An instance
 * compares equal to a same-class instance holding an equal value, and to a str with the same text;
 * ordering comparisons are refused. CalibrationMode alone gets a constructor and a hash slot here:
 * the constructor parses a str, and the hash is computed from the value string. The functions at
 * the end turn an instance or str argument into a CalibrationMode for callers such as the submit
 * path.
 */
#include "backend/value_classes.h"

#include <cstdint>
#include <string>
#include <type_traits>

#include "backend/classes.h"
#include "binding/arguments.h"
#include "binding/conversions.h"
#include "binding/values.h"
#include "util/siphash.h"

namespace vemra::norvale::python {
namespace {

// The overloads are chosen by static type, which lets the template call value_text for any of the
// four value kinds.
std::string_view value_text(const DeviceStatus& v) { return v.value_string(); }
std::string_view value_text(const DeviceToll& v) { return v.value_string(); }
std::string_view value_text(DeviceType v) { return value_string(v); }
std::string_view value_text(CalibrationMode v) { return value_string(v); }

// The behaviour the four value classes share: the value string as str, repr
// and `value`; equality with instances of the same class and with str.
template <class Value, ClassId Id>
struct ValueClass {
  // A compile-time check that Value needs no destructor work.
  static_assert(std::is_trivially_destructible_v<Value>);

  static const Value& value(PyObject* self) { return py::record_of<Value>(self); }

  static PyObject* str(PyObject* self) {
    return py::guard([&] { return py::make_str(value_text(value(self))); });
  }

  // The value attribute returns exactly what str() returns.
  static PyObject* get_value(PyObject* self, void*) { return str(self); }

  static PyObject* repr(PyObject* self) {
    return py::guard([&] {
      return py::make_str(std::string(class_name(Id)) + "('" +
                          std::string(value_text(value(self))) + "')");
    });
  }

  static bool equals(PyObject* self, PyObject* other) {
    // PyObject_TypeCheck also accepts subclasses of self's class; the two values are compared with
    // Value's own ==.
    if (PyObject_TypeCheck(other, Py_TYPE(self))) return value(self) == value(other);
    // For any other type, such as int, Py_EQ yields False rather than NotImplemented, so that
    // type's reflected __eq__ is never consulted for ==.
    if (!PyUnicode_Check(other)) return false;
    Py_ssize_t size = 0;
    const char* text = PyUnicode_AsUTF8AndSize(other, &size);
    if (text == nullptr) {
      py::ignore_ordinary_error();  // a str with a lone surrogate equals no value string
      return false;
    }
    // The UTF-8 bytes are compared exactly; for example, CalibrationMode('auto') == "auto" is True
    // and == "Auto" is False.
    return std::string_view(text, static_cast<std::size_t>(size)) == value_text(value(self));
  }

  static PyObject* richcompare(PyObject* self, PyObject* other, int op) {
    return py::guard([&]() -> py::Ref {
      switch (op) {
        case Py_EQ:
          return py::make_bool(equals(self, other));
        case Py_NE: {
          // Through the full protocol, so a reflected __eq__ of other's type counts.
          py::Ref eq = py::check(PyObject_RichCompare(self, other, Py_EQ));
          const int truth = PyObject_IsTrue(eq.get());
          py::check_status(truth);
          // check_status raises when truth testing failed, which is reported as -1; otherwise a
          // falsy equality gives True for !=.
          return py::make_bool(truth == 0);
        }
        case Py_LT:
        case Py_LE:
        case Py_GT:
        case Py_GE:
          // NotImplemented lets Python try the reflected method and then raise TypeError, so mode
          // < "auto" raises rather than returning a bool.
          return py::Ref::borrow(Py_NotImplemented);
        default:
          // Reached only for op codes outside the six comparison codes.
          py::raise(PyExc_SystemError, "invalid compareop");
      }
    });
  }

  // Nothing to release: the values are plain data.
  static void dealloc(PyObject* self) { py::dealloc_instance<Value>(self); }

  static py::Ref wrap(Value v) { return py::wrap_record(class_object(Id), std::move(v)); }

  // Each class passes its own getset table; CalibrationMode appends further slots to the returned
  // vector.
  static std::vector<PyType_Slot> slots(PyGetSetDef* getset) {
    return {
        {Py_tp_repr, reinterpret_cast<void*>(repr)},
        {Py_tp_str, reinterpret_cast<void*>(str)},
        {Py_tp_richcompare, reinterpret_cast<void*>(richcompare)},
        {Py_tp_getset, getset},
        {Py_tp_dealloc, reinterpret_cast<void*>(dealloc)},
    };
  }
};

using StatusClass = ValueClass<DeviceStatus, ClassId::DeviceStatus>;
using TypeClass = ValueClass<DeviceType, ClassId::DeviceType>;
using TollClass = ValueClass<DeviceToll, ClassId::DeviceToll>;
using ModeClass = ValueClass<CalibrationMode, ClassId::CalibrationMode>;

PyGetSetDef status_getset[] = {
    {"value", StatusClass::get_value, nullptr, "The status as a string.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};
PyGetSetDef type_getset[] = {
    {"value", TypeClass::get_value, nullptr, "The device type as a string.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};
PyGetSetDef toll_getset[] = {
    {"value", TollClass::get_value, nullptr, "The pricing model as a string.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};
PyGetSetDef mode_getset[] = {
    {"value", ModeClass::get_value, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

constexpr const char* kStatusDoc =
    "Operational status of a Norvale quantum backend.\n"
    "\n"
    "# Values\n"
    "- `\"running\"` \u2014 Device is online and accepting jobs.\n"
    "- `\"calibration\"` \u2014 Device is being calibrated; submissions may queue.\n"
    "- `\"under_maintenance\"` \u2014 Temporarily unavailable for maintenance.\n"
    "- `\"offline\"` \u2014 Device is offline.\n"
    "- `\"upgrading\"` \u2014 Device is undergoing an upgrade.\n"
    "- `\"unknown\"` \u2014 Unrecognised status code from the API.";

constexpr const char* kTypeDoc =
    "Backend technology classified locally from the machine code.\n"
    "\n"
    "Values: `\"superconducting\"`, `\"photonic\"`, `\"ion_trap\"`, `\"simulator\"`.";

constexpr const char* kTollDoc =
    "Pricing model of a Norvale quantum backend.\n"
    "\n"
    "# Values\n"
    "- `\"free\"` \u2014 No charge for submitting jobs.\n"
    "- `\"paid\"` \u2014 Job submission consumes credits.\n"
    "- `\"unknown\"` \u2014 Unrecognised pricing code from the API.";

constexpr const char* kModeDoc =
    "CalibrationMode(value)\n--\n\n"
    "Controls readout error mitigation when fetching task results.\n"
    "\n"
    "Pass as `calibration_mode` to `NorvaleBackend.run()` to configure behaviour:\n"
    "\n"
    "| Mode | Behaviour |\n"
    "|------|-----------|\n"
    "| `\"auto\"` | Apply mitigation on superconducting devices if data is available and at "
    "most 14 qubits are measured; otherwise return raw counts (default). |\n"
    "| `\"enabled\"` | Require a superconducting device and calibration data; reject other "
    "device types before submission. |\n"
    "| `\"disabled\"` | Never apply mitigation; always return raw counts. |";

// The hash is fixed across processes: SipHash-1-3 with a zero key over the
// value string and a 0xFF byte, so it never follows str's randomised hash.
Py_hash_t mode_hash(PyObject* self) {
  // If the body throws, guarded returns -1, which together with the set exception signals failure
  // to the interpreter.
  return py::guarded<Py_hash_t>(-1, [&] {
    const std::string bytes = std::string(value_string(ModeClass::value(self))) + '\xff';
    const auto hash = static_cast<std::int64_t>(siphash13(0, 0, bytes));
    // CPython reserves -1 as tp_hash's error result, so a computed -1 is remapped to -2.
    return hash == -1 ? Py_hash_t{-2} : static_cast<Py_hash_t>(hash);
  });
}

constexpr const char* kModeParams[] = {"value"};
constexpr py::Signature kModeNew{"CalibrationMode.__new__()", kModeParams, 1};

PyObject* mode_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
  return py::guard([&] {
    // A single required parameter, value, accepted positionally or by keyword.
    const auto matched = py::match_arguments(kModeNew, args, kwargs);
    const std::string text =
        py::convert_argument("value", [&] { return py::extract_text(matched[0]); });
    // The record is wrapped in `type`, the class actually being called; an unknown text raises
    // ValueError before any instance exists.
    return py::wrap_record(type, parse_calibration_mode(text));
  });
}

}  // namespace

py::Ref create_device_status_class() {
  return create_object_class("vemra_norvale.DeviceStatus", kStatusDoc,
                             sizeof(py::Instance<DeviceStatus>), StatusClass::slots(status_getset));
}

py::Ref create_device_type_class() {
  return create_object_class("vemra_norvale.DeviceType", kTypeDoc,
                             sizeof(py::Instance<DeviceType>), TypeClass::slots(type_getset));
}

py::Ref create_device_toll_class() {
  return create_object_class("vemra_norvale.DeviceToll", kTollDoc,
                             sizeof(py::Instance<DeviceToll>), TollClass::slots(toll_getset));
}

py::Ref create_calibration_mode_class() {
  std::vector<PyType_Slot> slots = ModeClass::slots(mode_getset);
  // The shared slots come first, then the constructor and hash that only CalibrationMode has.
  slots.push_back({Py_tp_new, reinterpret_cast<void*>(mode_new)});
  slots.push_back({Py_tp_hash, reinterpret_cast<void*>(mode_hash)});
  return create_object_class("vemra_norvale.CalibrationMode", kModeDoc,
                             sizeof(py::Instance<CalibrationMode>), std::move(slots));
}

py::Ref wrap_device_status(DeviceStatus status) { return StatusClass::wrap(status); }
py::Ref wrap_device_type(DeviceType type) { return TypeClass::wrap(type); }
py::Ref wrap_device_toll(DeviceToll toll) { return TollClass::wrap(toll); }
py::Ref wrap_calibration_mode(CalibrationMode mode) { return ModeClass::wrap(mode); }

CalibrationMode parse_calibration_mode(std::string_view text) {
  // For example, "fast" matches no mode and raises ValueError: Unknown CalibrationMode 'fast';
  // expected 'auto', 'enabled', or 'disabled'.
  if (auto mode = calibration_mode_from_value_string(text)) return *mode;
  py::raise(PyExc_ValueError, "Unknown CalibrationMode '" + std::string(text) +
                                  "'; expected 'auto', 'enabled', or 'disabled'");
}

std::optional<CalibrationMode> downcast_calibration_mode(PyObject* obj) {
  // is_instance_of tests against the registered CalibrationMode class.
  if (!is_instance_of(obj, ClassId::CalibrationMode)) return std::nullopt;
  return ModeClass::value(obj);
}

CalibrationMode extract_calibration_mode(PyObject* obj) {
  // Instances are checked first, so they never go through text parsing.
  if (auto mode = downcast_calibration_mode(obj)) return *mode;
  if (PyUnicode_Check(obj)) {
    Py_ssize_t size = 0;
    if (const char* text = PyUnicode_AsUTF8AndSize(obj, &size))
      return parse_calibration_mode(std::string_view(text, static_cast<std::size_t>(size)));
    // A str with no UTF-8 form, such as one holding a lone surrogate, has its error cleared and
    // falls through to the TypeError below.
    py::ignore_ordinary_error();
  }
  py::raise(PyExc_TypeError,
            "calibration mode must be CalibrationMode or str ('auto', 'enabled', 'disabled')");
}

}  // namespace vemra::norvale::python
