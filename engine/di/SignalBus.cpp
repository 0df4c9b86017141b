/*
 * Keeps signal declarations in a map keyed by type and id, each with its own handler list, and
 * fires by calling those handlers in turn. Firing and subscribing search from this bus up through
 * its parents, while declaring touches this bus alone. Parents are raw pointers and must stay
 * alive as long as a child does lookups. The bus also records the subscriptions made through it,
 * so that its destructor can take handlers out of a parent's declaration too.
 */
#include "engine/di/SignalBus.h"

#include <algorithm>

#include "engine/di/InjectionError.h"
#include "engine/di/TypeName.h"

namespace engine::di {

// ---------------------------------------------------------------------------------------------- SignalId

size_t SignalId::Hash() const {
    if (!type_) return 0;
    size_t h = type_->hash_code();
    h ^= std::hash<int64_t>()(value_) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    if (!text_.empty()) h ^= std::hash<std::string>()(text_) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

std::string SignalId::ToString() const {
    if (!type_) return "";
    if (*type_ == typeid(std::string)) return "\"" + text_ + "\"";
    if (*type_ == typeid(int64_t)) return std::to_string(value_);
    // Ids of other types print as type name and number: value 2 gives the name followed by (2).
    return TypeName(*type_) + "(" + std::to_string(value_) + ")";
}

namespace {
std::string Describe(const std::type_info& type, const SignalId& id) {
    std::string s = "'" + TypeName(type) + "'";
    if (!id.IsNone()) s += " with id " + id.ToString();
    return s;
}
}  // namespace

// ---------------------------------------------------------------------------------------------- declarations

SignalDeclarationBuilder& SignalDeclarationBuilder::WithId(SignalId id) {
    auto& decls = bus_->declarations_;
    SignalBus::Key oldKey{std::type_index(*type_), id_};
    SignalBus::Key newKey{std::type_index(*type_), id};
    if (oldKey == newKey) return *this;
    auto existing = decls.find(newKey);
    if (created_) {
        // Move the declaration this builder made to its real id (or fold it into one already there).
        auto node = decls.extract(oldKey);
        // Re-keying the extracted node keeps the same declaration object, so its flag and handlers
        // move along; the id stored inside must change with the key.
        if (existing == decls.end() && !node.empty()) {
            node.key() = newKey;
            node.mapped()->id = id;
            decls.insert(std::move(node));
        } else {
            // When the new id is already declared, that declaration stays as it is and the
            // extracted node dies with this block. Clearing created_ stops a later WithId from
            // moving a declaration this builder did not make.
            created_ = false;
        }
    } else if (existing == decls.end()) {
        // The declaration under the old id existed before this builder, so it stays in place and a
        // second one is made beside it.
        auto d = std::make_shared<detail::SignalDeclaration>();
        d->type = type_;
        d->id = id;
        decls.emplace(newKey, std::move(d));
        created_ = true;
    }
    id_ = std::move(id);
    return *this;
}

SignalDeclarationBuilder& SignalDeclarationBuilder::OptionalSubscriber() {
    // FindLocal, not Find: the flag of a parent's declaration is never changed from a child bus.
    if (auto d = bus_->FindLocal(*type_, id_)) d->optionalSubscriber = true;
    return *this;
}

SignalDeclarationBuilder& SignalDeclarationBuilder::RequireSubscriber() {
    if (auto d = bus_->FindLocal(*type_, id_)) d->optionalSubscriber = false;
    return *this;
}

// ---------------------------------------------------------------------------------------------- SignalBus

SignalBus::SignalBus(SignalBus* parent) : parent_(parent) {}

SignalBus::~SignalBus() {
    // Expires the token held by streams before any handler goes: destroying a handler may dispose
    // a stream, which must not call Unsubscribe on a bus being torn down.
    alive_.reset();
    for (auto& sub : subscriptions_)
        if (auto d = sub.declaration.lock()) RemoveHandler(*d, sub.id);
}

SignalDeclarationBuilder SignalBus::Declare(const std::type_info& type, SignalId id) {
    Key key{std::type_index(type), id};
    if (auto it = declarations_.find(key); it != declarations_.end()) {
        it->second->optionalSubscriber = false;  // a declaration anew: its own flags hold
        return SignalDeclarationBuilder(*this, type, std::move(id), false);
    }
    auto d = std::make_shared<detail::SignalDeclaration>();
    d->type = &type;
    d->id = id;
    declarations_.emplace(std::move(key), std::move(d));
    return SignalDeclarationBuilder(*this, type, std::move(id), true);
}

SignalBus::DeclarationPtr SignalBus::FindLocal(const std::type_info& type, const SignalId& id) const {
    auto it = declarations_.find(Key{std::type_index(type), id});
    return it == declarations_.end() ? nullptr : it->second;
}

SignalBus::DeclarationPtr SignalBus::Find(const std::type_info& type, const SignalId& id) const {
    // The nearest declaration wins and ends the search. Type and id must both match, so a
    // declaration with id 1 does not answer for id 2.
    for (const SignalBus* b = this; b; b = b->parent_)
        if (auto d = b->FindLocal(type, id)) return d;
    return nullptr;
}

SignalBus::DeclarationPtr SignalBus::FindOrThrow(const std::type_info& type, const SignalId& id,
                                                 const char* what) const {
    if (auto d = Find(type, id)) return d;
    throw InjectionError(std::string("[SignalBus] ") + what + " the undeclared signal " + Describe(type, id) +
                         ": declare it first (DeclareSignal<" + TypeName(type) + ">()" +
                         (id.IsNone() ? "" : ".WithId(...)") + ")");
}

int SignalBus::CountAlive(const detail::SignalDeclaration* d) {
    if (!d) return 0;
    int n = 0;
    // The list size would be too high during a fire, when removed handlers are still in it.
    for (auto& h : d->handlers)
        if (h->alive) ++n;
    return n;
}

bool SignalBus::FireErased(const std::type_info& type, const SignalId& id, const void* signal, bool tryOnly) {
    DeclarationPtr d = tryOnly ? Find(type, id) : FindOrThrow(type, id, "Fired");
    if (!d) return false;
    if (!tryOnly && !d->optionalSubscriber && CountAlive(d.get()) == 0)
        throw InjectionError("[SignalBus] Fired the signal " + Describe(type, id) +
                             " with no subscribers: declare it with OptionalSubscriber() if nobody has to listen");
    // Counts nested fires and cleans up in its destructor, so a throwing handler cannot leave the
    // depth raised. If a handler fires the same signal again, depth goes to 2; the inner fire ends
    // at 1 and leaves the list alone, and the outer one reaches 0 and sweeps the dead handlers.
    struct Depth {
        explicit Depth(detail::SignalDeclaration& decl) : d(decl) { ++d.depth; }
        ~Depth() {
            if (--d.depth == 0 && d.dirty) {
                std::erase_if(d.handlers, [](const std::shared_ptr<detail::SignalHandler>& h) { return !h->alive; });
                d.dirty = false;
            }
        }
        detail::SignalDeclaration& d;
    } depth(*d);
    // Handlers added meanwhile wait for the next fire; the list may grow but the handlers stay put.
    const size_t n = d->handlers.size();
    // Indexing survives a reallocation when a handler subscribes. With 3 handlers at the start, a
    // fourth added now is not reached by this loop, though a nested fire would take n as 4 and
    // call it.
    for (size_t i = 0; i < n; ++i) {
        detail::SignalHandler* h = d->handlers[i].get();
        // A handler unsubscribed earlier in this same fire is skipped at once.
        if (h->alive) h->fn(signal);
    }
    return true;
}

SignalSubscription SignalBus::SubscribeErased(const std::type_info& type, const SignalId& id,
                                              std::function<void(const void*)> fn) {
    DeclarationPtr d = FindOrThrow(type, id, "Subscribed to");
    // Numbering starts at 1, which leaves 0 for an empty SignalSubscription. Ids are unique within
    // one declaration, not across the bus.
    uint64_t hid = ++d->nextId;
    d->handlers.push_back(std::make_shared<detail::SignalHandler>(detail::SignalHandler{hid, std::move(fn)}));
    SignalSubscription sub{d, hid};
    subscriptions_.push_back(sub);
    return sub;
}

void SignalBus::RemoveHandler(detail::SignalDeclaration& d, uint64_t id) {
    for (size_t i = 0; i < d.handlers.size(); ++i) {
        if (d.handlers[i]->id != id) continue;
        d.handlers[i]->alive = false;
        // Erasing during a fire would shift the indexes that its loop relies on and could destroy
        // the function being run, so the entry is just marked. An id that is not found changes
        // nothing, which makes a repeated removal harmless.
        if (d.depth > 0)
            d.dirty = true;
        else
            d.handlers.erase(d.handlers.begin() + static_cast<long>(i));
        return;
    }
}

void SignalBus::Unsubscribe(const SignalSubscription& subscription) {
    auto d = subscription.declaration.lock();
    if (d) RemoveHandler(*d, subscription.id);
    std::erase_if(subscriptions_, [&](const SignalSubscription& s) {
        // The id alone is not enough, as two declarations can both have a handler 1. Comparing
        // ownership tells them apart and still works once the declaration has expired.
        return s.id == subscription.id && !s.declaration.owner_before(subscription.declaration) &&
               !subscription.declaration.owner_before(s.declaration);
    });
}

void SignalBus::CheckType(const SignalSubscription& s, const std::type_info& type) {
    auto d = s.declaration.lock();
    // An expired declaration has no type left to compare, so such a subscription passes without an
    // error.
    if (d && *d->type != type)
        throw InjectionError("[SignalBus] Unsubscribe<" + TypeName(type) + ">: the subscription is one to '" +
                             TypeName(*d->type) + "'");
}

}  // namespace engine::di
