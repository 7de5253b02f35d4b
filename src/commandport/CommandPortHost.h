#pragma once

#include "commandport/HubState.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** What the command port needs from the Hub controller beyond its component tree. The
    port finds buttons, text fields and dialogs by walking the components itself, and the
    part of the window a button belongs to by the `ScriptContext` its parents name; this
    interface gives it the controller's state and its actions. Every function is called
    on the message thread only.
*/
class CommandPortHost
{
public:
    virtual ~CommandPortHost() = default;

    /** The controller component: walked for buttons and fields, measured, resized and drawn. */
    virtual juce::Component& getHubComponent() = 0;

    /** A fresh copy of the values the state report and the waits read. */
    virtual HubState getHubState() = 0;

    /** The viewports "scroll" may move, in the order it tries them: the grid's, the
        product page's, the profile page's. Hidden ones may be included; none is null. */
    virtual juce::Array<juce::Viewport*> getScrollableViewports() = 0;

    /** Hands a key press to the controller's own key handling. True when it used the key. */
    virtual bool handleKey (const juce::KeyPress& key) = 0;

    /** Opens the page of the product with this catalog id. */
    virtual void openProduct (const juce::String& productId) = 0;

    /** Shows the profile page. */
    virtual void openProfile() = 0;

    /** Opens the lightbox on the shown product page's picture at `pictureIndex` (0 is the
        first). False when there is no picture to open. */
    virtual bool enlargePicture (int pictureIndex) = 0;
};
