#pragma once

#include "views/ProfileLayout.h"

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
    struct Credits
    {
        bool known = false;  // a reply arrived; false until then and after sign-out
        double balance = 0.0;
        juce::String plan;       // plan code: "proai", "pro", "dev", "plan" or another
        juce::String error;      // the last failed link's text; empty otherwise
        juce::int64 renews = 0;  // next monthly top-up, seconds since 1970; 0 or less for none
    };

    /** A credit pack the shop sells. */
    struct CreditPack
    {
        int credits = 0;
        double price = 0.0;  // US dollars

        bool operator== (const CreditPack& other) const noexcept { return credits == other.credits && price == other.price; }
    };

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
