/*
 * Looks up the table of period machines by id or by name and joins its names for display.
 */
#include "platform/machine_class.h"

namespace unchained::platform {

const MachineClassInfo& machine_class_info(MachineClass id) {
  for (const MachineClassInfo& machine : kMachineClasses)
    if (machine.id == id) return machine;
  return kMachineClasses[0];  // every id is in the table
}

// The match is exact, case included; an unknown name gives an empty optional, which the caller
// must check.
std::optional<MachineClass> machine_class_named(std::string_view name) {
  for (const MachineClassInfo& machine : kMachineClasses)
    if (machine.name == name) return machine.id;
  return {};
}

std::string machine_class_names() {
  std::string names;
  for (const MachineClassInfo& machine : kMachineClasses) {
    if (!names.empty()) names += '|';
    names += machine.name;
  }
  return names;
}

}  // namespace unchained::platform
