#pragma once

#include "views/profile/ProfileLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The profile page's account card: the avatar and header, a paragraph, and either the
    sign-in and account form (with its message box and the password note) or, signed in,
    SIGN OUT. It checks the form before anything is sent; the page places it and gives it
    its part of the page's layout. */
class ProfileAccountCard final : public juce::Component
{
public:
    /** Who is signed in. Signed in means the email is not empty. */
    struct Account
    {
        juce::String name;
        juce::String email;
        juce::String method;  // how the user signed in; always "email" for now
        bool tester = false;

        bool isSignedIn() const noexcept { return email.isNotEmpty(); }
        bool operator== (const Account& other) const noexcept
        {
            return name == other.name && email == other.email && method == other.method && tester == other.tester;
        }
    };

    /** What the form asks the controller to do after checking it. */
    struct Submission
    {
        enum class Action
        {
            none,
            signIn,
            signUp
        };

        Action action = Action::none;
        juce::String error;  // the form's message when nothing is sent; empty otherwise
        juce::String name, email, password, testerCode;
    };

    /** The form's rules: the email trimmed and shaped like an address, a password, and in
        create mode at least 8 characters of it. The tester code only counts while its field
        is offered. */
    static Submission checkSubmission (bool createMode, bool testerFieldShown, const juce::String& name,
                                       const juce::String& email, const juce::String& password,
                                       const juce::String& testerCode);

    ProfileAccountCard();
    ~ProfileAccountCard() override;

    /** A new email clears the form's message and the password. */
    void setAccount (const Account& newAccount);
    const Account& getAccount() const noexcept { return account; }

    /** The form's state: while busy its three buttons are disabled. A message that is
        neither busy nor an error (a success) also empties the password field. */
    void setMessage (bool isBusy, const juce::String& text, bool isError);

    /** Switches the form between signing in and making an account, clearing its message. */
    void setCreateMode (bool shouldCreateAccount);
    bool isCreateMode() const noexcept { return createMode; }

    /** Offers the tester-code field in create mode (only a test shop takes one). */
    void setTesterFieldShown (bool shouldShowTesterField);

    const juce::String& getMessage() const noexcept { return message; }
    bool isMessageError() const noexcept { return messageIsError; }
    bool isBusy() const noexcept { return busy; }

    /** Puts what the page's layout needs from this card into `input` (its width already
        set): what the form shows and the measured sizes of its texts. */
    void fillLayoutInput (ProfileLayout::Input& input) const;

    void setLayout (const ProfileLayout::AccountParts& newLayout);

    std::function<void (const juce::String& email, const juce::String& password)> onSignIn;
    std::function<void (const juce::String& name, const juce::String& email,
                        const juce::String& password, const juce::String& testerCode)>
        onSignUp;
    std::function<void()> onSignOut;
    /** The form changed its own shape (the mode link, or a message after a refused try):
        the page lays out again. */
    std::function<void()> onFormChanged;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::TextEditor nameField, emailField, passwordField, testerField;
    juce::TextButton signInButton { "SIGN IN" }, createButton { "CREATE ACCOUNT" }, modeLink, signOutButton { "SIGN OUT" };

    Account account;
    bool createMode = false;
    bool busy = false;
    juce::String message;
    bool messageIsError = false;
    bool testerFieldShown = false;
    ProfileLayout::AccountParts layout;

    void submit();
    void updateVisibility();
    juce::String introText() const;
    void paintHeader (juce::Graphics&) const;
    void paintMessage (juce::Graphics&) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProfileAccountCard)
};
