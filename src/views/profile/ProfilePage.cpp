/*
 * Connects the profile page's sections to its owner. Actions travel outward: a section raises its
 * callback and the constructor's lambdas hand it to the page's callback of the same purpose. Data
 * travels inward: the setters pass new contents to the sections and finish in `layOutForWidth`,
 * because new contents can change the height a section needs. That method gathers sizes from the
 * sections, computes one shared `layout`, hands each section its part and then sizes the page,
 * while `resized` only applies the stored bounds.
 */
#include "views/profile/ProfilePage.h"

ProfilePage::ProfilePage()
{
    // The page's own callback is looked up when the button is used, not now, so the owner may
    // assign or replace it after construction.
    accountCard.onSignIn = [this] (const juce::String& email, const juce::String& password) {
        if (onSignIn != nullptr)
            onSignIn (email, password);
    };
    accountCard.onSignUp = [this] (const juce::String& name, const juce::String& email, const juce::String& password,
                                   const juce::String& testerCode) {
        if (onSignUp != nullptr)
            onSignUp (name, email, password, testerCode);
    };
    accountCard.onSignOut = [this] { if (onSignOut != nullptr) onSignOut(); };
    computerSection.onChoose = [this] (int choice) { if (onChooseInstallFor != nullptr) onChooseInstallFor (choice); };
    // The form can change its height by itself, so the page is laid out again at the last width it
    // was given.
    accountCard.onFormChanged = [this] { layOutForWidth (layoutWidth); };
    creditsCard.onBuyCredits = [this] (int credits) { if (onBuyCredits != nullptr) onBuyCredits (credits); };
    productList.onOpenProduct = [this] (int catalogIndex) { if (onOpenProduct != nullptr) onOpenProduct (catalogIndex); };

    for (auto* section : std::initializer_list<juce::Component*> { &accountCard, &computerSection, &summaryTiles, &productList })
        addAndMakeVisible (section);
    // Shown while someone is signed in.
    addChildComponent (creditsCard);

    // Fills the tiles with zero counts and the signed-out fourth tile, so they have text before
    // the first `setInfo`.
    summaryTiles.setTiles (ProfileRows::summaryTiles ({}, {}, {}, false));
}

ProfilePage::~ProfilePage() = default;

void ProfilePage::setMessage (bool isBusy, const juce::String& text, bool isError)
{
    accountCard.setMessage (isBusy, text, isError);
    layOutForWidth (layoutWidth);
}

void ProfilePage::setCreateMode (bool shouldCreateAccount)
{
    accountCard.setCreateMode (shouldCreateAccount);
    layOutForWidth (layoutWidth);
}

void ProfilePage::setTesterFieldShown (bool shouldShowTesterField)
{
    accountCard.setTesterFieldShown (shouldShowTesterField);
    layOutForWidth (layoutWidth);
}

void ProfilePage::setInfo (const Account& newAccount, std::vector<ProfileRows::InfoRow> newInfoRows,
                           const std::vector<Catalog::Product>& products, const InstalledMap& installed,
                           const std::map<juce::String, ProductStatus>& statuses)
{
    // Icons must be in the map before `setEntries` below looks them up. A null result from
    // `onMakeIcon` is stored too, so that product is not asked for again; with no callback set,
    // nothing is stored and a later call tries again.
    for (const auto& product : products)
        if (icons.find (product.id) == icons.end() && onMakeIcon != nullptr)
            icons[product.id] = onMakeIcon (product);

    accountCard.setAccount (newAccount);
    creditsCard.setVisible (newAccount.isSignedIn());
    computerSection.setRows (std::move (newInfoRows));
    summaryTiles.setTiles (ProfileRows::summaryTiles (products, installed, statuses, newAccount.isSignedIn()));
    productList.setEntries (ProfileRows::productEntries (products, installed, statuses), icons);
    // Comes last because the layout input is read back from the sections, for example the
    // installed and not installed counts from the rows just set.
    layOutForWidth (layoutWidth);
}

void ProfilePage::setCredits (const Credits& newCredits, std::vector<CreditPack> newPacks, bool isTestShop)
{
    creditsCard.setCredits (newCredits, std::move (newPacks), isTestShop);
    layOutForWidth (layoutWidth);
}

void ProfilePage::layOutForWidth (int width)
{
    // Remembered for the setters, which lay out again without knowing the width. A negative width
    // counts as 0.
    layoutWidth = juce::jmax (0, width);

    ProfileLayout::Input input;
    input.width = layoutWidth;
    accountCard.fillLayoutInput (input);
    creditsCard.fillLayoutInput (input);
    computerSection.fillLayoutInput (input);
    productList.fillLayoutInput (input);
    layout = ProfileLayout::compute (input);

    accountCard.setLayout (layout.account);
    creditsCard.setLayout (layout.credits);
    computerSection.setLayout (layout.computer);
    summaryTiles.setLayout (layout.plugins);
    productList.setLayout (layout.products);

    // JUCE calls `resized` from `setSize` only when the size really changes. If sections moved but
    // the total stayed the same, it has to be called by hand or they would keep their old bounds.
    if (getWidth() != layoutWidth || getHeight() != layout.height)
        setSize (layoutWidth, layout.height);
    else
        resized();
}

void ProfilePage::resized()
{
    accountCard.setBounds (layout.account.bounds);
    creditsCard.setBounds (layout.credits.bounds);
    computerSection.setBounds (layout.computer.bounds);
    summaryTiles.setBounds (layout.plugins.bounds);
    productList.setBounds (layout.products.bounds);
}
