/*
 * Joins the model, the flows and the views of the main window. A view's callback calls a flow or
 * the model and does not update other views itself; the model then calls the listener methods
 * here, such as productsChanged() and navigationChanged(), and these push the new values into the
 * views. A timer polls the flows for work done elsewhere. The constructor wires the views before
 * the first catalog load, and the destructor stops the flows before it leaves the model.
 */
#include "hub/HubComponent.h"

#include "hub/HubUpdateSteps.h"
#include "hub/EngineWiring.h"
#include "install/RunningHosts.h"
#include "local/ProductLabels.h"
#include "platform/OwnFiles.h"
#include "platform/StartupTrace.h"
#include "platform/SystemInfo.h"
#include "views/frame/Dialogs.h"
#include "views/look/Icons.h"
#include "views/look/Palette.h"
#include "views/profile/ProfileRows.h"
#include "views/look/ScriptContext.h"

namespace
{
// About 15 polls a second.
constexpr int heartbeatMs = 66;
// The destructor hands these three to stop calls made one after another: 10000 + 30000 + 10000 ms
// come to 50 seconds altogether.
constexpr int workerShutdownMs = 10000;
constexpr int shopShutdownMs = 30000;
constexpr int updateShutdownMs = 10000;
}

// The flows take references to other members and read `settings` while being built. C++ builds
// members in the order the class declares them, not the order written here, so whatever a flow
// uses while it is built must be declared before it.
HubComponent::HubComponent (const HubSettings& settingsToUse, std::unique_ptr<Catalog::Prefetch> firstCatalog)
    : settings (settingsToUse),
      installFlow (model, catalogFlow, notices, EngineWiring::placesFrom (settings), EngineWiring::steps (settings, connection),
                   { [this] (auto& title, auto& message, auto& buttons, auto onConfirmed) {
                        // The install flow asks its questions through these two functions, so it
                        // needs no component of its own; the dialogs get this one.
                        Dialogs::askToConfirm (title, message, buttons, *this, std::move (onConfirmed));
                    },
                     [this] (auto& title, auto& message, auto& buttons, auto onConfirmed) {
                         Dialogs::warnBeforeGoingOn (title, message, buttons, *this, std::move (onConfirmed));
                     } },
                   // Test folders hold nothing that music software on this computer could have loaded.
                   settings.isTestMode ? std::function<juce::String()> ([] { return juce::String(); })
                                       : std::function<juce::String()> (RunningHosts::findRunningHost)),
      purchaseFlow (model, connection, notices, accountFlow, catalogFlow,
                    { settings.dataFolder, settings.studioTokenFile, settings.opensBrowser,
                      [] (const juce::String& address) { juce::URL (address).launchInDefaultBrowser(); } }),
      hubUpdateFlow (model, settings.version, HubUpdateSteps::make (settings, connection))
{
    for (auto* viewport : { &gridViewport, &pageViewport, &profileViewport })
    {
        // Only the vertical scroll bar may appear, and neither direction scrolls without its bar.
        viewport->setScrollBarsShown (true, false, false, false);
        viewport->setScrollBarThickness (MainLayout::scrollBarThickness);
        addChildComponent (*viewport);
    }
    pageViewport.setSingleStepSizes (0, 48);
    profileViewport.setSingleStepSizes (0, 48);
    // `false` means the viewport does not own what it shows; these views are members.
    gridViewport.setViewedComponent (&grid, false);
    pageViewport.setViewedComponent (&productPage, false);
    profileViewport.setViewedComponent (&profilePage, false);
    gridViewport.setVisible (true);

    addAndMakeVisible (toolbar);
    addAndMakeVisible (header);
    addAndMakeVisible (footer);
    // The lightbox and then the notice bar lie above everything else.
    addChildComponent (lightbox);
    addChildComponent (noticeBar);

    ScriptContext::set (productPage, "page");
    ScriptContext::set (profilePage, "profile");
    ScriptContext::set (noticeBar, "notice");

    // Wired before the first load and the restored sign-in, so that whatever they set off finds
    // its callbacks in place.
    wireViews();
    setWantsKeyboardFocus (true);
    // Set before this object listens to the model, so installScopeChanged() does not run yet. The
    // scope must be known by the time catalogReplaced() shows the plugin folder.
    model.setInstallScope (loadChosenScope (settings.dataFolder));
    model.keepVersionsIn (settings.dataFolder);
    model.addListener (this);

    StartupTrace::mark ("window's parts made");
    // The catalog comes before the account: it brings the shop addresses that catalogReplaced()
    // gives to the connection, and the products that a resumed purchase may refer to.
    catalogFlow.loadNextFrom (std::move (firstCatalog));
    catalogFlow.load();
    if (accountFlow.restore())
        purchaseFlow.resume();
    // Started last, so the first poll finds everything set up.
    startTimer (heartbeatMs);
}

