#pragma once

#include "catalog/CatalogModel.h"
#include "local/InstalledProduct.h"
#include "local/ProductStatus.h"
#include "views/profile/ProfileAccountCard.h"
#include "views/profile/ProfileComputerSection.h"
#include "views/profile/ProfileCreditsCard.h"
#include "views/profile/ProfileLayout.h"
#include "views/profile/ProfileProductList.h"
#include "views/profile/ProfileRows.h"
#include "views/profile/ProfileSummaryTiles.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

/** The page behind the header's profile button: the account card with the sign-in and
    account form (or, signed in, the account and SIGN OUT), the AI credits card, the
    "THIS COMPUTER" rows and "MY PLUGINS" with its tiles and clickable product rows.

    Each of those is a component of its own; the page hands them what the controller gives
    it, lays them out with `ProfileLayout`, and passes their actions on through its `on…`
    callbacks. Message thread only. The owner sizes it with `layOutForWidth`. */
class ProfilePage final : public juce::Component
{
public:
    using Account = ProfileAccountCard::Account;
    using Credits = ProfileCreditsCard::Credits;
    using CreditPack = ProfileCreditsCard::CreditPack;

    ProfilePage();
    ~ProfilePage() override;

    /** The form's state: while busy its three buttons are disabled. A message that is
        neither busy nor an error (a success) also empties the password field. */
    void setMessage (bool isBusy, const juce::String& text, bool isError);

    /** Switches the form between signing in and making an account, clearing its message. */
    void setCreateMode (bool shouldCreateAccount);
    bool isCreateMode() const noexcept { return accountCard.isCreateMode(); }

    /** Offers the tester-code field in create mode (only a test shop takes one). */
    void setTesterFieldShown (bool shouldShowTesterField);

    /** Everything the page lists. A new email clears the form's message. */
    void setInfo (const Account& newAccount,
                  std::vector<ProfileRows::InfoRow> newInfoRows,
                  const std::vector<Catalog::Product>& products,
                  const InstalledMap& installed,
                  const std::map<juce::String, ProductStatus>& statuses);

    /** The credits card's contents; the pack buttons are rebuilt only when the packs change. */
    void setCredits (const Credits& newCredits, std::vector<CreditPack> newPacks, bool isTestShop);

    /** Lays the page out for a width (the viewport's width less its scroll bar) and takes
        the height it needs. */
    void layOutForWidth (int width);

    const juce::String& getMessage() const noexcept { return accountCard.getMessage(); }
    bool isMessageError() const noexcept { return accountCard.isMessageError(); }
    bool isBusy() const noexcept { return accountCard.isBusy(); }
    const ProfileLayout& getLayout() const noexcept { return layout; }

    std::function<void (int catalogIndex)> onOpenProduct;
    std::function<void (const juce::String& email, const juce::String& password)> onSignIn;
    std::function<void (const juce::String& name, const juce::String& email,
                        const juce::String& password, const juce::String& testerCode)>
        onSignUp;
    std::function<void()> onSignOut;
    /** A button of the "Install for" row: 0 everyone on this computer, 1 just me. */
    std::function<void (int choice)> onChooseInstallFor;
    std::function<void (int credits)> onBuyCredits;
    /** Makes a product's icon; asked once per product id, the page keeps the result. */
    std::function<std::unique_ptr<juce::Drawable> (const Catalog::Product&)> onMakeIcon;

    void resized() override;

private:
    // Declared before the list: its rows draw these.
    std::map<juce::String, std::unique_ptr<juce::Drawable>> icons;

    ProfileAccountCard accountCard;
    ProfileCreditsCard creditsCard;
    ProfileComputerSection computerSection;
    ProfileSummaryTiles summaryTiles;
    ProfileProductList productList;

    int layoutWidth = 0;
    ProfileLayout layout;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProfilePage)
};
