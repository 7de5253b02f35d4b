// The notice bar's flash and the explanation of products that can't be had yet.

#include "hub/HubComponent.h"

#include "local/ProductStatus.h"
#include "views/Palette.h"

void HubComponent::flash (const juce::String& message, juce::Colour colour, std::vector<NoticeBar::Action> actions, int milliseconds)
{
    flashMessage = message;
    flashColour = colour;
    flashActions = std::move (actions);
    const int generation = ++flashGeneration;
    setStatus (message, false);
    updateNotice();

    juce::Timer::callAfterDelay (milliseconds, [weak = juce::WeakReference<HubComponent> (this), generation] {
        if (auto* hub = weak.get(); hub != nullptr && hub->flashGeneration == generation)
        {
            hub->flashMessage.clear();
            hub->updateNotice();
        }
    });
}

void HubComponent::updateNotice()
{
    // Purchases and the Hub's own update arrive with later capabilities; until then the
    // bar shows the flash or nothing.
    if (flashMessage.isNotEmpty())
        noticeBar.show (flashMessage, flashColour, flashActions);
    else
        noticeBar.hide();

    resized();
    repaintFooter();
}

void HubComponent::explainSoon (int catalogIndex)
{
    if (catalogIndex < 0 || catalogIndex >= (int) catalog.products.size())
        return;

    const auto& product = catalog.products[(size_t) catalogIndex];
    const auto status = statusOf (product);
    const bool soon = isSoon (product);
    const bool testersCase = isForTesters (product) && ! status.tester && ! status.owned;

    juce::String text;
    if (soon)
        text = product.name + " isn't out yet: it comes with a later update of the Hub.";
    else if (testersCase)
        text = product.kind == Catalog::Kind::daw ? product.name + " opens to everyone early in 2027."
                                                  : product.name + " is in testing: it opens to everyone at its launch.";
    else
        text = product.name + " goes on sale when the shop opens.";

    const bool simulated = storefront && storefront->simulated;
    if (! soon && simulated && ! account.isSignedIn())
    {
        const bool buys = ! testersCase && ! product.free;
        text << " Testers: sign in with your test account to " << (buys ? "buy it now." : "install it now.");
        const auto name = product.name;
        flash (text, Palette::amber,
               { { "Sign in", [this, name, buys] {
                     flashMessage.clear();
                     updateNotice();
                     // Carrying the purchase on after sign-in arrives with the account capability.
                     const auto prompt = buys ? "Sign in with your test account to buy " + name + ". The purchase carries on as soon as you're in"
                                              : "Sign in with your test account to install " + name;
                     openProfile();
                     profilePage.setMessage (false, prompt, false);
                     setStatus (prompt, false);
                 } } },
               20000);
        return;
    }

    if (simulated && account.isSignedIn() && ! account.tester)
        text << " (The test shop is for test accounts only.)";
    flash (text, Palette::amber, {}, 9000);
}