HubComponent::~HubComponent()
{
    // The timer goes first, so that no poll reaches a flow that is stopping. The model, views and
    // flows are all still whole during the stops, and the listener is removed only after them.
    stopTimer();
    hubUpdateFlow.stop (updateShutdownMs);
    connection.stop (shopShutdownMs);
    installFlow.stop (workerShutdownMs);
    model.removeListener (this);
}

void HubComponent::wireViews()
{
    header.onInstallAll = [this] { installFlow.installAll(); };
    // load() does nothing while a job runs, but the shop is asked in either case.
    header.onRefresh = [this] {
        catalogFlow.load();
        accountFlow.refreshShop();
    };
    header.onProfile = [this] { model.getNavigation().isProfileShown() ? model.closeProfile() : openProfile(); };

    toolbar.onTabChosen = [this] (int tab) { model.setTab (tab); };
    toolbar.onSearchTextChanged = [this] (const juce::String& text) { model.setSearchText (text); };
    toolbar.onInstallAllFree = [this] { installFlow.installAllFree(); };
    toolbar.onUpdateAll = [this] { installFlow.updateAll(); };
    toolbar.onBack = [this] { model.getNavigation().isProfileShown() ? model.closeProfile() : model.closeProduct(); };
    toolbar.onPrevious = [this] { model.stepProduct (-1); };
    toolbar.onNext = [this] { model.stepProduct (+1); };

    grid.onInstall = [this] (int index) { installFlow.install (index); };
    grid.onRemove = [this] (int index) { installFlow.remove (index); };
    grid.onOpen = [this] (int index) { openProduct (index); };
    grid.onBuy = [this] (int index) { buyProduct (index); };
    grid.onExplain = [this] (int index) { accountFlow.explainSoon (index); };
    grid.onOpenStudio = [this] { studioLauncher.openStudio(); };
    grid.onBuyEdition = [this] (const juce::String& editionId) { purchaseFlow.buy (editionId); };

    // The product page does not say which product it shows, so the index is read at the press. The
    // callbacks then stay right as the user steps from product to product.
    const auto openIndex = [this] { return model.getNavigation().getOpenProduct(); };
    productPage.onInstall = [this, openIndex] { installFlow.install (openIndex()); };
    productPage.onRemove = [this, openIndex] { installFlow.remove (openIndex()); };
    productPage.onInstallVersion = [this, openIndex] (const juce::String& version) { installFlow.goBack (openIndex(), version); };
    productPage.onBuy = [this, openIndex] { buyProduct (openIndex()); };
    productPage.onBuyEdition = [this] (const juce::String& editionId) { purchaseFlow.buy (editionId); };
    productPage.onOpenApp = [this] { studioLauncher.openStudio(); };
    productPage.onExplain = [this, openIndex] { accountFlow.explainSoon (openIndex()); };
    productPage.onEnlarge = [this] (int pictureIndex) { showLightbox (pictureIndex); };

    profilePage.onOpenProduct = [this] (int index) { openProduct (index); };
    profilePage.onSignIn = [this] (const juce::String& email, const juce::String& password) { accountFlow.signIn (email, password); };
    profilePage.onSignUp = [this] (const juce::String& name, const juce::String& email, const juce::String& password,
                                   const juce::String& testerCode) { accountFlow.signUp (name, email, password, testerCode); };
    profilePage.onSignOut = [this] { signOut(); };
    // A credit pack is bought under a product id made from its size: 500 credits become
    // "credits-500".
    profilePage.onBuyCredits = [this] (int credits) { purchaseFlow.buy ("credits-" + juce::String (credits)); };
    profilePage.onMakeIcon = [] (const Catalog::Product& product) { return iconFor (product.mark); };
    // Choice 1 means just this user; any other value means everyone.
    profilePage.onChooseInstallFor = [this] (int choice) { chooseInstallFor (choice == 1 ? InstallScope::justMe : InstallScope::everyone); };

    // The flows hand over to each other here: a purchase that waited for a sign-in goes to the
    // purchase flow, and the purchase flow can start an install.
    accountFlow.onContinueBuy = [this] (const juce::String& productId) { purchaseFlow.buy (productId); };
    purchaseFlow.onInstall = [this] (int index) { installFlow.install (index); };
    notices.onOpenCheckout = [this] { purchaseFlow.openCheckout(); };
    notices.onCancelPurchase = [this] { purchaseFlow.cancel(); };
    notices.onUpdateHub = [this] { hubUpdateFlow.updateHub(); };
    notices.onCancelJob = [this] { installFlow.cancel(); };
    installFlow.onChooseScope = [this] (InstallScope scope) { chooseInstallFor (scope); };
    // The new Hub is already starting.
    hubUpdateFlow.onQuit = [] { juce::JUCEApplicationBase::quit(); };

    // The callback does not say whose picture arrived, so every view that may show it repaints;
    // the lightbox is skipped while hidden.
    pictures.onPictureReady = [this] {
        grid.repaint();
        productPage.repaint();
        if (lightbox.isVisible())
            lightbox.repaint();
    };
}

