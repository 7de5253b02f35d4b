#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The header's round-ended button that opens the profile page: the avatar of whoever is
    signed in and a short label ("SIGN IN" or the first name, set by the account flow).
    It is toggled on while the profile page is shown. */
class ProfileButton final : public juce::Button
{
public:
    ProfileButton();
    ~ProfileButton() override;

    /** Who the avatar shows; an empty email means nobody is signed in. Repaints. */
    void setAccount (const juce::String& name, const juce::String& email);

    /** The label for an account: "SIGN IN" for nobody, else the first word of the name (or
        the email up to its "@" without a name), in capitals. */
    static juce::String labelFor (const juce::String& name, const juce::String& email);

    /** Where the avatar and the label go in a button of this size. */
    struct Areas
    {
        juce::Rectangle<float> avatar;
        juce::Rectangle<int> text;
    };
    static Areas areasFor (int width, int height);

    /** Background fill and outline for the button's state. */
    struct Colours
    {
        juce::Colour fill;
        juce::Colour outline;
        juce::Colour text;
    };
    static Colours coloursFor (bool toggledOn, bool mouseOver, bool pressed);

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::String accountName;
    juce::String accountEmail;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProfileButton)
};
