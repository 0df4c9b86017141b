#pragma once
// Readable type names for messages: demangled, without namespaces ("IDatabaseService", not
// "Services::Database::IDatabaseService").
#include <string>
#include <typeindex>
#include <typeinfo>

namespace engine::di {

std::string TypeName(const std::type_info& type);
std::string TypeName(std::type_index type);
template <class T>
std::string TypeName() {
    return TypeName(typeid(T));
}

// The demangled name with its namespaces (for when the short one is ambiguous).
std::string FullTypeName(const std::type_info& type);

}  // namespace engine::di
