#pragma once

#include "catalog/CatalogModel.h"
#include "local/InstalledProduct.h"
#include "local/ProductStatus.h"
#include "views/ProfileLayout.h"
#include "views/ProfileRows.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

/** The page behind the header's profile button: the account card with the sign-in and
    account form (or, signed in, the account and SIGN OUT), the AI credits card, the
    "THIS COMPUTER" rows and "MY PLUGINS" with its tiles and clickable product rows.

    It checks the form before anything is sent; everything else it shows is handed in by
    the controller, and every action goes back through the `on…` callbacks. Message thread
    only. The owner sizes it with `layOutForWidth`. */
class ProfilePage final : public juce::Component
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

    /** The AI assistant's credits as the AI service last reported them. */
    struct Credits
    {
        bool known = false;       // a reply arrived; false until then and after sign-out
        double balance = 0.0;
        juce::String plan;        // plan code: "proai", "pro", "dev", "plan" or another
        juce::String error;       // the last failed link's text; empty otherwise
        juce::int64 renews = 0;   // next monthly top-up, seconds since 1970; 0 or less for none
    };

    /** A credit pack the shop sells. */
    struct CreditPack
    {
        int credits = 0;
        double price = 0.0;       // US dollars

        bool operator== (const CreditPack& other) const noexcept { return credits == other.credits && price == other.price; }
    };

    /** What the form asks the controller to do after checking it. */
    struct Submission
    {
        enum class Action { none, signIn, signUp };

        Action action = Action::none;
        juce::String error;       // the form's message when nothing is sent; empty otherwise
        juce::String name, email, password, testerCode;
    };

    /** The form's rules: the email trimmed and shaped like an address, a password, and in
        create mode at least 8 characters of it. The tester code only counts while its field
        is offered. */
    static Submission checkSubmission (bool createMode, bool testerFieldShown, const juce::String& name,
                                       const juce::String& email, const juce::String& password,
                                       const juce::String& testerCode);

    ProfilePage();
    ~ProfilePage() override;

    /** The form's state: while busy its three buttons are disabled. A message that is
        neither busy nor an error (a success) also empties the password field. */
    void setMessage (bool isBusy, const juce::String& text, bool isError);

    /** Switches the form between signing in and making an account, clearing its message. */
    void setCreateMode (bool shouldCreateAccount);
    bool isCreateMode() const noexcept { return createMode; }

    /** Offers the tester-code field in create mode (only a test shop takes one). */
    void setTesterFieldShown (bool shouldShowTesterField);

    /** Everything the page lists. A new email clears the form's message. */
    void setInfo (const Account& newAccount,
                  std::vector<ProfileRows::InfoRow> newInfoRows,
                  const Catalog::Contents& catalog,
                  const InstalledMap& installed,
                  const std::map<juce::String, ProductStatus>& statuses);

    /** The credits card's contents; the pack buttons are rebuilt only when the packs change. */
    void setCredits (const Credits& newCredits, std::vector<CreditPack> newPacks, bool isTestShop);

    /** Lays the page out for a width (the viewport's width less its scroll bar) and takes
        the height it needs. */
    void layOutForWidth (int width);

    const juce::String& getMessage() const noexcept { return message; }
    bool isMessageError() const noexcept { return messageIsError; }
    bool isBusy() const noexcept { return busy; }
    const std::vector<ProfileRows::ProductEntry>& getProductEntries() const noexcept { return entries; }
    const std::array<ProfileRows::Tile, 4>& getTiles() const noexcept { return tiles; }
    const ProfileLayout& getLayout() const noexcept { return layout; }
    int getHoveredEntry() const noexcept { return hoveredEntry; }

    /** The product entry whose row contains the point, or -1 (also in the gaps between rows). */
    int entryAt (juce::Point<float> position) const;

    std::function<void (int catalogIndex)> onOpenProduct;
    std::function<void (const juce::String& email, const juce::String& password)> onSignIn;
    std::function<void (const juce::String& name, const juce::String& email,
                        const juce::String& password, const juce::String& testerCode)> onSignUp;
    std::function<void()> onSignOut;
    std::function<void (int credits)> onBuyCredits;
    /** Makes a product's icon; asked once per product id, the page keeps the result. */
    std::function<std::unique_ptr<juce::Drawable> (const Catalog::Product&)> onMakeIcon;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    juce::TextEditor nameField, emailField, passwordField, testerField;
    juce::TextButton signInButton { "SIGN IN" }, createButton { "CREATE ACCOUNT" }, modeLink, signOutButton { "SIGN OUT" };
    juce::OwnedArray<juce::TextButton> packButtons;

    Account account;
    bool createMode = false;
    bool busy = false;
    juce::String message;
    bool messageIsError = false;
    bool testerFieldShown = false;
    Credits credits;
    std::vector<CreditPack> packs;
    bool testShop = false;
    std::vector<ProfileRows::InfoRow> infoRows;
    std::vector<ProfileRows::ProductEntry> entries;
    std::array<ProfileRows::Tile, 4> tiles;
    std::map<juce::String, std::unique_ptr<juce::Drawable>> icons;
    int hoveredEntry = -1;
    int layoutWidth = 0;
    ProfileLayout layout;

    void submit();
    void updateVisibility();
    void rebuildPackButtons();
    void setHoveredEntry (int index);
    juce::Rectangle<float> entryArea (int index) const;
    juce::String introText() const;
    juce::String creditsNoteText() const;

    void paintAccountCard (juce::Graphics&) const;
    void paintCreditsCard (juce::Graphics&) const;
    void paintComputer (juce::Graphics&) const;
    void paintPlugins (juce::Graphics&) const;
    void paintProductRow (juce::Graphics&, const ProfileRows::ProductEntry&, juce::Rectangle<float>, bool hovered) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProfilePage)
};
