#include "views/Pictures.h"

// Placeholder until the loader lands: nothing loads, nothing is drawn.
struct Pictures::State {};

Pictures::Pictures() : state (std::make_unique<State>()) {}
Pictures::~Pictures() = default;
juce::Image Pictures::get (const juce::String&) { return {}; }
bool Pictures::draw (juce::Graphics&, const juce::String&, juce::Rectangle<float>, bool) { return false; }
bool Pictures::hasFailed (const juce::String&) const { return false; }
void Pictures::handleAsyncUpdate() {}
