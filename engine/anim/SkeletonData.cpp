/*
 * Reads a figure's JSON file into checked, index-based data, and holds the maths that evaluates
 * its bones, curves and timelines. Load checks the file and hands its text to Parse, which lets
 * SkeletonJsonReader fill a SkeletonData section by section and then check its references. The
 * reader turns names into indices as it goes, so bones must come before slots, slots before skins,
 * and all of them before animations. Faults travel as exceptions inside the reader and leave Parse
 * as a null result with a message. The evaluation code does no checks of its own and relies on
 * what the reader enforced.
 */
#include "engine/anim/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace engine {

using json = nlohmann::ordered_json;

// ---- math ---------------------------------------------------------------------------------------------

Affine2D Affine2D::FromLocal(const BoneLocal& l) {
    // Scale acts first, then rotation, then the move by x and y. With rotation 90 and scaleX 2,
    // the point (1, 0) lands on (0, 2) before the move.
    float r = l.rotation * (Mathf::PI / 180.0f);
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * l.scaleX, -sn * l.scaleY, sn * l.scaleX, cs * l.scaleY, l.x, l.y};
}

// The result applies o first and this transform second, so a bone's world transform is the
// parent's world times the child's local one. Swapping the operands gives a different pose.
Affine2D Affine2D::operator*(const Affine2D& o) const {
    return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d,
            a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
}

// Maps progress p between two keys, 0..1, to the share of the value change reached. Stepped
// returns 0 throughout, which holds the earlier key's value until the next key takes over.
float Curve::Apply(float p) const {
    switch (kind) {
        case Kind::Linear: return p;
        case Kind::Stepped: return 0.0f;
        case Kind::Bezier: break;
    }
    // Bx(s) rises monotonically (cx1, cx2 in 0..1): bisect for Bx(s) = p, then read By(s).
    auto bez = [](float s, float c1, float c2) {
        // The curve's ends are fixed at 0 and 1, so the first Bernstein term vanishes and the last
        // needs no control value.
        float u = 1.0f - s;
        return 3.0f * u * u * s * c1 + 3.0f * u * s * s * c2 + s * s * s;
    };
    float lo = 0.0f, hi = 1.0f, s = p;
    // Each round halves the interval, so the width test ends the loop after about 20 rounds (2^-20
    // is just under 1e-6); 40 is a hard ceiling.
    for (int i = 0; i < 40 && hi - lo > 1e-6f; ++i) {
        s = 0.5f * (lo + hi);
        if (bez(s, cx1, cx2) < p)
            lo = s;
        else
            hi = s;
    }
    s = 0.5f * (lo + hi);
    // Only the x controls are held to 0..1. With cy1 or cy2 outside that range the result can pass
    // 0 or 1, and the value overshoots its keys.
    return bez(s, cy1, cy2);
}

// Writes one value per field to out, which must have room for them. There must be at least one
// key, which Keys guarantees for timelines that come from a file. Before the first key and after
// the last, the nearest key's values hold.
void NumberTimeline::Evaluate(float t, float* out) const {
    const size_t n = times.size();
    if (t <= times.front()) {
        for (int f = 0; f < fields; ++f) out[f] = values[f];
        return;
    }
    if (t >= times.back()) {
        for (int f = 0; f < fields; ++f) out[f] = values[(n - 1) * fields + f];
        return;
    }
    // The segment ki.time <= t < k(i+1).time.
    size_t i = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin()) - 1;
    // The two early returns leave t strictly inside the key range, so key i + 1 exists, and
    // strictly increasing times keep the divisor above zero. Keys at 1.0 and 1.5 with t = 1.25
    // give p = 0.5.
    float p = (t - times[i]) / (times[i + 1] - times[i]);
    float q = curves[i].Apply(p);
    // The fields share one eased progress, so x and y move in step. The blend is a plain
    // difference: angles of 350 and 10 pass through 180 halfway and do not take the short way
    // round.
    for (int f = 0; f < fields; ++f) {
        float v0 = values[i * fields + f], v1 = values[(i + 1) * fields + f];
        out[f] = v0 + (v1 - v0) * q;
    }
}

