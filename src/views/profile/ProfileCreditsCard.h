#pragma once

#include "shop/Credits.h"
#include "views/profile/ProfileLayout.h"
#include "views/profile/ProfileRows.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** The profile page's card of Wisp's credits, shown while someone is signed in: the
    balance and plan line (or why they are not known yet), a button per credit pack the
    shop sells, and a note on what credits buy. */
class ProfileCreditsCard final : public juce::Component
{
public:
    /** The AI assistant's credits as the AI service last reported them. */
    using Credits = Shop::Credits;

    using CreditPack = ProfileRows::CreditPack;

    ProfileCreditsCard();
    ~ProfileCreditsCard() override;

    /** The card's contents; the pack buttons are rebuilt only when the packs change, and
        shown once the credits are known. */
    void setCredits (const Credits& newCredits, std::vector<CreditPack> newPacks, bool isTestShop);

    /** Puts the pack count and the note's measured height into `input` (its width already set). */
    void fillLayoutInput (ProfileLayout::Input& input) const;

    void setLayout (const ProfileLayout::CreditsParts& newLayout);

    std::function<void (int credits)> onBuyCredits;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::OwnedArray<juce::TextButton> packButtons;

    Credits credits;
    std::vector<CreditPack> packs;
    bool testShop = false;
    ProfileLayout::CreditsParts layout;

    void rebuildPackButtons();
    juce::String noteText() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProfileCreditsCard)
};
