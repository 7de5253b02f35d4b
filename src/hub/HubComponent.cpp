#include "hub/HubComponent.h"

#include "local/ProductLabels.h"
#include "views/Fonts.h"
#include "views/Icons.h"
#include "views/Palette.h"

namespace
{
    constexpr int timerIntervalMs = 66;
    constexpr int poolShutdownMs = 30000;
    constexpr int workerShutdownMs = 10000;
}

HubComponent::HubComponent (const juce::String& catalogSourceToUse, const Services& servicesToUse)
    : juce::Thread ("Hub installer"),
      catalogSource (catalogSourceToUse),
      services (servicesToUse),
      networkPool (juce::ThreadPoolOptions{}.withThreadName ("Pool").withNumberOfThreads (1))
{
    createChildren();

    loadCatalog();

    // Signing in, the storefront and purchases arrive with the account capability; until
    // then the start-up account step has nothing to restore.

    if (! isThreadRunning())
        startThread();
    startTimer (timerIntervalMs);
}

HubComponent::~HubComponent()
{
    stopTimer();
    networkPool.removeAllJobs (true, poolShutdownMs);
    signalThreadShouldExit();
    notify();
    stopThread (workerShutdownMs);

    // The cards point into the catalog and the pictures: let them go first.
    cards.clear();
    studioCard.reset();
}

//==============================================================================
ProductStatus HubComponent::statusOf (const Catalog::Product& product) const
{
    return statusFor (product, catalog.developer, storefront ? &*storefront : nullptr,
                      account.isSignedIn(), account.tester);
}

bool HubComponent::isInstallable (const Catalog::Product& product) const
{
    return ::isInstallable (product, statusOf (product));
}

int HubComponent::indexOfProduct (const juce::String& productId) const
{
    for (size_t i = 0; i < catalog.products.size(); ++i)
        if (catalog.products[i].id == productId)
            return (int) i;
    return -1;
}

const Catalog::Product* HubComponent::studioProduct() const
{
    for (auto& product : catalog.products)
        if (product.kind == Catalog::Kind::daw)
            return &product;
    return nullptr;
}

void HubComponent::setStatus (const juce::String& text, bool isError)
{
    statusText = text;
    statusIsError = isError;
    repaintFooter();
}

void HubComponent::notAvailableYet()
{
    setStatus ("This isn't available in this build yet", false);
}

//==============================================================================
void HubComponent::timerCallback()
{
    updateCardsForProgress();

    bool done = false;
    juce::String result;
    bool failed = false;
    {
        const juce::ScopedLock lock (jobLock);
        if (jobDone)
        {
            jobDone = false;
            done = true;
            result = jobResult;
            failed = jobFailed;
        }
    }

    if (done)
    {
        askingPermission = false;
        flashMessage.clear();
        rescanInstalled();
        setStatus (result, failed);
        updateNotice();
    }
    else if (askingPermission.exchange (false))
    {
        setStatus ("Asking the system for permission to make the changes...", false);
    }
}
