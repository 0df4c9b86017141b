#pragma once
namespace SimpleUi::Signals {
// Request: close the top window of the layer.
struct SignalBackWindow {};
}  // namespace SimpleUi::Signals