//==============================================================================
void HubComponent::openProduct (int catalogIndex)
{
    // The profile's scroll position goes along so that navigationChanged() can put it back when
    // the user returns there.
    model.openProduct (catalogIndex, profileViewport.getViewPositionY());
}

void HubComponent::openProfile()
{
    model.openProfile();
}

// Returns true only when the lightbox really shows. Without an open product, or with an index out
// of range, it returns false: a product with three pictures takes 0 to 2.
bool HubComponent::enlargePicture (int pictureIndex)
{
    const auto* product = model.getProduct (model.getNavigation().getOpenProduct());
    if (product == nullptr || ! juce::isPositiveAndBelow (pictureIndex, (int) product->pictures.size()))
        return false;
    showLightbox (pictureIndex);
    return lightbox.isVisible();
}

juce::String HubComponent::getGridMessage() const
{
    return gridViewport.isVisible() ? grid.getMessage() : juce::String();
}

//==============================================================================
void HubComponent::paint (juce::Graphics& g)
{
    // Marks only the first paint; later ones skip this.
    if (! hasPainted)
    {
        hasPainted = true;
        StartupTrace::mark ("first paint");
    }
    background.draw (g, getWidth(), getHeight(), { frame.header.getBottom() });
    if (! frame.footer.isEmpty())
    {
        g.setColour (Palette::line);
        g.fillRect (0, frame.footer.getY(), getWidth(), 1);
    }
}

void HubComponent::resized()
{
    const auto page = model.getNavigation().getPage();
    const bool pageShown = page != Navigation::Page::grid;
    // The stored frame is also read by paint() and updatePageControls(), so it is worked out
    // before anything is placed.
    frame = MainLayout::layoutFrame (getWidth(), getHeight(), toolbar.getTabStripWidth(), pageShown, noticeBar.isVisible());

    header.setBounds (frame.header);
    toolbar.setBounds (frame.toolbar);
    footer.setBounds (frame.footer);
    noticeBar.setBounds (frame.notice);
    lightbox.setBounds (getLocalBounds());

    // Must follow the new frame, because the grid's controls depend on whether the toolbar is
    // narrow.
    updatePageControls();

    gridViewport.setBounds (frame.gridViewport);
    pageViewport.setBounds (frame.pageViewport);
    profileViewport.setBounds (frame.pageViewport);
    layOutGrid();

    // Room is kept for the scroll bar, and the width never falls below zero, even before the
    // window has a size. Only the page in view is laid out; navigationChanged() calls resized()
    // again when another one opens.
    const auto pageWidth = juce::jmax (0, frame.pageViewport.getWidth() - MainLayout::scrollBarThickness);
    if (page == Navigation::Page::product)
        productPage.layout (pageWidth);
    if (page == Navigation::Page::profile)
        profilePage.layOutForWidth (pageWidth);
}