// Returns the last key at or before t, or -1 before the first key. With keys at 0.5 and 1.0, t =
// 0.2 gives -1, 0.7 gives 0 and 1.0 gives 1.
int AttachmentTimeline::KeyAt(float t) const {
    auto it = std::upper_bound(times.begin(), times.end(), t);
    return static_cast<int>(it - times.begin()) - 1;
}

// Matches on indices, so nameIndex must come from the same SkeletonData as the skin. The pointer
// leads into entries and goes stale if that vector changes; null means this skin has nothing under
// that name for the slot.
const RegionAttachment* Skin::Find(int slot, int nameIndex) const {
    for (const Entry& e : entries)
        if (e.slot == slot && e.name == nameIndex) return &e.attachment;
    return nullptr;
}

// ---- lookups ------------------------------------------------------------------------------------------

int SkeletonData::FindBone(std::string_view n) const {
    // The reader also calls this while bones_ is still growing; it then sees just the bones read
    // so far, which is how a parent is held to an earlier bone.
    for (size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i].name == n) return static_cast<int>(i);
    return -1;
}

int SkeletonData::FindSlot(std::string_view n) const {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].name == n) return static_cast<int>(i);
    return -1;
}

// Returns a pointer into the stored list, valid as long as this SkeletonData lives and its skins
// are not changed; null when the name is unknown.
const Skin* SkeletonData::FindSkin(std::string_view n) const {
    for (const Skin& s : skins_)
        if (s.name == n) return &s;
    return nullptr;
}

const AnimationData* SkeletonData::FindAnimation(std::string_view n) const {
    for (const AnimationData& a : animations_)
        if (a.name == n) return &a;
    return nullptr;
}

// Gives -1 for a name that no slot, skin or attachment key in the file mentions.
int SkeletonData::FindAttachmentName(std::string_view n) const {
    for (size_t i = 0; i < attachmentNames_.size(); ++i)
        if (attachmentNames_[i] == n) return static_cast<int>(i);
    return -1;
}

// The images prefix is joined to the name as plain text, so it must bring its own slash: "parts/"
// and "head" make "parts/head.png". An index outside the list throws from at(). Without a folder
// the path stays relative.
std::string SkeletonData::ImagePath(int image) const {
    std::string file = images_ + imageNames_.at(static_cast<size_t>(image)) + ".png";
    return folder_.empty() ? file : (std::filesystem::path(folder_) / file).string();
}

// ---- the reader ---------------------------------------------------------------------------------------

namespace {

// A fault in the file: `where` is the JSON path of the value at fault.
struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Being noreturn, it lets callers go on using a value straight after its check.
[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw Bad(where + ": " + what); }

// Slashes and spaces are refused, which keeps an image name a single path component and a dotted
// fault path readable. The cast matters because isalnum is undefined for negative char values.
bool ValidName(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-')) return false;
    return true;
}

// The reference points into obj, so the parsed document must outlive its use.
const json& Member(const json& obj, const char* key, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) Fail(where, std::string("missing \"") + key + "\"");
    return *it;
}

const json& Object(const json& obj, const char* key, const std::string& where) {
    const json& v = Member(obj, key, where);
    if (!v.is_object()) Fail(where + "." + key, "must be an object");
    return v;
}

// The range is tested as a double, before narrowing, so a huge number is reported as a fault and
// never reaches the float conversion.
float Number(const json& obj, const char* key, const std::string& where) {
    const json& v = Member(obj, key, where);
    if (!v.is_number()) Fail(where + "." + key, "must be a number");
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e7) Fail(where + "." + key, "is out of range");
    return static_cast<float>(d);
}

