/*
 * Turns the mangled names in runtime type information into text for messages: Demangle decodes the
 * whole name, and Shorten then cuts the scopes out of it, inside template arguments too.
 */
#include "engine/di/TypeName.h"

#include <cxxabi.h>

#include <cctype>
#include <cstdlib>
#include <memory>

namespace engine::di {

namespace {
std::string Demangle(const char* mangled) {
    int status = 0;
    // The demangler allocates its result with malloc, so std::free releases it. If it fails, the
    // mangled name is returned as it is.
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(mangled);
}

std::string Shorten(std::string full) {
    static const std::string anon = "(anonymous namespace)::";
    for (size_t p; (p = full.find(anon)) != std::string::npos;) full.erase(p, anon.size());
    // Drop every "qualifier::": the identifier before each "::" goes with it.
    std::string out;
    out.reserve(full.size());
    // Copies into out and takes back what turns out to be a qualifier: a::Box<b::Item> becomes
    // Box<Item>, as the cut stops at '<'.
    for (size_t i = 0; i < full.size(); ++i) {
        if (full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            // A function's local class ("Run()::Local"): the function's parameter list goes too.
            if (!out.empty() && out.back() == ')') {
                // Depth matches nested parentheses: Run(void (*)(int)) is popped back to its first
                // '(', leaving Run for the next loop.
                int depth = 0;
                while (!out.empty()) {
                    char ch = out.back();
                    out.pop_back();
                    if (ch == ')') ++depth;
                    if (ch == '(' && --depth == 0) break;
                }
            }
            while (!out.empty() && (std::isalnum(static_cast<unsigned char>(out.back())) || out.back() == '_'))
                out.pop_back();
            ++i;
            continue;
        }
        out.push_back(full[i]);
    }
    return out;
}
}  // namespace

std::string FullTypeName(const std::type_info& type) { return Demangle(type.name()); }
std::string TypeName(const std::type_info& type) { return Shorten(Demangle(type.name())); }
std::string TypeName(std::type_index type) { return Shorten(Demangle(type.name())); }

}  // namespace engine::di
