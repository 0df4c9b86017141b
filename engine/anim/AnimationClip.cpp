/*
 * Reads clips from JSON, samples their curves onto an object hierarchy and delivers their events
 * to behaviours. FromJson and LoadFile both run ClipReader inside Guarded, so a rule broken in the
 * data comes back as a message and not as an exception. A clip keeps no play position: the caller
 * passes the time to SampleAnimation and the span just played to CollectClipEvents, then hands
 * each collected event to SendAnimationEvent. The collected pointers lead into the clip's own
 * event list, so the clip must stay alive and gain no events while they are in use.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"

namespace engine {

using json = nlohmann::ordered_json;

// The first method registered under the name wins; a later one with the same name is not reached.
bool AnimationEventReceiver::InvokeAnimationEvent(const AnimationEvent& e) {
    for (size_t i = 0; i < methods_.size(); ++i)
        if (methods_[i].first == e.functionName) {
            // Returning right after the call also means the loop does not go on over a list the
            // method may have changed.
            auto method = methods_[i].second;  // a copy: the method may add methods
            method(e);
            return true;
        }
    return false;
}

void SendAnimationEvent(GameObject* target, const AnimationEvent& e, std::string_view who, std::string_view clip) {
    if (!target) return;
    // Refs are held rather than bare pointers because one receiver's method may destroy a
    // behaviour further down the list.
    std::vector<Ref<Behaviour>> snapshot;
    for (Behaviour* b : target->GetComponents<Behaviour>()) snapshot.emplace_back(b);
    bool received = false;
    for (const Ref<Behaviour>& ref : snapshot) {
        Behaviour* b = ref.get();
        // Tested at each turn, not when the snapshot is taken, so a behaviour that an earlier
        // receiver disabled or began to destroy is passed over.
        if (!b || !b->enabled() || b->IsDestroying()) continue;
        auto* r = dynamic_cast<AnimationEventReceiver*>(b);
        if (!r) continue;
        bool handled = false;
        RunLogged([&] { handled = r->InvokeAnimationEvent(e); });
        // One receiver that knows the name is enough to avoid the error below, yet the remaining
        // behaviours still get the event.
        received = received || handled;
    }
    if (!received)
        Debug::LogError("[" + std::string(who) + "] '" + target->name() + "': animation event '" + e.functionName +
                        "' of clip '" + std::string(clip) + "' has no receiver");
}

// Keeps events_ sorted by time. upper_bound places a new event behind those of equal time, so
// events at the same moment fire in the order they were added: with 0 and 0.25 present, another
// 0.25 goes last.
void AnimationClip::AddEvent(AnimationEvent e) {
    auto at = std::upper_bound(events_.begin(), events_.end(), e.time,
                               [](float t, const AnimationEvent& x) { return t < x.time; });
    events_.insert(at, std::move(e));
}

namespace anim_detail {

void CollectClipEvents(const AnimationClip& clip, float from, float to, bool includeFrom, std::vector<const AnimationEvent*>& out) {
    const auto& events = clip.events();
    if (events.empty()) return;
    // Excluding the lower bound keeps an event from firing twice when one call's `to` becomes the
    // next call's `from`. The inclusive form serves the start of play and the start of a new lap,
    // where an event at exactly that time has not fired yet.
    auto window = [&](float a, float b, bool inclusive) {
        for (const AnimationEvent& e : events)
            if ((e.time > a || (inclusive && e.time >= a)) && e.time <= b) out.push_back(&e);
    };
    const float len = clip.length();
    if (!clip.loop() || len <= 0) {
        // Clamping both ends to the length makes the span empty once a clip that doesn't loop has
        // run out, so its last events are not collected again.
        window(std::min(from, len), std::min(to, len), includeFrom);
        return;
    }
    // With length 0.5, from 0.4 and to 1.2 the laps are 0 and 2, which gives three windows: above
    // 0.4 up to 0.5, then 0 to 0.5 inclusive, then 0 to 0.2 inclusive. The size test stops a huge
    // step from collecting lap after lap without end.
    double lap0 = std::floor(from / len), lap1 = std::floor(to / len);
    float a = from - static_cast<float>(lap0) * len;
    bool inclusive = includeFrom;
    for (double lap = lap0; lap < lap1 && out.size() < 4096; ++lap) {
        window(a, len, inclusive);
        a = 0;
        inclusive = true;
    }
    window(a, to - static_cast<float>(lap1) * len, inclusive);
}

}  // namespace anim_detail

// The time is used as given and not wrapped for looping clips, so the caller brings it into the
// clip first.
void AnimationClip::SampleAnimation(GameObject* root, float time) const {
    if (!root) return;
    for (const ClipCurve& c : curves_) {
        Transform* t = c.path.empty() ? root->transform() : root->transform()->Find(c.path);
        if (!t) continue;
        float v = 0;
        c.keys.Evaluate(time, &v);
        // Read afresh for each curve, so that a curve for one axis keeps what an earlier curve
        // wrote to another axis of the same object.
        Vector3 p = t->localPosition(), s = t->localScale();
        switch (c.property) {
            case ClipProperty::LocalPositionX: t->SetLocalPosition({v, p.y, p.z}); break;
            case ClipProperty::LocalPositionY: t->SetLocalPosition({p.x, v, p.z}); break;
            case ClipProperty::LocalPositionZ: t->SetLocalPosition({p.x, p.y, v}); break;
            case ClipProperty::LocalScaleX: t->SetLocalScale({v, s.y, s.z}); break;
            case ClipProperty::LocalScaleY: t->SetLocalScale({s.x, v, s.z}); break;
            case ClipProperty::LocalScaleZ: t->SetLocalScale({s.x, s.y, v}); break;
            // Rotation is set whole: the x and y angles become 0 whatever they were before.
            case ClipProperty::LocalRotationZ: t->SetLocalEulerAngles({0, 0, v}); break;
            case ClipProperty::Active: t->gameObject()->SetActive(v >= 0.5f); break;
            case ClipProperty::ColorR:
            case ClipProperty::ColorG:
            case ClipProperty::ColorB:
            case ClipProperty::ColorA: {
                auto set = [&](Color col) {
                    // Indexes the channel by its distance from ColorR, so ColorB gives 2 and
                    // writes col.b. ColorR, ColorG, ColorB and ColorA must stay adjacent and in
                    // this order in ClipProperty.
                    float* ch[4] = {&col.r, &col.g, &col.b, &col.a};
                    *ch[static_cast<int>(c.property) - static_cast<int>(ClipProperty::ColorR)] = v;
                    return col;
                };
                // A Graphic takes precedence when the object has both; with neither, the curve has
                // no effect.
                if (auto* g = t->gameObject()->GetComponent<Graphic>()) g->SetColor(set(g->color()));
                else if (auto* sr = t->gameObject()->GetComponent<SpriteRenderer>()) sr->SetColor(set(sr->color()));
                break;
            }
        }
    }
}

// ---- reading ------------------------------------------------------------------------------------------

namespace {

// Carries a broken rule from deep inside the reader up to Guarded, which catches it by this type.
struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};
[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw Bad(where + ": " + what); }

// The range is tested on the double, before narrowing. The limit of 1e7 also keeps whole numbers
// exact in a float and lets the "int" parameter be converted without overflow.
float Num(const json& o, const char* key, const std::string& w) {
    auto it = o.find(key);
    if (it == o.end()) Fail(w, std::string("missing \"") + key + "\"");
    if (!it->is_number()) Fail(w + "." + key, "must be a number");
    double d = it->get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e7) Fail(w + "." + key, "is out of range");
    return static_cast<float>(d);
}

// Optional only means the key may be absent, which gives an empty string; a value of another type
// fails either way.
std::string Str(const json& o, const char* key, const std::string& w, bool required) {
    auto it = o.find(key);
    if (it == o.end()) {
        if (required) Fail(w, std::string("missing \"") + key + "\"");
        return {};
    }
    if (!it->is_string()) Fail(w + "." + key, "must be a string");
    return it->get<std::string>();
}

ClipProperty Property(const std::string& s, const std::string& w) {
    static const std::pair<const char*, ClipProperty> names[] = {
        {"localPosition.x", ClipProperty::LocalPositionX}, {"localPosition.y", ClipProperty::LocalPositionY},
        {"localPosition.z", ClipProperty::LocalPositionZ}, {"localScale.x", ClipProperty::LocalScaleX},
        {"localScale.y", ClipProperty::LocalScaleY},       {"localScale.z", ClipProperty::LocalScaleZ},
        {"localEulerAngles.z", ClipProperty::LocalRotationZ}, {"color.r", ClipProperty::ColorR},
        {"color.g", ClipProperty::ColorG},                 {"color.b", ClipProperty::ColorB},
        {"color.a", ClipProperty::ColorA},                 {"active", ClipProperty::Active}};
    for (auto& [n, p] : names)
        if (s == n) return p;
    Fail(w, "'" + s + "' is not a property a clip can move");
}

Curve KeyCurve(const json& k, const std::string& w) {
    Curve c;
    auto it = k.find("curve");
    // An absent curve, null and "linear" all mean the same and return the Curve as constructed.
    if (it == k.end() || it->is_null() || (it->is_string() && it->get<std::string>() == "linear")) return c;
    if (it->is_string() && it->get<std::string>() == "stepped") {
        c.kind = Curve::Kind::Stepped;
        return c;
    }
    if (!it->is_array() || it->size() != 4 || !std::all_of(it->begin(), it->end(), [](const json& n) { return n.is_number(); }))
        Fail(w + ".curve", "must be \"linear\", \"stepped\" or four numbers [cx1, cy1, cx2, cy2]");
    c = {Curve::Kind::Bezier, (*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
    // With both x handles in 0..1 the Bezier's x never runs backwards, so each time has a single
    // eased value. The y handles may leave that range to overshoot. The condition is written
    // negated so that a NaN fails it too.
    if (!(c.cx1 >= 0 && c.cx1 <= 1 && c.cx2 >= 0 && c.cx2 <= 1)) Fail(w + ".curve", "cx1 and cx2 must lie in 0..1");
    if (!std::isfinite(c.cy1) || !std::isfinite(c.cy2)) Fail(w + ".curve", "cy1 and cy2 are out of range");
    return c;
}

}  // namespace

// Builds one clip from a JSON object, checking each value before it is stored. `w` grows into a
// path such as clip.curves[0].keys[1].time, which tells the clip's author where the mistake is. A
// failure midway throws, and the half-built clip is released with its shared_ptr.
struct ClipReader {
    static std::shared_ptr<AnimationClip> Read(const json& o, const std::string& w) {
        if (!o.is_object()) Fail(w, "must be an object");
        std::string name = Str(o, "name", w, true);
        if (name.empty()) Fail(w + ".name", "must not be empty");
        float length = Num(o, "length", w);
        // CollectClipEvents divides by the length of a looping clip, so zero must not get through
        // here.
        if (!(length > 0)) Fail(w + ".length", "must be positive");
        bool loop = false;
        if (auto it = o.find("loop"); it != o.end()) {
            if (!it->is_boolean()) Fail(w + ".loop", "must be true or false");
            loop = it->get<bool>();
        }
        auto clip = std::make_shared<AnimationClip>(name, length, loop);
        if (auto it = o.find("curves"); it != o.end()) {
            if (!it->is_array()) Fail(w + ".curves", "must be an array");
            for (size_t i = 0; i < it->size(); ++i) {
                std::string cw = w + ".curves[" + std::to_string(i) + "]";
                const json& c = (*it)[i];
                if (!c.is_object()) Fail(cw, "must be an object");
                ClipCurve curve;
                curve.path = Str(c, "path", cw, false);
                curve.property = Property(Str(c, "property", cw, true), cw + ".property");
                auto keys = c.find("keys");
                if (keys == c.end() || !keys->is_array() || keys->empty()) Fail(cw + ".keys", "must be a non-empty array of keys");
                for (size_t k = 0; k < keys->size(); ++k) {
                    std::string kw = cw + ".keys[" + std::to_string(k) + "]";
                    const json& key = (*keys)[k];
                    if (!key.is_object()) Fail(kw, "must be an object");
                    float t = Num(key, "time", kw);
                    // The small tolerance accepts a key meant for the very end whose time comes
                    // out slightly above the length.
                    if (t < 0 || t > length + 1e-6f) Fail(kw + ".time", "lies outside the clip");
                    // Times must strictly rise: 0, 0.25, 0.25 is refused at the third key. times,
                    // values and curves are parallel arrays and each key adds one element to all
                    // three.
                    if (!curve.keys.times.empty() && !(t > curve.keys.times.back()))
                        Fail(kw + ".time", "must be greater than the key before it");
                    curve.keys.times.push_back(t);
                    curve.keys.values.push_back(Num(key, "value", kw));
                    Curve ease = KeyCurve(key, kw);
                    // Whatever easing the file gives, an active key holds until the next. Eased
                    // from 0 at time 0 to 1 at time 1, the value would pass the 0.5 threshold of
                    // SampleAnimation halfway and switch the object on too early.
                    if (curve.property == ClipProperty::Active) ease.kind = Curve::Kind::Stepped;
                    curve.keys.curves.push_back(ease);
                }
                clip->curves_.push_back(std::move(curve));
            }
        }
        if (auto it = o.find("events"); it != o.end()) {
            if (!it->is_array()) Fail(w + ".events", "must be an array");
            for (size_t i = 0; i < it->size(); ++i) {
                std::string ew = w + ".events[" + std::to_string(i) + "]";
                const json& e = (*it)[i];
                if (!e.is_object()) Fail(ew, "must be an object");
                AnimationEvent ev;
                ev.time = Num(e, "time", ew);
                if (ev.time < 0 || ev.time > length + 1e-6f) Fail(ew + ".time", "lies outside the clip");
                ev.functionName = Str(e, "function", ew, true);
                if (ev.functionName.empty()) Fail(ew + ".function", "must name a method");
                ev.stringParameter = Str(e, "string", ew, false);
                if (e.contains("float")) ev.floatParameter = Num(e, "float", ew);
                // A fraction is cut off, so 3.7 becomes 3.
                if (e.contains("int")) ev.intParameter = static_cast<int>(Num(e, "int", ew));
                // AddEvent sorts, so events may stand in any order in the data, unlike the keys of
                // a curve.
                clip->AddEvent(std::move(ev));
            }
        }
        return clip;
    }
};

namespace {
// Turns the two expected kinds of failure, a broken clip rule and a JSON error, into a message and
// false. Other exceptions pass through. A null error is allowed, and success leaves the error as
// it was.
template <class Fn>
bool Guarded(const std::string& source, AnimationClip::LoadError* error, Fn&& fn) {
    try {
        fn();
        return true;
    } catch (const Bad& e) {
        if (error) error->message = "[AnimationClip] " + source + ": " + e.what();
    } catch (const json::exception& e) {
        if (error) error->message = "[AnimationClip] " + source + ": not valid JSON (" + e.what() + ")";
    }
    return false;
}
}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::FromJson(std::string_view text, LoadError* error) {
    std::shared_ptr<AnimationClip> clip;
    // Parsing happens inside the lambda so that malformed text is caught like any broken rule.
    if (!Guarded("<text>", error, [&] { clip = ClipReader::Read(json::parse(text.begin(), text.end()), "clip"); })) return nullptr;
    return clip;
}

std::vector<std::shared_ptr<AnimationClip>> AnimationClip::LoadFile(const std::string& path, LoadError* error) {
    std::vector<std::shared_ptr<AnimationClip>> clips;
    std::error_code ec;
    // The error_code overloads report trouble without throwing. When file_size fails it returns
    // the largest possible value, so the 16 MiB limit rejects that case as well.
    if (!std::filesystem::is_regular_file(path, ec) || std::filesystem::file_size(path, ec) > (16u << 20)) {
        if (error) error->message = "[AnimationClip] " + path + ": no such file, or not a clip file";
        return clips;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    // All or nothing: if one clip of an array is damaged, the clips read before it are dropped
    // too, and the message names the index of the bad one.
    if (!Guarded(path, error, [&] {
            json root = json::parse(text);
            if (root.is_array())
                for (size_t i = 0; i < root.size(); ++i) clips.push_back(ClipReader::Read(root[i], "[" + std::to_string(i) + "]"));
            else
                clips.push_back(ClipReader::Read(root, "clip"));
        }))
        clips.clear();
    return clips;
}

}  // namespace engine