// The fallback covers an absent key alone; a key that is present with null or a string is still a
// fault.
float OptNumber(const json& obj, const char* key, const std::string& where, float fallback) {
    if (!obj.contains(key)) return fallback;
    return Number(obj, key, where);
}

std::string Name(const json& obj, const char* key, const std::string& where) {
    const json& v = Member(obj, key, where);
    if (!v.is_string()) Fail(where + "." + key, "must be a name (a string)");
    std::string s = v.get<std::string>();
    if (!ValidName(s)) Fail(where + "." + key, "'" + s + "' is not a valid name (A-Z a-z 0-9 _ . -)");
    return s;
}

// For names that are JSON object keys, which are strings already and need just the spelling check.
void CheckKeyName(const std::string& s, const std::string& where) {
    if (!ValidName(s)) Fail(where, "'" + s + "' is not a valid name (A-Z a-z 0-9 _ . -)");
}

Color ParseColor(const json& v, const std::string& where) {
    if (!v.is_string()) Fail(where, "must be a colour string RRGGBBAA");
    std::string s = v.get<std::string>();
    if (s.size() != 8 || !std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        Fail(where, "'" + s + "' is not a colour of 8 hex digits RRGGBBAA");
    // The digits were checked above, so stoi cannot throw here. "FF8000FF" gives 1, 0.502, 0 and
    // 1.
    auto ch = [&](int i) { return static_cast<float>(std::stoi(s.substr(static_cast<size_t>(i) * 2, 2), nullptr, 16)) / 255.0f; };
    return {ch(0), ch(1), ch(2), ch(3)};
}

// An absent curve, a null one and "linear" all return the Curve as constructed, so its default
// kind must stay the linear one.
Curve ParseCurve(const json& key, const std::string& where) {
    Curve c;
    auto it = key.find("curve");
    if (it == key.end() || it->is_null()) return c;
    if (it->is_string()) {
        std::string s = it->get<std::string>();
        if (s == "linear") return c;
        if (s == "stepped") {
            c.kind = Curve::Kind::Stepped;
            return c;
        }
        Fail(where + ".curve", "'" + s + "' is not a curve (\"linear\", \"stepped\" or [cx1, cy1, cx2, cy2])");
    }
    if (!it->is_array() || it->size() != 4 || !std::all_of(it->begin(), it->end(), [](const json& n) { return n.is_number(); }))
        Fail(where + ".curve", "must be \"linear\", \"stepped\" or four numbers [cx1, cy1, cx2, cy2]");
    c.kind = Curve::Kind::Bezier;
    c.cx1 = (*it)[0].get<float>();
    c.cy1 = (*it)[1].get<float>();
    c.cx2 = (*it)[2].get<float>();
    c.cy2 = (*it)[3].get<float>();
    // Curve::Apply finds its place on the curve by bisection, which needs x to rise steadily; x
    // controls within 0..1 ensure that. Writing the test as a negation refuses NaN as well.
    if (!(c.cx1 >= 0 && c.cx1 <= 1 && c.cx2 >= 0 && c.cx2 <= 1))
        Fail(where + ".curve", "cx1 and cx2 must lie in 0..1");
    // The y controls may leave 0..1 so that a motion can overshoot; the limit of 100 only stops
    // runaway values.
    if (!std::isfinite(c.cy1) || !std::isfinite(c.cy2) || std::fabs(c.cy1) > 100 || std::fabs(c.cy2) > 100)
        Fail(where + ".curve", "cy1 and cy2 are out of range");
    return c;
}

// The keys of a timeline: a non-empty array, times strictly increasing within 0..duration.
const json& Keys(const json& tl, const std::string& where, float duration, std::vector<float>& times) {
    // An empty timeline is refused here because NumberTimeline::Evaluate reads the first and last
    // key without looking.
    if (!tl.is_array() || tl.empty()) Fail(where, "must be a non-empty array of keys");
    times.clear();
    for (size_t i = 0; i < tl.size(); ++i) {
        std::string kw = where + "[" + std::to_string(i) + "]";
        if (!tl[i].is_object()) Fail(kw, "must be an object");
        float t = Number(tl[i], "time", kw);
        // The small allowance accepts a last key that rounding has put just past the duration.
        if (t < 0 || t > duration + 1e-6f) Fail(kw + ".time", "lies outside 0.." + std::to_string(duration));
        // Equal times are refused too: two keys at the same moment would make Evaluate divide by
        // zero.
        if (!times.empty() && !(t > times.back())) Fail(kw + ".time", "must be greater than the key before it");
        times.push_back(t);
    }
    return tl;
}

}  // namespace

