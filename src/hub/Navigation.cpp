// Moving between the grid, a product page, the profile page and the lightbox.

#include "hub/HubComponent.h"

#include "views/MainLayout.h"

// Takes the keyboard only when this window already has the system's focus, so a page opened while
// the user works in another program doesn't pull focus away. Without focus here, keyPressed gets
// no keys.
void HubComponent::takeFocusIfInFront()
{
    if (isShowing() && getPeer() != nullptr && getPeer()->isFocused())
        grabKeyboardFocus();
}

void HubComponent::openProduct (int catalogIndex)
{
    if (catalogIndex < 0 || catalogIndex >= (int) catalog.products.size())
        return;

    // The scroll position must be saved before the profile is hidden, for closeProduct to restore.
    // Stepping from one product to the next takes neither branch, so pageFromProfile survives it
    // and "back" still leads to the profile.
    if (profileShown)
    {
        profileScroll = profileViewport.getViewPositionY();
        profileShown = false;
        profileButton.setToggleState (false, juce::dontSendNotification);
        pageFromProfile = true;
    }
    else if (openProductIndex < 0)
    {
        pageFromProfile = false;
    }

    openProductIndex = catalogIndex;
    const auto& product = catalog.products[(size_t) catalogIndex];
    const bool busy = workingIndex == catalogIndex;
    // A progress of -1 stands for "not working on this product". Indexing installed adds a default
    // entry for a product that has none.
    productPage.show (product, catalog.source, installed[product.id], busy, busy ? (double) progress : -1.0,
                      statusOf (product), offersFor (product));

    lightbox.hide();
    gridViewport.setVisible (false);
    profileViewport.setVisible (false);
    pageViewport.setVisible (true);
    pageViewport.setViewPosition (0, 0);
    // resized picks the toolbar and the page's width from openProductIndex and profileShown, so
    // both must be set by now.
    resized();
    repaint();
    takeFocusIfInFront();
}

void HubComponent::openProduct (const juce::String& productId)
{
    openProduct (indexOfProduct (productId));
}

void HubComponent::closeProduct()
{
    if (openProductIndex < 0)
        return;

    // Cleared before openProfile is called below: that method closes any open product, and would
    // otherwise call straight back into this one.
    openProductIndex = -1;
    lightbox.hide();
    pageViewport.setVisible (false);
    productPage.clear();

    if (pageFromProfile)
    {
        pageFromProfile = false;
        openProfile();
        // openProfile scrolls to the top, so the remembered position can only be put back after
        // it.
        profileViewport.setViewPosition (0, profileScroll);
        return;
    }

    gridViewport.setVisible (true);
    resized();
    repaint();
}

void HubComponent::openProfile()
{
    if (openProductIndex >= 0)
    {
        // Forgetting the way back makes closeProduct take its grid branch; with the flag set it
        // would call openProfile itself and do everything twice.
        pageFromProfile = false;
        closeProduct();
    }

    profileShown = true;
    gridViewport.setVisible (false);
    profileViewport.setVisible (true);
    profileButton.setToggleState (true, juce::dontSendNotification);
    refreshProfile();
    resized();
    profileViewport.setViewPosition (0, 0);
    repaint();
    takeFocusIfInFront();
}

void HubComponent::closeProfile()
{
    if (! profileShown)
        return;

    profileShown = false;
    profileViewport.setVisible (false);
    gridViewport.setVisible (true);
    profileButton.setToggleState (false, juce::dontSendNotification);
    resized();
    repaint();
}

void HubComponent::stepProduct (int delta)
{
    if (openProductIndex < 0)
        return;
    openProduct (GridRules::stepProduct (filteredIndices, (int) catalog.products.size(), openProductIndex, delta));
}

void HubComponent::showLightbox (int pictureIndex)
{
    if (openProductIndex < 0)
        return;
    lightbox.setBounds (getLocalBounds());
    lightbox.show (catalog.products[(size_t) openProductIndex], catalog.source, pictureIndex);
    // show may leave the lightbox hidden, hence the test. The notice bar is raised after it, so
    // its buttons stay within reach above the picture.
    if (lightbox.isVisible())
    {
        lightbox.toFront (false);
        noticeBar.toFront (false);
        takeFocusIfInFront();
    }
}

bool HubComponent::enlargePicture (int pictureIndex)
{
    if (openProductIndex < 0 || pictureIndex < 0
        || pictureIndex >= (int) catalog.products[(size_t) openProductIndex].pictures.size())
        return false;
    showLightbox (pictureIndex);
    return lightbox.isVisible();
}

bool HubComponent::keyPressed (const juce::KeyPress& key)
{
    // Keys held with a modifier are passed on, leaving shortcuts such as Alt+Left to others.
    if (key.getModifiers().isAnyModifierKeyDown())
        return false;

    const auto code = key.getKeyCode();
    const bool escape = code == juce::KeyPress::escapeKey;
    const bool back = code == juce::KeyPress::backspaceKey;
    const bool left = code == juce::KeyPress::leftKey;
    const bool right = code == juce::KeyPress::rightKey;

    // The topmost layer answers first and lets nothing fall through to the page beneath: Backspace
    // in the lightbox returns false rather than closing the product.
    if (lightbox.isVisible())
    {
        if (escape) { lightbox.hide(); return true; }
        if (left)   { lightbox.step (-1); return true; }
        if (right)  { lightbox.step (+1); return true; }
        return false;
    }

    if (openProductIndex >= 0)
    {
        if (escape || back) { closeProduct(); return true; }
        if (left)           { stepProduct (-1); return true; }
        if (right)          { stepProduct (+1); return true; }
        return false;
    }

    if (profileShown && (escape || back))
    {
        closeProfile();
        return true;
    }
    return false;
}
