#pragma once

#include "catalog/CatalogModel.h"
#include "hub/Navigation.h"
#include "local/BulkSelection.h"
#include "local/InstallScope.h"
#include "local/InstalledProduct.h"
#include "local/KeptVersions.h"
#include "local/ProductStatus.h"
#include "local/StudioEditions.h"
#include "shop/Credits.h"
#include "shop/ShopAddresses.h"
#include "shop/Storefront.h"
#include "views/frame/NoticeBar.h"
#include "views/profile/ProfilePage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** Everything the window shows, in one place: the catalog, what is installed, the shop's
    storefront and the account, and every status derived from them; the AI credits, the open
    purchase, the running job's progress, the status line, the notice, the sign-in form's
    message and where the user is. Flows change it; the window and the notice bar listen. Every
    setter tells the listeners synchronously, and only when something really changed. Message
    thread only.
*/
class HubModel final
{
public:
    /** Told about each kind of change; every method has an empty default. */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** A new catalog: every view of a product is made again. */
        virtual void catalogReplaced() {}
        /** What is installed changed (and with it statuses, counts and buttons). */
        virtual void productsChanged() {}
        /** A job started or ended, or its product or progress moved. */
        virtual void jobChanged() {}
        virtual void statusLineChanged() {}
        virtual void noticeChanged() {}
        virtual void navigationChanged() {}
        virtual void studioOpeningChanged() {}
        virtual void installScopeChanged() {}
        /** Who is signed in, or their AI credits, changed. */
        virtual void accountChanged() {}
        virtual void formMessageChanged() {}
        /** The open purchase, or whether one is being started, changed. */
        virtual void purchaseChanged() {}
        /** The newer Hub offered, or whether it is being put in place or waits for a job. */
        virtual void hubUpdateChanged() {}
    };

    using Account = ProfilePage::Account;

    /** A purchase waiting for its checkout in the browser. */
    struct Purchase
    {
        juce::String order;       // the order id the Hub made
        juce::String product;     // the product id bought
        juce::String name;        // the name every message uses
        juce::String checkout;    // the checkout page's address
        juce::int64 started = 0;  // milliseconds since 1970

        bool operator== (const Purchase& other) const noexcept
        {
            return order == other.order && product == other.product && name == other.name && checkout == other.checkout
                && started == other.started;
        }
    };

    /** The sign-in form's message on the profile page. */
    struct FormMessage
    {
        bool isBusy = false;
        juce::String text;
        bool isError = false;

        bool operator== (const FormMessage& other) const noexcept
        {
            return isBusy == other.isBusy && text == other.text && isError == other.isError;
        }
    };

    /** A product a job works on, and how far along it is (0 to 1). */
    struct ProductProgress
    {
        int index = -1;
        double value = 0.0;

        bool operator== (const ProductProgress& other) const noexcept { return index == other.index && value == other.value; }
    };

    /** The running job as the window shows it. */
    struct Job
    {
        bool isWorking = false;
        std::vector<ProductProgress> products;  // the catalog products being worked on
        juce::String summary;    // the whole job's progress while it downloads, for the notice bar
        bool canCancel = false;  // the job downloads or unpacks and may still be cancelled

        bool operator== (const Job& other) const noexcept
        {
            return isWorking == other.isWorking && products == other.products && summary == other.summary
                && canCancel == other.canCancel;
        }
    };

    /** The footer's status line. */
    struct StatusLine
    {
        juce::String text;
        bool isError = false;

        bool operator== (const StatusLine& other) const noexcept { return text == other.text && isError == other.isError; }
    };

    /** What the notice bar shows; an empty message hides the bar. Buttons can't be compared,
        so two notices are the same when their words, colour, button texts and `origin` are:
        whoever makes notices whose buttons do different things gives them different origins. */
    struct Notice
    {
        juce::String message;
        juce::Colour colour;
        std::vector<NoticeBar::Action> actions;
        int origin = 0;

        bool isVisible() const noexcept { return message.isNotEmpty(); }
        bool operator== (const Notice& other) const noexcept;
    };

    HubModel() = default;

    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

    //==============================================================================
    /** Replaces the catalog, with when it was loaded (milliseconds since 1970) and the shop
        addresses chosen for it. What was installed belongs to the old one and is dropped. */
    void setCatalog (Catalog::Contents newCatalog, juce::int64 loadedAt, const Shop::Addresses& shop);
    /** What the last scan found; each entry's `keptAt` is filled from the kept versions. */
    void setInstalled (InstalledMap newInstalled);
    /** The versions the user went back to and keeps (product id to version), read from the
        data folder, which every change is then saved to. A product counts as kept only while
        that version is the one installed. */
    void keepVersionsIn (const juce::File& dataFolder);
    /** The product went back to `version` and stays there. */
    void keepVersion (const juce::String& productId, const juce::String& version);
    /** These products were updated or removed: none is kept any longer. */
    void releaseVersions (const juce::StringArray& productIds);
    const KeptVersions::Map& getKeptVersions() const noexcept { return kept; }

    /** The shop's last storefront (an empty one when it couldn't be read): prices,
        ownership and whether this is the test shop. */
    void setStorefront (Shop::Storefront newStorefront);
    void setAccount (const Account& newAccount);
    void setCredits (const Shop::Credits& newCredits);

    const Catalog::Contents& getCatalog() const noexcept { return catalog; }
    const Shop::Storefront& getStorefront() const noexcept { return storefront; }
    const Account& getAccount() const noexcept { return account; }
    const Shop::Credits& getCredits() const noexcept { return credits; }
    juce::int64 getCatalogLoadedAt() const noexcept { return catalogLoadedAt; }
    const Shop::Addresses& getShopAddresses() const noexcept { return shopAddresses; }
    const InstalledMap& getInstalled() const noexcept { return installed; }

    int getProductCount() const noexcept { return (int) catalog.products.size(); }
    /** The product at a catalog index, or nullptr outside the catalog. */
    const Catalog::Product* getProduct (int index) const noexcept;
    /** The catalog index of the first product with exactly this id, or -1. */
    int indexOfProduct (const juce::String& productId) const;
    /** The Studio: the catalog's first product of the DAW kind, which the Studio card shows
        and every Studio action means. -1 or nullptr when the catalog has none. */
    int getStudioIndex() const noexcept { return studioIndex; }
    const Catalog::Product* getStudioProduct() const noexcept { return getProduct (studioIndex); }

    InstalledProduct installedOf (const Catalog::Product& product) const;
    ProductStatus statusOf (const Catalog::Product& product) const;
    bool isInstallable (const Catalog::Product& product) const;
    /** What every product is, in catalog order, for the toolbar, the filters and the bulk selections. */
    std::vector<BulkSelection::ProductFacts> getProductFacts() const;

    /** The Studio editions the account owns, their shop prices, the best owned edition's
        name, and what is left to buy of a product with editions. */
    juce::StringArray getOwnedEditions() const;
    EditionPrices getEditionPrices() const;
    juce::String getStudioEditionLabel() const;
    /** The best owned Studio edition's id ("studio-lite" when none is owned). */
    juce::String getStudioEdition() const;
    std::vector<EditionOffer> offersFor (const Catalog::Product& product) const;

    //==============================================================================
    void setJob (const Job& newJob);
    const Job& getJob() const noexcept { return job; }
    /** The job's progress on this product, or negative when the job isn't working on it. */
    double progressOf (int productIndex) const noexcept;

    /** For whom installs are made: everyone on this computer, or just this user. */
    void setInstallScope (InstallScope newScope);
    InstallScope getInstallScope() const noexcept { return installScope; }

    /** The Studio was just started and is still coming up. */
    void setStudioOpening (bool isStarting);
    bool isStudioOpening() const noexcept { return studioOpening; }

    void setStatus (const juce::String& text, bool isError);
    const StatusLine& getStatusLine() const noexcept { return statusLine; }

    void setNotice (Notice newNotice);
    const Notice& getNotice() const noexcept { return notice; }

    /** The purchase waiting in the browser, if any. */
    void setPurchase (std::optional<Purchase> newPurchase);
    const std::optional<Purchase>& getPurchase() const noexcept { return purchase; }
    /** The name of the product whose order is being made; empty when none is. */
    void setPurchaseStarting (const juce::String& productName);
    bool isPurchaseStarting() const noexcept { return startingPurchaseName.isNotEmpty(); }
    const juce::String& getStartingPurchaseName() const noexcept { return startingPurchaseName; }

    void setFormMessage (const FormMessage& message);
    const FormMessage& getFormMessage() const noexcept { return formMessage; }

    /** The newer Hub the catalog offers (empty when none), whether it is being put in place
        and whether a job runs; the notice bar offers it while neither is the case. */
    struct HubUpdate
    {
        juce::String version;
        bool isUpdating = false;
        bool waitsForJob = false;

        bool isOffered() const noexcept { return version.isNotEmpty() && ! isUpdating && ! waitsForJob; }
        bool operator== (const HubUpdate& other) const noexcept
        {
            return version == other.version && isUpdating == other.isUpdating && waitsForJob == other.waitsForJob;
        }
    };
    void setHubUpdate (const HubUpdate& newUpdate);
    const HubUpdate& getHubUpdate() const noexcept { return hubUpdate; }

    //==============================================================================
    const Navigation& getNavigation() const noexcept { return navigation; }
    void setTab (int tab);
    void setSearchText (const juce::String& text);
    /** Opens a product's page; `profileScrollNow` is remembered when it leaves the profile. */
    void openProduct (int index, int profileScrollNow);
    void closeProduct();
    void leaveProductPage();
    void openProfile();
    void closeProfile();
    void stepProduct (int delta);

    /** The catalog indices the tab and the search let through, in catalog order. */
    std::vector<int> getFilteredIndices() const;

private:
    Catalog::Contents catalog;
    juce::int64 catalogLoadedAt = 0;
    Shop::Addresses shopAddresses;
    int studioIndex = -1;
    InstalledMap installed;
    KeptVersions::Map kept;
    juce::File keptFolder;
    bool replaceKept (KeptVersions::Map newKept);
    void saveKept() const;
    void markKept();
    Shop::Storefront storefront;
    Account account;
    Shop::Credits credits;
    std::optional<Purchase> purchase;
    juce::String startingPurchaseName;
    FormMessage formMessage;
    HubUpdate hubUpdate;
    Job job;
    bool studioOpening = false;
    InstallScope installScope = InstallScope::everyone;
    StatusLine statusLine;
    Notice notice;
    Navigation navigation;
    juce::ListenerList<Listener> listeners;

    void navigated (bool changed);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HubModel)
};