// Fills the SkeletonData it refers to in place. A fault throws out of whichever step found it and
// leaves that object half filled, so the caller has to discard it.
struct SkeletonJsonReader {
    SkeletonData& d;

    // Gives each distinct attachment name one index, adding the name on first use. Slots, skins
    // and attachment keys share this numbering, so matching them later is an integer comparison.
    // The list only grows, so indices already handed out stay right.
    int AttachmentName(const std::string& n) {
        int i = d.FindAttachmentName(n);
        if (i >= 0) return i;
        d.attachmentNames_.push_back(n);
        return static_cast<int>(d.attachmentNames_.size()) - 1;
    }

    // Attachments that draw the same picture get the same index, so the atlas holds that picture
    // once. The index is also the region number that SkeletonAtlas uses.
    int Image(const std::string& n) {
        for (size_t i = 0; i < d.imageNames_.size(); ++i)
            if (d.imageNames_[i] == n) return static_cast<int>(i);
        d.imageNames_.push_back(n);
        return static_cast<int>(d.imageNames_.size()) - 1;
    }

    void Read(const json& root) {
        if (!root.is_object()) Fail("(top)", "must be an object");
        const json& sk = Object(root, "skeleton", "(top)");
        d.name_ = Name(sk, "name", "skeleton");
        const json& format = Member(sk, "format", "skeleton");
        // Compared as a number, so both 1 and 1.0 pass.
        if (!format.is_number() || format.get<double>() != 1.0) Fail("skeleton.format", "must be 1");
        const json& ppu = Member(sk, "pixelsPerUnit", "skeleton");
        if (!ppu.is_number() || ppu.get<double>() != 100.0) Fail("skeleton.pixelsPerUnit", "must be 100");
        const json& images = Member(sk, "images", "skeleton");
        if (!images.is_string()) Fail("skeleton.images", "must be a folder name");
        d.images_ = images.get<std::string>();
        // Two dots in a row are refused anywhere, even inside a folder name such as "a..b". An
        // empty string passes and means the pictures lie beside the skeleton file.
        if (d.images_.find("..") != std::string::npos || (!d.images_.empty() && d.images_.front() == '/'))
            Fail("skeleton.images", "must be a folder inside the figure's folder");
        d.box_ = {Number(sk, "x", "skeleton"), Number(sk, "y", "skeleton"), Number(sk, "width", "skeleton"),
                  Number(sk, "height", "skeleton")};

        // Each section looks up names from the ones before it: slots name bones, skins name slots,
        // and animations name both. In another order, correct files would be rejected.
        ReadBones(Member(root, "bones", "(top)"));
        ReadSlots(Member(root, "slots", "(top)"));
        ReadSkins(Object(root, "skins", "(top)"));
        if (root.contains("animations")) ReadAnimations(Object(root, "animations", "(top)"));
    }

