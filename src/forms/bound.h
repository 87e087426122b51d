#pragma once

#include "forms/field_spec.h"

namespace nivar {

/// A field of a process form bound once to its controller: `get` is what it shows, and `set` takes what the user
/// enters in it, refusing by throwing. A text, number or date box hands its value over when the user leaves it; a
/// list, check or option group on each change. After every action of the form the field shows `get` again, unless
/// it holds what the user is typing or a value that was refused and waits to be mended, which stays until `get`
/// changes or the form leaves the change (`Form::showStored`). Without `set` the field only shows.
FieldSpec bound(const FieldSpec& spec, std::function<Value()> get, std::function<void(const Value&)> set = {});

} // namespace nivar