bool HubComponent::keyPressed (const juce::KeyPress& key)
{
    // Combinations with Shift, Ctrl and the like are left for others to handle.
    if (key.getModifiers().isAnyModifierKeyDown())
        return false;

    const auto code = key.getKeyCode();
    const bool escape = code == juce::KeyPress::escapeKey;
    const bool back = code == juce::KeyPress::backspaceKey;
    const int step = code == juce::KeyPress::leftKey  ? -1
                   : code == juce::KeyPress::rightKey ? +1
                                                      : 0;

    // An open lightbox takes the keys before the page under it, so Escape closes the picture and
    // not the product. Returning here also keeps Backspace from closing the hidden page.
    if (lightbox.isVisible())
    {
        if (escape)
            lightbox.hide();
        else if (step != 0)
            lightbox.step (step);
        return escape || step != 0;
    }

    switch (model.getNavigation().getPage())
    {
        case Navigation::Page::product:
            if (escape || back)
                model.closeProduct();
            else if (step != 0)
                model.stepProduct (step);
            return escape || back || step != 0;

        case Navigation::Page::profile:
            if (escape || back)
                model.closeProfile();
            return escape || back;

        case Navigation::Page::grid:
            break;
    }
    return false;
}

//==============================================================================
void HubComponent::publishProducts()
{
    header.setTestShop (model.getStorefront().simulated);
    for (int i = 0; i < model.getProductCount(); ++i)
        publishProduct (i);

    // These come after the products' own states, because the toolbar, the page position and the
    // grid's contents are worked out from the same product facts.
    updateToolbar();
    updatePageControls();
    layOutGrid();
    if (model.getNavigation().isProfileShown())
        fillProfile();
}

// Sends one product's state to each view that shows it: its card, the Studio's card if it is the
// Studio, and the product page if that is open on it. An index with no product is ignored.
void HubComponent::publishProduct (int index)
{
    const auto* product = model.getProduct (index);
    if (product == nullptr)
        return;

    const auto installed = model.installedOf (*product);
    const auto progress = model.progressOf (index);
    // A negative progress means that no job is working on the product; 0.0 already counts as busy.
    const bool busy = progress >= 0.0;
    const auto status = model.statusOf (*product);

    grid.setProductState (index, installed, busy, progress, status);
    if (index == model.getStudioIndex())
        grid.setStudioState (installed, busy, progress, status, model.getOwnedEditions(), model.getEditionPrices(),
                             model.getStudioEditionLabel());
    if (index == shownProductIndex)
    {
        productPage.setState (installed, busy, progress, status);
        productPage.setOffers (model.offersFor (*product));
    }
}

void HubComponent::updateToolbar()
{
    const auto state = GridRules::toolbarFor (model.getProductFacts(), model.getCatalog().developer, model.getJob().isWorking,
                                              model.getInstallScope());
    toolbar.setToolbar (state, model.getNavigation().getTab());
    header.setInstallAll (state.installAll);
    header.setRefreshEnabled (state.refreshEnabled);
    // Remembered so that jobChanged() can tell whether the toolbar is out of date.
    toolbarShowsWork = model.getJob().isWorking;
}

void HubComponent::updatePageControls()
{
    const auto& navigation = model.getNavigation();
    const auto page = navigation.getPage();
    if (page == Navigation::Page::grid)
    {
        toolbar.showGridControls (frame.narrowToolbar);
        return;
    }

    // The position counts the products the tab shows, so it follows every change to them.
    const auto isProductPage = page == Navigation::Page::product;
    toolbar.showPageControls (isProductPage, isProductPage && navigation.isPageFromProfile(),
                              isProductPage ? GridRules::positionText (model.getFilteredIndices(), model.getProductCount(),
                                                                       navigation.getOpenProduct())
                                            : juce::String());
}

// Works out which products the tab and search text let through and hands them to the grid along
// with the viewport's size, so it has to run after a change to any of these.
void HubComponent::layOutGrid()
{
    const auto& navigation = model.getNavigation();
    const auto contents = GridRules::gridContents (model.getCatalog().products, model.getProductFacts(), model.getStudioIndex(),
                                                   navigation.getTab(), navigation.getSearchText());
    grid.showContents (contents, gridViewport.getWidth(), gridViewport.getHeight());
}

