#pragma once
// A TrueType font file. Text draws with it through SDL2_ttf: glyphs are rasterised at the size they appear
// on screen and kept in one glyph atlas texture that every Text shares (so text batches with text).
// Font::Default() is DejaVu Sans from the game's assets (its bold style uses DejaVu Sans Bold). Loaded fonts,
// their opened faces and the atlas belong to the current world and end with it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Font {
public:
    // The font in a file, cached by path in the current world while someone holds it; null (and an error in
    // the log) when it cannot be read.
    static std::shared_ptr<Font> Load(const std::string& path);
    static std::shared_ptr<Font> Default();

    const std::string& path() const { return path_; }
    const std::vector<uint8_t>& bytes() const { return *bytes_; }
    // The same bytes, shared with the faces opened over them (which may outlive this object).
    const std::shared_ptr<const std::vector<uint8_t>>& sharedBytes() const { return bytes_; }
    // The face used for bold text (synthetic bold of this one when none is set).
    const std::shared_ptr<Font>& boldFace() const { return bold_; }
    void SetBoldFace(std::shared_ptr<Font> f) { bold_ = std::move(f); }
    int id() const { return id_; }

    Font(std::string path, std::vector<uint8_t> bytes);

private:
    std::string path_;
    std::shared_ptr<const std::vector<uint8_t>> bytes_;
    std::shared_ptr<Font> bold_;
    int id_;
};

}  // namespace engine
