#pragma once

// The field list by name alone, for headers that only declare `static const engine::FieldList<T>& Fields();`.
// Defining a list needs engine/assets/Reflection.h, which brings in the JSON library: keep that to the .cpp.

namespace engine {

template <class T> class FieldList;

} // namespace engine
