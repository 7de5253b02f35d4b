#pragma once

#include "views/grid/GridRules.h"
#include "views/profile/ProfileButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** The band at the top of the window: the maker's mark and name with the "HUB" pill and a
    subtitle when there is room, and on the right INSTALL ALL (when offered), REFRESH and
    the profile button. Shows what it is given; its buttons raise the callbacks. */
class HeaderBar final : public juce::Component
{
public:
    HeaderBar();
    ~HeaderBar() override;

    /** INSTALL ALL as the toolbar rules say; it comes and goes with `visible`. */
    void setInstallAll (const GridRules::BulkButton& state);
    void setRefreshEnabled (bool shouldBeEnabled);
    /** The profile button is toggled on while the profile page is shown. */
    void setProfileShown (bool isShown);
    /** Who the profile button shows: the avatar and a short label (an empty email: nobody). */
    void setAccount (const juce::String& name, const juce::String& email);
    /** The "TEST SHOP" pill beside "HUB" while the shop is the test shop. */
    void setTestShop (bool isTestShop);

    std::function<void()> onInstallAll, onRefresh, onProfile;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    std::unique_ptr<juce::Drawable> mark;
    juce::TextButton installAllButton { "INSTALL ALL" }, refreshButton { "REFRESH" };
    ProfileButton profileButton;
    bool testShop = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderBar)
};
