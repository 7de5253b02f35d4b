#pragma once

#include "commandport/CommandPortHost.h"

class HubComponent;

/** What the command port sees of the windowed Hub: the controller's component tree, the
    model's values as a state report, and the few actions a script may ask for directly.
    Message thread only, like every call of the port. */
class CommandPortLink final : public CommandPortHost
{
public:
    explicit CommandPortLink (HubComponent& hubToDrive) : hub (hubToDrive) {}

    juce::Component& getHubComponent() override;
    HubState getHubState() override;
    juce::Array<juce::Viewport*> getScrollableViewports() override;
    bool handleKey (const juce::KeyPress& key) override;
    void openProduct (const juce::String& productId) override;
    void openProfile() override;
    bool enlargePicture (int pictureIndex) override;

private:
    HubComponent& hub;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CommandPortLink)
};