    void ReadBones(const json& bones) {
        if (!bones.is_array() || bones.empty()) Fail("bones", "must be a non-empty array");
        for (size_t i = 0; i < bones.size(); ++i) {
            std::string w = "bones[" + std::to_string(i) + "]";
            const json& b = bones[i];
            if (!b.is_object()) Fail(w, "must be an object");
            BoneData bd;
            bd.name = Name(b, "name", w);
            // Lookups by name return the first match, so a second bone of the same name could not
            // be reached.
            if (d.FindBone(bd.name) >= 0) Fail(w + ".name", "'" + bd.name + "' is used by an earlier bone");
            const json& parent = Member(b, "parent", w);
            // Because a parent must already have been read, it stands at a lower index than its
            // children. That rules out cycles, and one forward pass over the bones can work out
            // world transforms. A bone naming itself fails as well, since it is added only at the
            // end of the round.
            if (i == 0) {
                if (!parent.is_null()) Fail(w + ".parent", "the first bone is the root and must have \"parent\": null");
            } else {
                if (!parent.is_string()) Fail(w + ".parent", "must name an earlier bone");
                bd.parent = d.FindBone(parent.get<std::string>());
                if (bd.parent < 0) Fail(w + ".parent", "'" + parent.get<std::string>() + "' is not an earlier bone");
            }
            // Left-out values describe a bone that sits exactly on its parent: no offset, no turn,
            // scale 1.
            bd.setup = {OptNumber(b, "x", w, 0), OptNumber(b, "y", w, 0), OptNumber(b, "rotation", w, 0),
                        OptNumber(b, "scaleX", w, 1), OptNumber(b, "scaleY", w, 1)};
            bd.length = OptNumber(b, "length", w, 0);
            d.bones_.push_back(std::move(bd));
        }
    }

    void ReadSlots(const json& slots) {
        if (!slots.is_array()) Fail("slots", "must be an array");
        for (size_t i = 0; i < slots.size(); ++i) {
            std::string w = "slots[" + std::to_string(i) + "]";
            const json& s = slots[i];
            if (!s.is_object()) Fail(w, "must be an object");
            SlotData sd;
            sd.name = Name(s, "name", w);
            if (d.FindSlot(sd.name) >= 0) Fail(w + ".name", "'" + sd.name + "' is used by an earlier slot");
            std::string bone = Name(s, "bone", w);
            sd.bone = d.FindBone(bone);
            if (sd.bone < 0) Fail(w + ".bone", "'" + bone + "' is not a bone");
            // The key must be present even for a slot that starts empty, which says so with null.
            // The name is not checked against the skins yet, because they are read later;
            // CheckReferences does that.
            const json& att = Member(s, "attachment", w);
            if (!att.is_null()) sd.setupAttachment = AttachmentName(Name(s, "attachment", w));
            sd.color = s.contains("color") ? ParseColor(s["color"], w + ".color") : Color::white();
            d.slots_.push_back(std::move(sd));
        }
    }

    void ReadSkins(const json& skins) {
        // The default skin may stand anywhere among the skins, so its presence is checked up front
        // and its index noted when the loop reaches it.
        if (!skins.contains("default")) Fail("skins", "a \"default\" skin must exist");
        for (auto it = skins.begin(); it != skins.end(); ++it) {
            std::string w = "skins." + it.key();
            CheckKeyName(it.key(), w);
            if (!it->is_object()) Fail(w, "must be an object of slots");
            Skin skin;
            skin.name = it.key();
            for (auto st = it->begin(); st != it->end(); ++st) {
                std::string sw = w + "." + st.key();
                int slot = d.FindSlot(st.key());
                if (slot < 0) Fail(sw, "'" + st.key() + "' is not a slot");
                if (!st->is_object()) Fail(sw, "must be an object of attachments");
                for (auto at = st->begin(); at != st->end(); ++at) {
                    std::string aw = sw + "." + at.key();
                    CheckKeyName(at.key(), aw);
                    const json& a = *at;
                    if (!a.is_object()) Fail(aw, "must be an object");
                    RegionAttachment ra;
                    ra.name = at.key();
                    ra.image = Name(a, "image", aw);
                    ra.local = {OptNumber(a, "x", aw, 0), OptNumber(a, "y", aw, 0), OptNumber(a, "rotation", aw, 0),
                                OptNumber(a, "scaleX", aw, 1), OptNumber(a, "scaleY", aw, 1)};
                    ra.width = Number(a, "width", aw);
                    ra.height = Number(a, "height", aw);
                    // The negated form also catches anything that fails to compare. Sizes must be
                    // above 0 and at most 8192.
                    if (!(ra.width > 0 && ra.height > 0 && ra.width <= 8192 && ra.height <= 8192))
                        Fail(aw, "width and height must be positive picture sizes");
                    ra.region = Image(ra.image);
                    // Braced members are built left to right, so the name is looked up before ra
                    // is moved from. Reordering the members of Skin::Entry could break that.
                    skin.entries.push_back({slot, AttachmentName(ra.name), std::move(ra)});
                }
            }
            // Taken before the push, so the current count is the index this skin is about to get.
            if (skin.name == "default") d.defaultSkin_ = static_cast<int>(d.skins_.size());
            d.skins_.push_back(std::move(skin));
        }
    }

