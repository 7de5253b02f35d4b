#pragma once

#include "hub/AccountFlow.h"
#include "hub/CatalogFlow.h"
#include "hub/CommandPortLink.h"
#include "hub/HubModel.h"
#include "hub/HubSettings.h"
#include "hub/InstallFlow.h"
#include "hub/Notices.h"
#include "hub/HubUpdateFlow.h"
#include "hub/PurchaseFlow.h"
#include "hub/ShopConnection.h"
#include "hub/StudioLauncher.h"
#include "views/frame/HeaderBar.h"
#include "views/page/Lightbox.h"
#include "views/frame/MainLayout.h"
#include "views/frame/NoticeBar.h"
#include "views/pictures/Pictures.h"
#include "views/grid/ProductGrid.h"
#include "views/page/ProductPage.h"
#include "views/profile/ProfilePage.h"
#include "views/frame/StatusFooter.h"
#include "views/frame/StoreToolbar.h"
#include "views/frame/WindowBackground.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The main window's content and the Hub's composition root: it owns the model, the flows
    and the views, wires the views' callbacks to the flows, shows the model as it changes
    and lays the window out. Its 66 ms heartbeat carries the install worker's progress and
    result onto the screen, asks the shop about an open purchase and refreshes the shop while
    someone is signed in. Message thread only.
*/
class HubComponent final : public juce::Component,
                           private HubModel::Listener,
                           private juce::Timer
{
public:
    /** Builds the window's parts, loads the catalog (blocking for the fetch) and starts the
        heartbeat. */
    /** `firstCatalog`, when given, is the settings' catalog already loading: the first load
        takes it. */
    explicit HubComponent (const HubSettings& settings, std::unique_ptr<Catalog::Prefetch> firstCatalog = nullptr);
    ~HubComponent() override;

    const HubModel& getModel() const noexcept { return model; }

    /** What the command port drives the Hub through. */
    CommandPortHost& getCommandPortHost() noexcept { return portLink; }

    //==============================================================================
    void openProduct (int catalogIndex);
    void openProfile();
    /** Opens picture `pictureIndex` of the open product page full size; false when there is none. */
    bool enlargePicture (int pictureIndex);
    bool isLightboxShown() const { return lightbox.isVisible(); }
    /** The grid's empty-state message while the grid is in view, else empty. */
    juce::String getGridMessage() const;
    /** Where plugins go for the user's choice of whom installs are for. */
    juce::String getPluginFolder() const { return chosenPlaces().vst3Folder.getFullPathName(); }
    juce::Array<juce::Viewport*> getScrollableViewports() { return { &gridViewport, &pageViewport, &profileViewport }; }

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    const HubSettings settings;
    HubModel model;
    Pictures pictures;
    Notices notices { model };
    ShopConnection connection { settings.dataFolder };
    CatalogFlow catalogFlow { model, settings };
    StudioLauncher studioLauncher { model, notices, settings.places.appsFolder, settings.userPlaces.appsFolder, settings.studioArguments };
    InstallFlow installFlow;
    AccountFlow accountFlow { model, connection, notices, catalogFlow, settings.studioTokenFile };
    PurchaseFlow purchaseFlow;
    HubUpdateFlow hubUpdateFlow;

    WindowBackground background;
    MainLayout::Frame frame;
    HeaderBar header;
    StoreToolbar toolbar;
    juce::Viewport gridViewport, pageViewport, profileViewport;
    ProductGrid grid { pictures };
    ProductPage productPage { pictures };
    ProfilePage profilePage;
    StatusFooter footer;
    Lightbox lightbox { pictures };
    NoticeBar noticeBar;
    juce::TooltipWindow tooltipWindow { this };
    CommandPortLink portLink { *this };

    int shownProductIndex = -1;  // the product the page was last filled with
    bool toolbarShowsWork = false;
    std::vector<int> jobProducts;  // the cards last shown as part of the job
    bool hasPainted = false;

    void wireViews();
    void publishProducts();
    void publishProduct (int index);
    void updateToolbar();
    void updatePageControls();
    void layOutGrid();
    /** The places of the user's choice of whom installs are for. */
    const InstallFolders& chosenPlaces() const;
    void chooseInstallFor (InstallScope scope);
    void fillProfile();
    void showLightbox (int pictureIndex);
    void buyProduct (int catalogIndex);
    void signOut();
    void takeFocusIfInFront();
    /** Adds to the status line what the Hub's own files that couldn't be read became. */
    void reportFilesSetAside();

    // HubModel::Listener
    void catalogReplaced() override;
    void productsChanged() override;
    void installScopeChanged() override;
    void jobChanged() override;
    void statusLineChanged() override;
    void noticeChanged() override;
    void navigationChanged() override;
    void studioOpeningChanged() override;
    void accountChanged() override;
    void formMessageChanged() override;

    // juce::Timer
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HubComponent)
};
