#pragma once
// Named folders of assets. A folder's assets of one type are the files under assets/Resources/<folder>/
// that the type's loader reads (by extension, not looking into sub-folders), plus the assets that content
// code registers in C++ for that folder; LoadAll returns them sorted by asset name (the file name without
// its extension), and the same objects on every call until UnloadAll. Loaders, registrations and the cache
// belong to the current world (a world service): a world's end drops them all, and a new world starts empty.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class Resources {
public:
    template <class T>
    using Loader = std::function<std::shared_ptr<T>(const std::string& path, const std::string& name)>;
    template <class T>
    using Factory = std::function<std::shared_ptr<T>()>;

    // The folder that holds the named folders (default: the game's assets/Resources).
    static void SetRoot(const std::string& root);
    static const std::string& root();

    // How files become assets of type T; extensions with the dot, lower case (".png").
    template <class T>
    static void RegisterLoader(std::vector<std::string> extensions, Loader<T> loader) {
        AddLoader(typeid(T), std::move(extensions),
                  [loader = std::move(loader)](const std::string& p, const std::string& n) -> std::shared_ptr<void> {
                      return loader(p, n);
                  });
    }
    // An asset made in C++, built on first load.
    template <class T>
    static void Register(const std::string& folder, const std::string& name, Factory<T> make) {
        AddFactory(typeid(T), folder, name, [make = std::move(make)]() -> std::shared_ptr<void> { return make(); });
    }

    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder) {
        std::vector<std::shared_ptr<T>> out;
        for (auto& a : LoadAllOf(typeid(T), folder)) out.push_back(std::static_pointer_cast<T>(a));
        return out;
    }
    // "folder/name" (the name without extension); null when there is none.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(LoadOne(typeid(T), path));
    }
    // The names LoadAll would return, in the same order.
    template <class T>
    static std::vector<std::string> Names(const std::string& folder) {
        return NamesOf(typeid(T), folder);
    }

    // Drops every loaded asset (registrations and loaders stay).
    static void UnloadAll();
    // Forgets loaders and registrations too.
    static void Reset();

private:
    using AnyLoader = std::function<std::shared_ptr<void>(const std::string&, const std::string&)>;
    using AnyFactory = std::function<std::shared_ptr<void>()>;
    static void AddLoader(std::type_index t, std::vector<std::string> exts, AnyLoader l);
    static void AddFactory(std::type_index t, const std::string& folder, const std::string& name, AnyFactory f);
    static std::vector<std::shared_ptr<void>> LoadAllOf(std::type_index t, const std::string& folder);
    static std::shared_ptr<void> LoadOne(std::type_index t, const std::string& path);
    static std::vector<std::string> NamesOf(std::type_index t, const std::string& folder);
};

}  // namespace engine