    void ReadAnimations(const json& anims) {
        for (auto it = anims.begin(); it != anims.end(); ++it) {
            std::string w = "animations." + it.key();
            CheckKeyName(it.key(), w);
            if (!it->is_object()) Fail(w, "must be an object");
            AnimationData a;
            a.name = it.key();
            // Read before the timelines, because key and event times are checked against it.
            a.duration = Number(*it, "duration", w);
            if (!(a.duration > 0)) Fail(w + ".duration", "must be positive");
            // The three sections are optional; an animation with just a duration is accepted and
            // changes nothing while it plays.
            if (it->contains("bones")) ReadBoneTimelines(Object(*it, "bones", w), a, w + ".bones");
            if (it->contains("slots")) ReadSlotTimelines(Object(*it, "slots", w), a, w + ".slots");
            if (it->contains("events")) ReadEvents((*it)["events"], a, w + ".events");
            d.animations_.push_back(std::move(a));
        }
    }

    // Stores the values flat, key after key, in the order of fields: translate keys (1, 2) and (3,
    // 4) become 1, 2, 3, 4. Evaluate finds field f of key i at i * fields + f, so the two must
    // change together.
    void ReadNumbers(const json& tl, const std::string& w, float duration, NumberTimeline& out,
                     std::initializer_list<const char*> fields, bool nonNegative) {
        Keys(tl, w, duration, out.times);
        out.fields = static_cast<int>(fields.size());
        for (size_t i = 0; i < tl.size(); ++i) {
            std::string kw = w + "[" + std::to_string(i) + "]";
            for (const char* f : fields) {
                float v = Number(tl[i], f, kw);
                // This applies to scale keys alone; the setup scales of bones and attachments are
                // read without it and may be negative to mirror a part.
                if (nonNegative && v < 0) Fail(kw + "." + f, "a scale must not be negative");
                out.values.push_back(v);
            }
            // The last key gets a curve too, which keeps curves and times the same length.
            // Evaluate has no segment after that key and does not use it, but a malformed curve
            // there still fails the load.
            out.curves.push_back(ParseCurve(tl[i], kw));
        }
    }

