#pragma once

#include "catalog/CatalogModel.h"
#include "commandport/CommandPortHost.h"
#include "local/InstalledProduct.h"
#include "local/ProductStatus.h"
#include "local/StudioEditions.h"
#include "shop/ShopClient.h"
#include "shop/Storefront.h"
#include "views/GridRules.h"
#include "views/Lightbox.h"
#include "views/NoticeBar.h"
#include "views/Pictures.h"
#include "views/ProductCard.h"
#include "views/ProductPage.h"
#include "views/ProfileButton.h"
#include "views/ProfilePage.h"
#include "views/StudioCard.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <map>
#include <optional>

/** The windowed Hub in one object: the main window's content (header, toolbar, grid,
    pages, footer), the install worker thread "Hub installer", and the 66 ms timer that
    carries background results to the screen. It owns every piece of state the window
    shows; each user action arrives here and runs one of its flows, one source file per
    flow under src/hub/. Message thread only, except where a member says otherwise.
*/
class HubComponent final : public juce::Component,
                           public juce::Thread,
                           private juce::Timer,
                           public CommandPortHost
{
public:
    /** The shop and AI address overrides from the command line; empty when absent. */
    struct Services
    {
        juce::String shop;
        juce::String ai;
    };

    using Account = ProfilePage::Account;

    /** One install (or update) or remove request: catalog indices, in the order given. */
    struct Job
    {
        bool install = true;
        std::vector<int> products;
        juce::String studioEdition;  // the owned Studio edition's label, taken when the job starts
    };

    HubComponent (const juce::String& catalogSourceToUse, const Services& servicesToUse);
    ~HubComponent() override;

    /** Checkout pages open in the browser; the command port clears this in test mode. */
    bool opensBrowser = true;

    void loadCatalog();
    void rescanInstalled();
    ProductStatus statusOf (const Catalog::Product& product) const;
    bool isInstallable (const Catalog::Product& product) const;
    int indexOfProduct (const juce::String& productId) const;

    void setStatus (const juce::String& text, bool isError);
    void flash (const juce::String& message, juce::Colour colour, std::vector<NoticeBar::Action> actions, int milliseconds);
    void updateNotice();

    void openProduct (int catalogIndex);
    void closeProduct();
    void openProfile() override;
    void closeProfile();
    void stepProduct (int delta);

    const Catalog::Contents& getCatalog() const noexcept { return catalog; }
    const InstalledMap& getInstalled() const noexcept { return installed; }

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;

    // CommandPortHost
    juce::Component& getHubComponent() override { return *this; }
    HubState getHubState() override;
    juce::String getContextName (const juce::Component& component) override;
    juce::Array<juce::Viewport*> getScrollableViewports() override;
    bool handleKey (const juce::KeyPress& key) override { return keyPressed (key); }
    void openProduct (const juce::String& productId) override;
    bool enlargePicture (int pictureIndex) override;

private:
    /** A plain component that shows the grid's empty-state message. */
    class GridArea final : public juce::Component
    {
    public:
        void setMessage (const juce::String& newMessage);
        const juce::String& getMessage() const noexcept { return message; }
        void paint (juce::Graphics&) override;

    private:
        juce::String message;
    };

    // Catalog and products
    juce::String catalogSource;
    Services services;
    Catalog::Contents catalog;
    juce::int64 catalogLoadedAt = 0;
    InstalledMap installed;
    Account account;
    Pictures pictures;
    std::vector<std::unique_ptr<ProductCard>> cards;

    // Shop and account
    std::unique_ptr<Shop::Client> shopClient;
    juce::CriticalSection shopLock;
    juce::String accessToken;  // the signed-in account's; empty while no one is signed in (under shopLock)
    std::optional<Shop::Storefront> storefront;
    juce::StringArray ownedEditions;
    EditionPrices editionPrices;

    // The notice bar's flash
    juce::String flashMessage;
    juce::Colour flashColour;
    std::vector<NoticeBar::Action> flashActions;
    int flashGeneration = 0;

    juce::ThreadPool networkPool;

    // Job state: the worker's hand-over
    juce::CriticalSection jobLock;
    std::optional<Job> pendingJob;
    std::atomic<int> workingIndex { -1 };
    std::atomic<float> progress { -1.0f };
    std::atomic<bool> working { false };
    std::atomic<bool> askingPermission { false };
    juce::String jobResult;
    bool jobFailed = false;
    bool jobDone = false;

    juce::String statusText;
    bool statusIsError = false;

    // Navigation
    int currentTab = GridRules::all;
    int openProductIndex = -1;
    bool profileShown = false;
    bool pageFromProfile = false;
    int profileScroll = 0;

    // Layout
    juce::Rectangle<int> headerArea, toolbarArea, footerArea, noticeArea;
    bool narrowToolbar = false;
    std::vector<int> filteredIndices;  // catalog indices the tab and search let through, from the last layoutGrid
    juce::Image background;  // the window's gradients, drawn once per size

    // Children
    GridArea gridArea;
    juce::Viewport gridViewport, pageViewport, profileViewport;
    std::unique_ptr<StudioCard> studioCard;
    ProductPage productPage { pictures };
    ProfilePage profilePage;
    juce::TextEditor searchBox;
    std::vector<std::unique_ptr<juce::TextButton>> tabButtons;
    juce::TextButton installAllButton { "INSTALL ALL" }, installAllFreeButton { "INSTALL ALL FREE" },
        updateAllButton { "UPDATE ALL" }, refreshButton { "REFRESH" }, backButton, previousButton, nextButton;
    ProfileButton profileButton;
    juce::TooltipWindow tooltipWindow { this };
    std::unique_ptr<juce::Drawable> headerMark;
    Lightbox lightbox { pictures };
    NoticeBar noticeBar;

    // Construction and wiring
    void createChildren();
    void wireCard (ProductCard& card, int catalogIndex);
    void createStudioCard (const Catalog::Product* studio);

    // Layout and drawing of the main window
    void updateToolbar();
    void layoutGrid();
    std::vector<GridRules::ProductFacts> productFacts() const;
    int tabStripWidth() const;
    void paintBackground (juce::Graphics&, float width, float height);
    void paintHeader (juce::Graphics&);
    void paintFooter (juce::Graphics&);
    void repaintFooter();

    // Views' state
    void publishState();
    void updateCardsForProgress();
    void refreshProfile();
    void showLightbox (int pictureIndex);
    void takeFocusIfInFront();
    const Catalog::Product* studioProduct() const;
    std::vector<EditionOffer> offersFor (const Catalog::Product& product) const;

    // Installing, updating and removing
    void installProduct (int catalogIndex);
    void confirmRemove (int catalogIndex);
    void confirmInstall (const Job& job, const juce::String& label);
    void confirmThenStart (Job job);
    void startJob (const Job& job);
    void installAll();
    void installAllFree();
    void updateAll();
    void runJob (const Job& job);
    void checkRunningHostsThenStart (const Job& job);

    // The Studio
    void openStudio();
    int studioOpeningGeneration = 0;

    // Flows that later capabilities bring
    void notAvailableYet();
    void explainSoon (int catalogIndex);

    // juce::Thread
    void run() override;
    // juce::Timer
    void timerCallback() override;

    JUCE_DECLARE_WEAK_REFERENCEABLE (HubComponent)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HubComponent)
};
