#pragma once
// A path to an element of a window: "Window.Element". Empty pieces are dropped ("A..B" and ".A.B." are
// A.B); anything but two pieces raises "[Path] Path to element not correct: <path>".
#include <string>

namespace SimpleUi::Models {

class Path {
public:
    explicit Path(const std::string& path);
    const std::string Window;
    const std::string Element;

private:
    struct Pieces {
        std::string window, element;
    };
    explicit Path(Pieces pieces);
    static Pieces Parse(const std::string& path);
};

}  // namespace SimpleUi::Models
