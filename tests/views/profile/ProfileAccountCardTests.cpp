/*
 * Runs the account form's check through checkSubmission, which takes the raw form values and gives
 * back the action to send, the error to show and the cleaned fields. A table covers the refusals
 * and both accepted actions, then single calls look at how the fields are cleaned. No card is
 * built for this.
 */
#include "views/profile/ProfileAccountCard.h"

#include <gtest/gtest.h>

namespace
{
using Action = ProfileAccountCard::Submission::Action;

struct SubmitCase
{
    bool create;
    bool testerShown;
    const char* email;
    // A String rather than a char pointer, so a row can hold UTF-8 text with fewer characters than
    // bytes.
    juce::String password;
    Action action;
    const char* error;
};

TEST (ProfileForm, ChecksTheFormBeforeSendingAnything)
{
    // One message covers both a missing @ and a domain without a dot.
    const auto badAddress = "That email address doesn't look right: it needs an @ and a domain, like name@example.com";
    const SubmitCase cases[] = {
        { false, false, "", "secret", Action::none, "Type your email address" },
        { false, false, "   ", "secret", Action::none, "Type your email address" },
        { false, false, "ada.example.com", "secret", Action::none, badAddress },
        { false, false, "ada@example", "secret", Action::none, badAddress },
        { false, false, "ada.lovelace@example", "secret", Action::none, badAddress },  // the dot only before the @
        { false, false, "ada@example.com", "", Action::none, "Type your password" },
        { false, false, " ada@example.com ", "7chars!", Action::signIn, "" },  // short is fine for signing in
        { true, false, "ada@example.com", "7chars!", Action::none, "Use at least 8 characters for the password" },
        { true, false, "ada@example.com", "8 chars!", Action::signUp, "" },
        { true, false, "ada@example.com", juce::String (juce::CharPointer_UTF8 ("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9")), Action::none,
          "Use at least 8 characters for the password" },  // 14 bytes, but 7 characters
    };

    for (const auto& c : cases)
    {
        // Name and tester code are the same for each row, so the mode, the email and the password
        // decide the result.
        const auto result = ProfileAccountCard::checkSubmission (c.create, c.testerShown, " Ada ", c.email, c.password, " T-1 ");
        EXPECT_EQ (result.action, c.action) << c.email << " / " << c.password;
        EXPECT_EQ (result.error, juce::String (c.error)) << c.email << " / " << c.password;
    }

    // Name and email lose their outer spaces, but spaces are part of a password: trimming it would
    // change what the user chose.
    const auto signUp = ProfileAccountCard::checkSubmission (true, false, " Ada ", " ada@example.com ", " pass word ", " T-1 ");
    EXPECT_EQ (signUp.name, "Ada");
    EXPECT_EQ (signUp.email, "ada@example.com");
    EXPECT_EQ (signUp.password, " pass word ") << "the password goes as typed";
    EXPECT_EQ (signUp.testerCode, "") << "no tester code without its field";
    EXPECT_EQ (ProfileAccountCard::checkSubmission (true, true, "", "a@b.c", "12345678", " T-1 ").testerCode, "T-1");
}
}