    void ReadBoneTimelines(const json& bones, AnimationData& a, const std::string& w) {
        for (auto it = bones.begin(); it != bones.end(); ++it) {
            std::string bw = w + "." + it.key();
            int bone = d.FindBone(it.key());
            if (bone < 0) Fail(bw, "'" + it.key() + "' is not a bone");
            if (!it->is_object()) Fail(bw, "must be an object of timelines");
            // Each kind of timeline goes to its own list in the animation. An unknown kind is a
            // fault, so a misspelt "rotate" is reported instead of being dropped.
            for (auto tl = it->begin(); tl != it->end(); ++tl) {
                std::string tw = bw + "." + tl.key();
                NumberTimeline t;
                t.target = bone;
                if (tl.key() == "rotate") {
                    ReadNumbers(*tl, tw, a.duration, t, {"angle"}, false);
                    a.rotate.push_back(std::move(t));
                } else if (tl.key() == "translate") {
                    ReadNumbers(*tl, tw, a.duration, t, {"x", "y"}, false);
                    a.translate.push_back(std::move(t));
                } else if (tl.key() == "scale") {
                    ReadNumbers(*tl, tw, a.duration, t, {"x", "y"}, true);
                    a.scale.push_back(std::move(t));
                } else {
                    Fail(tw, "'" + tl.key() + "' is not a bone timeline (rotate, translate, scale)");
                }
            }
        }
    }

    void ReadSlotTimelines(const json& slots, AnimationData& a, const std::string& w) {
        for (auto it = slots.begin(); it != slots.end(); ++it) {
            std::string sw = w + "." + it.key();
            int slot = d.FindSlot(it.key());
            if (slot < 0) Fail(sw, "'" + it.key() + "' is not a slot");
            if (!it->is_object()) Fail(sw, "must be an object of timelines");
            for (auto tl = it->begin(); tl != it->end(); ++tl) {
                std::string tw = sw + "." + tl.key();
                if (tl.key() == "attachment") {
                    AttachmentTimeline t;
                    t.slot = slot;
                    Keys(*tl, tw, a.duration, t.times);
                    for (size_t i = 0; i < tl->size(); ++i) {
                        std::string kw = tw + "[" + std::to_string(i) + "]";
                        const json& n = Member((*tl)[i], "name", kw);
                        // Here -1 is a key that empties the slot. It differs from the -1 of KeyAt,
                        // which means that no key has been reached yet.
                        t.names.push_back(n.is_null() ? -1 : AttachmentName(Name((*tl)[i], "name", kw)));
                    }
                    a.attachment.push_back(std::move(t));
                } else if (tl.key() == "color") {
                    NumberTimeline t;
                    t.target = slot;
                    // Colours arrive as one string and not as separate numbers, so ReadNumbers
                    // cannot read them. The loop builds the same flat layout, four values and one
                    // curve per key, which lets Evaluate blend colours like the other timelines.
                    t.fields = 4;
                    Keys(*tl, tw, a.duration, t.times);
                    for (size_t i = 0; i < tl->size(); ++i) {
                        std::string kw = tw + "[" + std::to_string(i) + "]";
                        Color c = ParseColor(Member((*tl)[i], "rgba", kw), kw + ".rgba");
                        t.values.insert(t.values.end(), {c.r, c.g, c.b, c.a});
                        t.curves.push_back(ParseCurve((*tl)[i], kw));
                    }
                    a.color.push_back(std::move(t));
                } else {
                    Fail(tw, "'" + tl.key() + "' is not a slot timeline (attachment, color)");
                }
            }
        }
    }

    // Unlike a timeline, the list may be empty.
    void ReadEvents(const json& events, AnimationData& a, const std::string& w) {
        if (!events.is_array()) Fail(w, "must be an array");
        for (size_t i = 0; i < events.size(); ++i) {
            std::string ew = w + "[" + std::to_string(i) + "]";
            if (!events[i].is_object()) Fail(ew, "must be an object");
            EventKey e{Number(events[i], "time", ew), Name(events[i], "name", ew)};
            if (e.time < 0 || e.time > a.duration + 1e-6f) Fail(ew + ".time", "lies outside the animation");
            // Strictly rising times keep the events in playing order, and no two of them can share
            // a moment.
            if (!a.events.empty() && !(e.time > a.events.back().time))
                Fail(ew + ".time", "must be greater than the event before it");
            a.events.push_back(std::move(e));
        }
    }