// Fills the whole profile page anew from the model. Callers mostly run it only while the page
// shows, since navigationChanged() fills it on opening anyway.
void HubComponent::fillProfile()
{
    const auto& catalog = model.getCatalog();
    std::map<juce::String, ProductStatus> statuses;
    for (auto& product : catalog.products)
        statuses[product.id] = model.statusOf (product);

    ProfileRows::ComputerFacts facts;
    facts.computerName = SystemInfo::computerName();
    facts.systemName = SystemInfo::systemName();
    facts.installsJustForMe = model.getInstallScope() == InstallScope::justMe;
    // These folders follow the chosen install scope, which is why installScopeChanged() fills the
    // profile again.
    facts.pluginFolder = chosenPlaces().vst3Folder.getFullPathName();
    facts.studioFolder = chosenPlaces().appsFolder.getFullPathName();
    facts.studioEdition = model.getStudioEditionLabel();
    facts.developerCatalog = catalog.developer;
    facts.catalogVerified = catalog.verified;
    facts.catalogSource = catalog.source;
    facts.shopUrl = model.getShopAddresses().shop;
    facts.shopSimulated = model.getStorefront().simulated;
    facts.lastChecked = juce::Time (model.getCatalogLoadedAt());
    facts.hubVersion = settings.version;

    // The tester code is asked for only in a simulated shop.
    profilePage.setTesterFieldShown (facts.shopSimulated);
    profilePage.setInfo (model.getAccount(), ProfileRows::computerRows (facts), catalog.products, model.getInstalled(), statuses);
    profilePage.setCredits (model.getCredits(), ProfileRows::creditPacks (model.getStorefront()), facts.shopSimulated);
    // Laid out again because the new contents can change the page's height.
    profilePage.layOutForWidth (juce::jmax (0, profileViewport.getWidth() - MainLayout::scrollBarThickness));
}

void HubComponent::showLightbox (int pictureIndex)
{
    const auto index = model.getNavigation().getOpenProduct();
    if (model.getProduct (index) == nullptr)
        return;

    // The lightbox gets its size before it is shown, so it covers the whole window from the start.
    lightbox.setBounds (getLocalBounds());
    lightbox.show (*model.getProduct (index), model.getCatalog().source, pictureIndex);
    if (lightbox.isVisible())
    {
        // The order matters: the notice bar is raised last so that it stays above the lightbox.
        // `false` keeps both calls from moving the keyboard focus.
        lightbox.toFront (false);
        noticeBar.toFront (false);
        takeFocusIfInFront();
    }
}

void HubComponent::buyProduct (int catalogIndex)
{
    if (const auto* product = model.getProduct (catalogIndex))
        purchaseFlow.buy (product->id);
}

void HubComponent::signOut()
{
    // The purchase is dropped while the account it belongs to is still signed in.
    purchaseFlow.cancel();
    accountFlow.signOut();
    profileViewport.setViewPosition (0, 0);
}

// Takes the keyboard only when this window already has the focus, so a change made in the
// background does not pull it from another program.
void HubComponent::takeFocusIfInFront()
{
    if (isShowing() && getPeer() != nullptr && getPeer()->isFocused())
        grabKeyboardFocus();
}

//==============================================================================
void HubComponent::catalogReplaced()
{
    const auto& catalog = model.getCatalog();
    // The cards start blank; the scan that follows a new catalog fills them.
    grid.setProducts (catalog.products, model.getStudioIndex(), catalog.source);
    // Later shop calls must go to the addresses this catalog chose.
    connection.useAddresses (model.getShopAddresses());
    footer.setPlaces (chosenPlaces().vst3Folder.getFullPathName(), catalog.developer);
}

const InstallFolders& HubComponent::chosenPlaces() const
{
    return model.getInstallScope() == InstallScope::justMe ? settings.userPlaces : settings.places;
}

// Sets the scope in the model, whose callback updates the views, and then saves it.
void HubComponent::chooseInstallFor (InstallScope scope)
{
    model.setInstallScope (scope);
    // Kept for the next start; a choice that can't be written still holds for this run.
    (void) saveChosenScope (settings.dataFolder, scope);
}

void HubComponent::installScopeChanged()
{
    footer.setPlaces (chosenPlaces().vst3Folder.getFullPathName(), model.getCatalog().developer);
    updateToolbar();  // INSTALL ALL's tooltip says whether the system asks for permission
    fillProfile();
}

void HubComponent::productsChanged()
{
    publishProducts();
}

void HubComponent::jobChanged()
{
    const auto& job = model.getJob();

    // The cards the job left and the ones it works on now.
    std::vector<int> working;
    // Collects the indices of the products in the job as it is now, to compare with those
    // published last time.
    for (const auto& product : job.products)
        working.push_back (product.index);
    // Products that left the job need one more update, or their cards would go on showing
    // progress. If the last job state held 2 and 5 and this one holds 5 and 7, product 2 is
    // published here and 5 and 7 below.
    for (auto index : jobProducts)
        if (std::find (working.begin(), working.end(), index) == working.end())
            publishProduct (index);
    for (auto index : working)
        publishProduct (index);
    jobProducts = std::move (working);

    // The toolbar is worked out again only when work starts or ends, not on each step of progress.
    if (toolbarShowsWork != job.isWorking)
        updateToolbar();
}

