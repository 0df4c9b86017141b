#pragma once
namespace SimpleUi::Signals {
// Request: close windows until only the bottom one is left.
struct SignalOpenRootWindow {};
}  // namespace SimpleUi::Signals