    // Names that the file uses must lead somewhere: a setup attachment or an attachment key that no skin
    // has for its slot would silently draw nothing.
    void CheckReferences() {
        // Any skin that has the name for the slot is enough. An attachment found only in "fox"
        // passes, although it draws nothing while a skin without it is worn.
        auto resolves = [&](int slot, int nameIndex) {
            for (const Skin& s : d.skins_)
                if (s.Find(slot, nameIndex)) return true;
            return false;
        };
        for (size_t s = 0; s < d.slots_.size(); ++s) {
            int a = d.slots_[s].setupAttachment;
            // Negative means the slot starts empty, so there is nothing to look for.
            if (a >= 0 && !resolves(static_cast<int>(s), a))
                Fail("slots[" + std::to_string(s) + "].attachment",
                     "'" + d.attachmentNames_[static_cast<size_t>(a)] + "' is in no skin for slot '" + d.slots_[s].name + "'");
        }
        // This has to wait until the whole file is read, since an attachment key may use a name
        // that any of the skins supplies.
        for (const AnimationData& an : d.animations_)
            for (const AttachmentTimeline& t : an.attachment)
                for (int n : t.names)
                    if (n >= 0 && !resolves(t.slot, n))
                        Fail("animations." + an.name + ".slots." + d.slots_[static_cast<size_t>(t.slot)].name + ".attachment",
                             "'" + d.attachmentNames_[static_cast<size_t>(n)] + "' is in no skin for that slot");
    }
};

// Works on text in memory and opens no files; folder is kept for ImagePath, and sourceName appears
// only in messages. Returns null on a fault, with the reason in error unless that pointer is null.
std::shared_ptr<SkeletonData> SkeletonData::Parse(std::string_view text, const std::string& folder, LoadError* error,
                                                  const std::string& sourceName) {
    auto fail = [&](const std::string& what) -> std::shared_ptr<SkeletonData> {
        if (error) error->message = "[Skeleton] " + sourceName + ": " + what;
        return nullptr;
    };
    json root;
    try {
        root = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        return fail(std::string("not valid JSON (") + e.what() + ")");
    }
    // If the reader throws, this pointer is released on the way out, so a half-filled figure never
    // reaches the caller.
    auto data = std::make_shared<SkeletonData>();
    data->folder_ = folder;
    try {
        SkeletonJsonReader reader{*data};
        reader.Read(root);
        reader.CheckReferences();
    } catch (const Bad& e) {
        return fail(e.what());
    } catch (const json::exception& e) {
        // Catches type errors the JSON library raises itself where the reader has no check of its
        // own. Exceptions of other kinds pass through to the caller.
        return fail(std::string("unexpected value (") + e.what() + ")");
    }
    return data;
}

std::shared_ptr<SkeletonData> SkeletonData::Load(const std::string& path, LoadError* error) {
    // 16u << 20 is 16777216 bytes. A file of exactly that size still passes, since the test below
    // refuses only larger ones.
    constexpr std::uintmax_t kMaxBytes = 16u << 20;  // the game's largest figure is ~60 KB
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (error) error->message = "[Skeleton] " + path + ": no such file";
        return nullptr;
    }
    // When the size cannot be read, ec is set and the call returns the largest possible value, so
    // that case ends here too, under the same message.
    if (std::filesystem::file_size(path, ec) > kMaxBytes || ec) {
        if (error) error->message = "[Skeleton] " + path + ": larger than 16 MiB, not a skeleton file";
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    // Catches a file that exists but could not be opened, which leaves the stream failed. An empty
    // file gets through as empty text and is refused by Parse as invalid JSON.
    if (!in.good() && !in.eof()) {
        if (error) error->message = "[Skeleton] " + path + ": could not be read";
        return nullptr;
    }
    // The skeleton file's own folder becomes the base for its pictures: "a/b/skeleton.json" gives
    // "a/b".
    return Parse(ss.str(), std::filesystem::path(path).parent_path().string(), error, path);
}

}  // namespace engine