void HubComponent::statusLineChanged()
{
    const auto& status = model.getStatusLine();
    const auto& notice = model.getNotice();
    // The footer gets the notice's text along with the status, and an empty string when no notice
    // shows.
    footer.setStatus (status.text, status.isError, notice.isVisible() ? notice.message : juce::String());
}

void HubComponent::noticeChanged()
{
    const auto& notice = model.getNotice();
    if (notice.isVisible())
        noticeBar.show (notice.message, notice.colour, notice.actions);
    else
        noticeBar.hide();

    // The notice bar takes part in the layout, so this has to follow showing or hiding it.
    resized();
    // The footer was last told about the previous notice.
    statusLineChanged();
}

void HubComponent::navigationChanged()
{
    const auto& navigation = model.getNavigation();
    const auto page = navigation.getPage();
    const auto openIndex = navigation.getOpenProduct();

    // The page is rebuilt and scrolled to the top only when another product opens, so a change of
    // tab or search text leaves it alone. The lightbox is hidden because its pictures belong to
    // the product before.
    if (openIndex != shownProductIndex)
    {
        lightbox.hide();
        // From here on publishProduct() sends this product's changes to the page.
        shownProductIndex = openIndex;
        if (const auto* product = model.getProduct (openIndex))
        {
            const auto progress = model.progressOf (openIndex);
            productPage.show (*product, model.getCatalog().source, model.installedOf (*product), progress >= 0.0, progress,
                              model.statusOf (*product), model.offersFor (*product));
            pageViewport.setViewPosition (0, 0);
        }
        else
        {
            // No product is open any more, so the page lets go of the one it showed.
            productPage.clear();
        }
    }

    gridViewport.setVisible (page == Navigation::Page::grid);
    pageViewport.setVisible (page == Navigation::Page::product);
    profileViewport.setVisible (page == Navigation::Page::profile);
    header.setProfileShown (page == Navigation::Page::profile);
    if (page == Navigation::Page::profile)
        fillProfile();

    updateToolbar();
    // Runs after the views are shown or hidden, and lays out the page that is now open.
    resized();
    // Put back only after the profile is filled and laid out, because a viewport limits its
    // position to the height of what it holds.
    if (page == Navigation::Page::profile)
        profileViewport.setViewPosition (0, navigation.getProfileScroll());
    repaint();

    // On a page the arrows, Escape and Backspace have to reach keyPressed(). On the grid the focus
    // stays where it is, for instance in the search field.
    if (page != Navigation::Page::grid)
        takeFocusIfInFront();
}

void HubComponent::studioOpeningChanged()
{
    grid.setStudioOpening (model.isStudioOpening());
}

void HubComponent::accountChanged()
{
    const auto& account = model.getAccount();
    header.setAccount (account.name, account.email);
    // A hidden profile is skipped, as it is filled when it opens.
    if (model.getNavigation().isProfileShown())
        fillProfile();
}

void HubComponent::formMessageChanged()
{
    const auto& message = model.getFormMessage();
    profilePage.setMessage (message.isBusy, message.text, message.isError);
}

void HubComponent::timerCallback()
{
    // Installs and purchases are polled first, so the account flow hears whether either is busy
    // after this beat's changes and holds back its regular refresh if so.
    installFlow.poll();
    purchaseFlow.poll();
    accountFlow.poll (purchaseFlow.isBusy() || installFlow.isWorking());
    reportFilesSetAside();
}

void HubComponent::reportFilesSetAside()
{
    // A job's apply step reports what it set aside before its result arrives: wait for the
    // result, then say both.
    if (installFlow.isWorking())
        return;

    auto lines = OwnFiles::takeReports();
    if (lines.isEmpty())
        return;

    // The reports are added to the current status instead of replacing it, and its error flag is
    // kept: "Done" with reports "A" and "B" becomes "Done. A. B".
    const auto status = model.getStatusLine();
    if (status.text.isNotEmpty())
        lines.insert (0, status.text);
    model.setStatus (lines.joinIntoString (". "), status.isError);
}
