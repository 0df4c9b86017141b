/*
 * Splits a dotted path into a window name and an element name, refusing any other shape.
 */
#include "Scripts/Services/SimpleUI/SimpleUi/Models/Path.h"

#include <stdexcept>
#include <vector>

namespace SimpleUi::Models {

Path::Path(const std::string& path) : Path(Parse(path)) {}
Path::Path(Pieces pieces) : Window(std::move(pieces.window)), Element(std::move(pieces.element)) {}

Path::Pieces Path::Parse(const std::string& path) {
    std::vector<std::string> pieces;
    size_t start = 0;
    // For "Shop.Buy" the dots are taken at 4 and, as the end of the text, at 8; start then becomes
    // 9 and the loop ends.
    while (start <= path.size()) {
        size_t dot = path.find('.', start);
        if (dot == std::string::npos) dot = path.size();
        if (dot > start) pieces.push_back(path.substr(start, dot - start));
        start = dot + 1;
    }
    if (pieces.size() != 2) throw std::invalid_argument("[Path] Path to element not correct: " + path);
    return {pieces[0], pieces[1]};
}

}  // namespace SimpleUi::Models
